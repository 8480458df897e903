/*
 * Walks the top-level windows by class name and keeps those whose process passes the caller's
 * shell check. FindTaskbars builds on FindPrimaryTaskbar, so a primary taskbar, when found, comes
 * first in the list. Nothing is cached: each call asks the system again.
 */
#include "taskbar/TaskbarLocator.h"

#include <cstring>

#include "winhandle/UniqueHandle.h"

namespace {

DWORD ProcessOf(HWND hwnd) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hwnd, &processId);
    return processId;
}

}  // namespace

bool IsExplorerProcess(DWORD processId) {
    const winhandle::UniqueHandleKernel process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return false;
    // A path that does not fit into these 520 bytes makes the query fail, and the process then
    // counts as not explorer.
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process.get(), 0, path, &size))
        return false;
    const char* name = std::strrchr(path, '\\');
    // Without a backslash the whole string is the name.
    name = name ? name + 1 : path;
    return ::lstrcmpiA(name, "explorer.exe") == 0;
}

HWND FindPrimaryTaskbar(IsShellProcessFunction pfnIsShell) {
    HWND hidden = nullptr;
    for (HWND hwnd = ::FindWindowExA(nullptr, nullptr, PRIMARY_TASKBAR_CLASS, nullptr); hwnd;
         hwnd = ::FindWindowExA(nullptr, hwnd, PRIMARY_TASKBAR_CLASS, nullptr)) {
        if (!pfnIsShell(ProcessOf(hwnd)))
            continue;
        if (::IsWindowVisible(hwnd))
            return hwnd;
        // The first hidden match is only a fallback: a visible one later in the walk still wins.
        if (!hidden)
            hidden = hwnd;
    }
    return hidden;
}

std::vector<TaskbarWindow> FindTaskbars(bool allTaskbars, IsShellProcessFunction pfnIsShell) {
    std::vector<TaskbarWindow> taskbars;
    if (const HWND primary = FindPrimaryTaskbar(pfnIsShell))
        taskbars.push_back({primary, true});
    if (!allTaskbars)
        return taskbars;
    for (HWND hwnd = ::FindWindowExA(nullptr, nullptr, SECONDARY_TASKBAR_CLASS, nullptr); hwnd;
         hwnd = ::FindWindowExA(nullptr, hwnd, SECONDARY_TASKBAR_CLASS, nullptr)) {
        if (pfnIsShell(ProcessOf(hwnd)))
            taskbars.push_back({hwnd, false});
    }
    return taskbars;
}

bool IsTaskbarClass(HWND hwnd) {
    // A longer class name is cut to 31 characters, which cannot equal either constant.
    char name[32] = {};
    if (!::GetClassNameA(hwnd, name, sizeof name))
        return false;
    return std::strcmp(name, PRIMARY_TASKBAR_CLASS) == 0 ||
           std::strcmp(name, SECONDARY_TASKBAR_CLASS) == 0;
}

RECT NotificationArea(HWND hwndTaskbar) {
    RECT rc = {};
    const HWND notify = ::FindWindowExA(hwndTaskbar, nullptr, NOTIFICATION_AREA_CLASS, nullptr);
    if (notify && ::IsWindowVisible(notify))
        ::GetWindowRect(notify, &rc);
    // Still all zeros when the area is missing or hidden.
    return rc;
}
