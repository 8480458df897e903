#pragma once
// Finding the taskbars a clock goes on, and the parts of a taskbar the clock keeps clear of.

#include <windows.h>

#include <vector>

inline constexpr char PRIMARY_TASKBAR_CLASS[] = "Shell_TrayWnd";
inline constexpr char SECONDARY_TASKBAR_CLASS[] = "Shell_SecondaryTrayWnd";
inline constexpr char NOTIFICATION_AREA_CLASS[] = "TrayNotifyWnd";

// Whether a process is the shell whose taskbars the clock joins.
using IsShellProcessFunction = bool (*)(DWORD processId);
// The process runs explorer.exe.
bool IsExplorerProcess(DWORD processId);

struct TaskbarWindow {
    HWND hwnd = nullptr;
    bool primary = false;
};

// The primary taskbar of the shell (a visible one first), then, when allTaskbars is set,
// every secondary taskbar of a shell process.
std::vector<TaskbarWindow> FindTaskbars(bool allTaskbars, IsShellProcessFunction pfnIsShell);
// The shell's primary taskbar, or null.
HWND FindPrimaryTaskbar(IsShellProcessFunction pfnIsShell);
// Whether hwnd is a taskbar window by its class.
bool IsTaskbarClass(HWND hwnd);
// The screen rectangle of the taskbar's visible notification area; empty when it has none.
RECT NotificationArea(HWND hwndTaskbar);
