#pragma once
// Helpers for tests that drive real windows under Wine.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/MessagePump.h"

namespace uitest {

using testsupport::PumpPending;
using testsupport::PumpUntil;

// A top-level window of the test's own; counts its WM_TIMER messages.
class TestWindow {
public:
    explicit TestWindow(const RECT& rect, bool visible = true, const char* className = nullptr,
                        DWORD exStyle = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return m_hWnd; }
    int timerCount() const { return m_timerCount; }

private:
    HWND m_hWnd = nullptr;
    int m_timerCount = 0;
};

// A message box seen by the catcher.
struct CaughtBox {
    HWND hwnd;
    HWND owner;
    std::string text;
    HICON icon;  // of the icon control, 0x0440 in Wine's message box
};

// Catches every message box (#32770 without the framework) owned by owner while it lives,
// records it and closes it with OK.
class MessageBoxCatcher {
public:
    explicit MessageBoxCatcher(HWND owner);
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const std::vector<CaughtBox>& boxes() const { return m_boxes; }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);

    HWND m_owner;
    HHOOK m_hHook = nullptr;
    std::vector<CaughtBox> m_boxes;
};

// The number of windows this thread owns (top-level and children).
int CountThreadWindows();
// The number of live entries in Wine's GDI handle table of this process.
int CountGdiObjects();

}  // namespace uitest
