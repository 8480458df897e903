#pragma once
// The clock's font and the DPI it is made for: the system's menu font at the DPI of the
// taskbar's monitor, with grayscale antialiasing (ClearType needs an opaque background).

#include <windows.h>

#include "winhandle/UniqueHandle.h"

// The effective DPI of a monitor (GetDpiForMonitor where the system has it), else the
// screen's.
UINT MonitorDpi(HMONITOR hMonitor);
// The menu font at dpi (SystemParametersInfoForDpi where the system has it, else the
// system-DPI metrics scaled), FW_BOLD or FW_NORMAL, ANTIALIASED_QUALITY.
winhandle::UniqueHFont CreateClockFont(UINT dpi, bool bold);
