#pragma once
// Whether the desk band already shows the clock inside a taskbar.

#include <windows.h>

// A visible window below hwndTaskbar carries the band window's mark.
bool IsBandShownIn(HWND hwndTaskbar);
