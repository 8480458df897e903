/*
 * Builds a strip along the bottom 40 pixels of the primary work area with a child window inside
 * it, both of one plain window class, and attaches the child to the framework wrapper.
 */
#include "reminder/tests/HostWindow.h"

namespace remindertest {

namespace {

constexpr char HOST_CLASS[] = "ReminderTestHost";

void RegisterHostClass() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    // A system colour index is passed plus one here, which tells it from a real brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = HOST_CLASS;
    ::RegisterClassA(&wc);  // already registered by an earlier test: fine
}

}  // namespace

CHostWindow::CHostWindow() {
    RegisterHostClass();
    const RECT work = PrimaryWorkArea();
    m_hWndTop = ::CreateWindowExA(WS_EX_TOOLWINDOW, HOST_CLASS, "host", WS_POPUP | WS_VISIBLE,
                                  work.left, work.bottom - 40, work.right - work.left, 40,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_hWndChild = ::CreateWindowExA(0, HOST_CLASS, "", WS_CHILD | WS_VISIBLE, 100, 4, 200, 32,
                                    m_hWndTop, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_child.Attach(m_hWndChild);
}

CHostWindow::~CHostWindow() {
    // Detached while the handle is still valid, so the wrapper does not outlive its window.
    m_child.Detach();
    // Destroying the strip destroys the child with it.
    if (::IsWindow(m_hWndTop))
        ::DestroyWindow(m_hWndTop);
}

RECT PrimaryWorkArea() {
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcWork;
}

}  // namespace remindertest
