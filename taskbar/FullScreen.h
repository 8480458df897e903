#pragma once
// Whether something runs full screen, so that the clock keeps out of its way.

#include <windows.h>
#include <shellapi.h>

using QueryNotificationStateFunction = HRESULT(WINAPI*)(QUERY_USER_NOTIFICATION_STATE*);

// The states in which the shell itself holds back notifications for a full-screen program.
bool IsFullScreenNotificationState(QUERY_USER_NOTIFICATION_STATE state);
// The shell's answer through pfnQuery (SHQueryUserNotificationState when null); false when
// it gives none.
bool ShellReportsFullScreen(QueryNotificationStateFunction pfnQuery = nullptr);
// True when hwnd (the foreground window) covers the whole of hMonitor: not the shell's
// desktop windows, not a taskbar, not a maximised captioned window (whose rectangle is the
// work area), not one of the windows of this process's thread that the clock owns.
bool CoversMonitor(HWND hwnd, HMONITOR hMonitor);
