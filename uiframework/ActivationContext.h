#pragma once
// An activation context made from a module's own manifest resources.

#include <windows.h>

class CActivationContext {
public:
    CActivationContext() = default;
    ~CActivationContext();
    CActivationContext(const CActivationContext&) = delete;
    CActivationContext& operator=(const CActivationContext&) = delete;

    // Tries RT_MANIFEST 2, then 3, then 1 of the module; keeps the first that yields a context.
    // False when none does (the object then holds none).
    bool CreateFromModule(HMODULE hModule);
    // Given a manifest resource id of the module.
    bool CreateFromResource(HMODULE hModule, UINT resourceId);
    void Release();

    // INVALID_HANDLE_VALUE when there is none.
    HANDLE GetHandle() const { return m_hActCtx; }
    bool IsValid() const { return m_hActCtx != INVALID_HANDLE_VALUE; }

    // The module's context, built by the DLL entry at start and released at exit.
    static CActivationContext& Module();

private:
    HANDLE m_hActCtx = INVALID_HANDLE_VALUE;
};
