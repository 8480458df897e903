/*
 * Computes the clock's rectangle from the taskbar, notification area and monitor rectangles,
 * without touching a window. The same steps run along x for a horizontal taskbar and along y for a
 * vertical one: limit the length, find the end, then clamp the offset.
 */
#include "taskbar/ClockPlacement.h"

#include <algorithm>

bool IsVerticalTaskbar(const RECT& rc) { return rc.bottom - rc.top > rc.right - rc.left; }

ClockDock PlaceClock(const DockInput& input) {
    const RECT& tb = input.rcTaskbar;
    ClockDock dock;
    dock.vertical = IsVerticalTaskbar(tb);
    const bool hasNotify = !::IsRectEmpty(&input.rcNotify);
    if (!dock.vertical) {
        // Never longer than the taskbar, which also keeps the lower bound of the clamps below from
        // passing the upper.
        const int width = std::min<int>(input.clockSize.cx, tb.right - tb.left);
        int end = hasNotify ? input.rcNotify.left : tb.right;
        end = std::clamp<int>(end, tb.left + width, tb.right);
        // With a taskbar from 0 to 1920, a notification area at 1700 and a width of 100, this is
        // 1600; an offset of 50 then puts the clock at 1550 to 1650.
        dock.maxOffset = end - width - tb.left;
        const int offset = std::clamp(input.offset, 0, dock.maxOffset);
        dock.rc = {end - offset - width, tb.top, end - offset, tb.bottom};
    } else {
        const int height = std::min<int>(input.clockSize.cy, tb.bottom - tb.top);
        int end = hasNotify ? input.rcNotify.top : tb.bottom;
        end = std::clamp<int>(end, tb.top + height, tb.bottom);
        dock.maxOffset = end - height - tb.top;
        const int offset = std::clamp(input.offset, 0, dock.maxOffset);
        dock.rc = {tb.left, end - offset - height, tb.right, end - offset};
    }
    // An auto-hidden taskbar slides off its monitor, leaving a sliver: the clock goes with it.
    RECT inside = {};
    dock.visible = input.taskbarVisible && !::IsRectEmpty(&tb) &&
                   ::IntersectRect(&inside, &tb, &input.rcMonitor) && ::EqualRect(&inside, &tb);
    return dock;
}

int ScaleFrom96(int value, UINT dpi) { return ::MulDiv(value, static_cast<int>(dpi), 96); }
// A DPI of zero returns the value as it is, since MulDiv answers a zero divisor with -1.
int ScaleTo96(int value, UINT dpi) { return dpi ? ::MulDiv(value, 96, static_cast<int>(dpi)) : value; }
