#include "window/DateTimeProperties.h"

#include <cstring>

bool LaunchDateTimeProperties(HWND hwndOwner, ShellExecuteFunction pfnShellExecute) {
    // The system's own rundll32.exe, by full path: a program of that name in the current
    // directory or earlier on the search path must not be the one that runs.
    char program[MAX_PATH + 16] = {};
    const UINT length = ::GetSystemDirectoryA(program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    std::strcpy(program + length, program[length - 1] == '\\' ? "rundll32.exe" : "\\rundll32.exe");

    const HINSTANCE hResult =
        pfnShellExecute(hwndOwner, nullptr, program, DATE_TIME_PARAMETERS, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}
