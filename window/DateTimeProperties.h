#pragma once
// The system's Date/Time properties, as every face of the clock opens them.

#include <windows.h>
#include <shellapi.h>

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// The parameters handed to rundll32.exe.
inline constexpr char DATE_TIME_PARAMETERS[] = "shell32.dll,Control_RunDLL TimeDate.cpl";

// Launches the system directory's own rundll32.exe with the Date/Time control panel, owned by
// hwndOwner; true when the launch was accepted.
bool LaunchDateTimeProperties(HWND hwndOwner, ShellExecuteFunction pfnShellExecute = &::ShellExecuteA);
