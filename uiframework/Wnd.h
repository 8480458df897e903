#pragma once
// A window object around an HWND. Windows the framework creates (dialogs) are subclassed and
// dispatch through the message map; a foreign window can be attached to use the helpers on
// it, and is then neither subclassed nor destroyed by the object.

#include <windows.h>

#include <string>

#include "uiframework/CmdTarget.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys only a window that this object created and still dispatches; an attached
    // handle is left alone.
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // The framework object that dispatches hWnd's messages; null for any other window.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Takes a window made elsewhere; false when this object already holds one or hWnd is null.
    BOOL Attach(HWND hWnd);
    // Forgets the handle without touching the window.
    HWND Detach();

    BOOL DestroyWindow();

    // Thin helpers over the Win32 calls of the same name.
    BOOL ShowWindow(int nCmdShow) const;
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE) const;
    BOOL IsWindowEnabled() const;
    void SetWindowTextA(const std::string& text) const;
    std::string GetWindowTextA() const;
    HWND GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    HWND GetParent() const;
    HWND SetFocus() const;
    void Invalidate(BOOL bErase = TRUE) const;
    void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE) const;
    void UpdateWindow() const;
    void GetWindowRect(RECT* pRect) const;
    void GetClientRect(RECT* pRect) const;
    BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) const;
    BOOL MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE) const;
    LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessageA(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE) const;
    HFONT GetFont() const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC pfnTimer = nullptr) const;
    BOOL KillTimer(UINT_PTR nIDEvent) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // The window at the top of the parent chain (the window itself when it is top-level).
    HWND GetTopLevelParent() const;

    // Default processing of the message being handled: the window procedure that was in place
    // before the framework's.
    LRESULT Default();

protected:
    // Dispatches through the message map; unmatched messages get DefWindowProcA.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own procedure (the dialog manager's, for dialogs).
    virtual LRESULT DefWindowProcA(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone (WM_NCDESTROY); m_hWnd is already null.
    virtual void PostNcDestroy();

    // Routes the window's messages to this object (kept in GWLP_USERDATA). Used by the
    // dialog code.
    void SubclassCreated(HWND hWnd);
    // Control notifications (WM_COMMAND from a control, WM_NOTIFY) are dropped while this is
    // above zero: the data exchange sets it.
    int m_nLockNotifications = 0;

private:
    static LRESULT CALLBACK FrameworkWndProc(HWND hWnd, UINT message, WPARAM wParam,
                                             LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Unsubclass();

    WNDPROC m_pfnSuper = nullptr;  // set while the framework dispatches the window
    const MSG* m_pCurrentMsg = nullptr;
};
