/*
 * Owns one Win32 activation context built from a manifest resource. Creating another releases the
 * one held first, so a failed attempt leaves the object with none.
 */
#include "uiframework/ActivationContext.h"

#include <initializer_list>

CActivationContext::~CActivationContext() { Release(); }

bool CActivationContext::CreateFromResource(HMODULE hModule, UINT resourceId) {
    Release();
    // CreateActCtx fails on a missing resource too, but only after building a search path.
    if (!::FindResourceA(hModule, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(24)))
        return false;
    ACTCTXA ac = {};
    ac.cbSize = sizeof(ac);
    ac.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    ac.hModule = hModule;
    ac.lpResourceName = MAKEINTRESOURCEA(resourceId);
    // CreateActCtxA returns INVALID_HANDLE_VALUE on failure, the member's own mark for none, so
    // the result needs no translation.
    m_hActCtx = ::CreateActCtxA(&ac);
    return IsValid();
}

bool CActivationContext::CreateFromModule(HMODULE hModule) {
    for (UINT id : {2u, 3u, 1u}) {
        if (CreateFromResource(hModule, id))
            return true;
    }
    return false;
}

void CActivationContext::Release() {
    if (IsValid())
        ::ReleaseActCtx(m_hActCtx);
    // Makes a second Release, such as the destructor's, do nothing.
    m_hActCtx = INVALID_HANDLE_VALUE;
}

CActivationContext& CActivationContext::Module() {
    static CActivationContext context;
    return context;
}
