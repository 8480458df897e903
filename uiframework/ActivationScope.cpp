/*
 * Pairs ActivateActCtx with DeactivateActCtx through the cookie; nested scopes must end in reverse
 * order, on the thread that opened them.
 */
#include "uiframework/ActivationScope.h"

CActivationScope::CActivationScope() : CActivationScope(CActivationContext::Module().GetHandle()) {}

CActivationScope::CActivationScope(HANDLE hActCtx) {
    if (hActCtx != INVALID_HANDLE_VALUE && hActCtx != nullptr)
        m_bActive = ::ActivateActCtx(hActCtx, &m_cookie) != FALSE;
}

CActivationScope::~CActivationScope() {
    if (m_bActive)
        ::DeactivateActCtx(0, m_cookie);
}
