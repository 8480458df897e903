#pragma once
// Where a clock window goes on its taskbar: a pure function of the rectangles involved.

#include <windows.h>

struct DockInput {
    RECT rcTaskbar = {};      // the taskbar window, screen coordinates
    RECT rcNotify = {};       // its visible notification area; empty when there is none
    RECT rcMonitor = {};      // the taskbar's monitor
    SIZE clockSize = {};      // the text's measured size (never below the minimum)
    int offset = 0;           // distance from the taskbar's end, in pixels at the taskbar's DPI
    bool taskbarVisible = true;
};

struct ClockDock {
    RECT rc = {};         // the clock window, screen coordinates
    bool vertical = false;
    bool visible = false;  // false while the taskbar is hidden or slid off its monitor
    int maxOffset = 0;     // the largest offset that keeps the clock inside the taskbar
};

// A taskbar taller than wide is vertical.
bool IsVerticalTaskbar(const RECT& rcTaskbar);
// Horizontal: the clock is the text's width and the taskbar's height, its right edge at the
// notification area's left (else the taskbar's right) minus the offset. Vertical: the
// taskbar's width and the text's height, its bottom at the notification area's top (else the
// taskbar's bottom) minus the offset. The offset is clamped so that the clock stays inside.
ClockDock PlaceClock(const DockInput& input);

// Pixels at 96 DPI to pixels at dpi and back, rounding to the nearest.
int ScaleFrom96(int value, UINT dpi);
int ScaleTo96(int value, UINT dpi);
