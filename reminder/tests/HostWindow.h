#pragma once
// A taskbar-like host for the tests: a visible top-level strip at the bottom of the screen with
// a child window inside, wrapped as the framework parent of the popup or the band window.

#include <windows.h>

#include "uiframework/Wnd.h"

namespace remindertest {

class CHostWindow {
public:
    CHostWindow();
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    HWND TopLevel() const { return m_hWndTop; }
    HWND Child() const { return m_hWndChild; }
    // The child, attached (not subclassed).
    CWnd* ChildWnd() { return &m_child; }

private:
    HWND m_hWndTop = nullptr;
    HWND m_hWndChild = nullptr;
    CWnd m_child;
};

RECT PrimaryWorkArea();

}  // namespace remindertest
