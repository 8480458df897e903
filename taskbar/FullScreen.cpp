/*
 * Detects full-screen use in two independent ways: by the notification state the shell reports,
 * and by comparing one window with its monitor.
 */
#include "taskbar/FullScreen.h"

#include <cstring>
#include <initializer_list>

namespace {

bool IsShellWindowClass(HWND hwnd) {
    char name[64] = {};
    if (!::GetClassNameA(hwnd, name, sizeof name))
        return false;
    // The desktop's windows can cover a whole monitor without any program being full screen.
    for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"})
        if (std::strcmp(name, shell) == 0)
            return true;
    return false;
}

}  // namespace

bool IsFullScreenNotificationState(QUERY_USER_NOTIFICATION_STATE state) {
    return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
           state == QUNS_PRESENTATION_MODE;
}

bool ShellReportsFullScreen(QueryNotificationStateFunction pfnQuery) {
    if (!pfnQuery)
        pfnQuery = &::SHQueryUserNotificationState;
    QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
    // A failed query counts as not full screen.
    return SUCCEEDED(pfnQuery(&state)) && IsFullScreenNotificationState(state);
}

bool CoversMonitor(HWND hwnd, HMONITOR hMonitor) {
    if (!hwnd || !hMonitor || !::IsWindowVisible(hwnd) || ::IsIconic(hwnd))
        return false;
    if (hwnd == ::GetShellWindow() || hwnd == ::GetDesktopWindow() || IsShellWindowClass(hwnd))
        return false;
    const LONG style = ::GetWindowLongA(hwnd, GWL_STYLE);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared. A
    // maximized window with a title bar can cover the monitor too, but is not full screen.
    if (::IsZoomed(hwnd) && (style & WS_CAPTION) == WS_CAPTION)
        return false;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    RECT rc = {};
    if (!::GetMonitorInfoA(hMonitor, &info) || !::GetWindowRect(hwnd, &rc))
        return false;
    // Overhang is allowed: -8 to 1928 covers a monitor from 0 to 1920.
    return rc.left <= info.rcMonitor.left && rc.top <= info.rcMonitor.top &&
           rc.right >= info.rcMonitor.right && rc.bottom >= info.rcMonitor.bottom;
}
