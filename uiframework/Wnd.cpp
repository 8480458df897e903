/*
 * Ties a window handle to a C++ object and routes the window's messages into it. SubclassCreated
 * stores the object in GWLP_USERDATA and swaps in FrameworkWndProc; messages then pass through
 * Dispatch to WindowProc, which tries the message map and falls back to the saved procedure,
 * m_pfnSuper. A non-null m_pfnSuper also marks a window the framework dispatches, which decides
 * whether the destructor destroys it and when its handle is forgotten. WM_NCDESTROY ends the tie,
 * and PostNcDestroy is the last call on the object.
 */
#include "uiframework/Wnd.h"

#include <utility>
#include <vector>

CWnd::~CWnd() {
    if (m_pfnSuper && m_hWnd && ::IsWindow(m_hWnd)) {
        // The derived parts are gone: no message may reach this object any more.
        const HWND hWnd = m_hWnd;
        // Needs m_hWnd to put the old procedure back, so the handle is cleared only afterwards.
        Unsubclass();
        m_hWnd = nullptr;
        ::DestroyWindow(hWnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    // GWLP_USERDATA is read as an object only once the procedure proves to be the framework's:
    // other windows may keep anything there.
    if (!hWnd || ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) !=
                     reinterpret_cast<LONG_PTR>(&CWnd::FrameworkWndProc))
        return nullptr;
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    return wnd && wnd->m_hWnd == hWnd ? wnd : nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (m_hWnd || !hWnd)
        return FALSE;
    // m_pfnSuper stays null, so the window keeps its own procedure and the destructor leaves it
    // alone.
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    if (m_pfnSuper)
        Unsubclass();
    return std::exchange(m_hWnd, nullptr);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    const HWND hWnd = m_hWnd;
    // An attached window sends this object no WM_NCDESTROY, so its handle is dropped here.
    if (!m_pfnSuper)
        m_hWnd = nullptr;  // a framework window forgets its handle at WM_NCDESTROY
    return ::DestroyWindow(hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) const { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) const { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::SetWindowTextA(const std::string& text) const { ::SetWindowTextA(m_hWnd, text.c_str()); }

std::string CWnd::GetWindowTextA() const {
    const int len = ::GetWindowTextLengthA(m_hWnd);
    if (len <= 0)
        return std::string();
    // One byte more for the terminating null. The reported length can exceed the real one, so the
    // string is built from the count copied.
    std::vector<char> buffer(static_cast<size_t>(len) + 1);
    const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), len + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

HWND CWnd::GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
HWND CWnd::GetParent() const { return ::GetParent(m_hWnd); }
HWND CWnd::SetFocus() const { return ::SetFocus(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) const { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(const RECT* pRect, BOOL bErase) const {
    ::InvalidateRect(m_hWnd, pRect, bErase);
}
void CWnd::UpdateWindow() const { ::UpdateWindow(m_hWnd); }
void CWnd::GetWindowRect(RECT* pRect) const { ::GetWindowRect(m_hWnd, pRect); }
void CWnd::GetClientRect(RECT* pRect) const { ::GetClientRect(m_hWnd, pRect); }

BOOL CWnd::SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) const {
    return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

BOOL CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) const {
    return ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint);
}

LRESULT CWnd::SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessageA(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessageA(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::SetFont(HFONT hFont, BOOL bRedraw) const {
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
}

HFONT CWnd::GetFont() const {
    return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer) const {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, pfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) const { return ::KillTimer(m_hWnd, nIDEvent); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

// GA_ROOT follows parents, not owners: an owned popup is its own top-level window.
HWND CWnd::GetTopLevelParent() const { return m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr; }

// Passes on the parameters as they arrived, even if the handler changed its own copies. Outside a
// dispatch there is no message, and the result is 0.
LRESULT CWnd::Default() {
    if (!m_pCurrentMsg)
        return 0;
    return DefWindowProcA(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam holds the control's handle in a control notification; menu and accelerator commands
    // carry 0 there and still get through the lock.
    if (m_nLockNotifications > 0 &&
        ((message == WM_COMMAND && lParam != 0) || message == WM_NOTIFY))
        return 0;
    if (const MessageMapEntry* entry = FindMessageEntry(message, wParam, lParam))
        return entry->handler(this, wParam, lParam);
    return DefWindowProcA(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProcA(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::SubclassCreated(HWND hWnd) {
    // The handle and the object pointer go in before the procedure is swapped, because
    // FrameworkWndProc accepts a message only when both match.
    m_hWnd = hWnd;
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::FrameworkWndProc)));
}

void CWnd::Unsubclass() {
    if (!m_pfnSuper)
        return;
    if (m_hWnd) {
        // Someone may have subclassed the window after the framework; writing m_pfnSuper back then
        // would cut their procedure out of the chain.
        if (::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(&CWnd::FrameworkWndProc))
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    }
    m_pfnSuper = nullptr;
}

// Runs one message with m_pCurrentMsg pointing at it, which is how Default() knows what to
// process.
LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG current = {};
    current.hwnd = m_hWnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    // A handler that sends its own window a message re-enters here. The inner call puts the outer
    // message back, so a later Default() in the outer handler works on the right one.
    const MSG* outer = std::exchange(m_pCurrentMsg, &current);
    LRESULT result = 0;
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (...) {
        // An exception must not unwind through the system's frames that called the window
        // procedure, so the message is answered with 0.
        result = 0;
    }
    m_pCurrentMsg = outer;
    return result;
}

LRESULT CALLBACK CWnd::FrameworkWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* wnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!wnd || wnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window's own procedure always gets its last message; then the object lets go.
        const WNDPROC super = wnd->m_pfnSuper;
        // Done while m_hWnd is still set, which Unsubclass needs. It also nulls m_pfnSuper, hence
        // the copy used for the call below.
        wnd->Unsubclass();
        const LRESULT result = ::CallWindowProcA(super, hWnd, message, wParam, lParam);
        wnd->m_hWnd = nullptr;
        try {
            // The object is not touched after this call, so an override may delete it.
            wnd->PostNcDestroy();
        } catch (...) {
        }
        return result;
    }
    return wnd->Dispatch(message, wParam, lParam);
}
