#pragma once
// Keeps an activation context active for the lifetime of the object: windows created meanwhile
// bind the classes (common controls version 6) the context's manifest asks for.

#include <windows.h>

#include "uiframework/ActivationContext.h"

class CActivationScope {
public:
    // Activates the module's context, if it has one.
    CActivationScope();
    // Activates hActCtx unless it is INVALID_HANDLE_VALUE.
    explicit CActivationScope(HANDLE hActCtx);
    // Deactivates with the cookie, only when the activation succeeded.
    ~CActivationScope();
    CActivationScope(const CActivationScope&) = delete;
    CActivationScope& operator=(const CActivationScope&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    ULONG_PTR m_cookie = 0;
    bool m_bActive = false;
};
