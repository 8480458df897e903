/*
 * Searches a taskbar's descendants, stopping at the first visible window with the band's property.
 */
#include "taskbar/BandPresence.h"

#include "window/BandWindowMark.h"

namespace {

BOOL CALLBACK FindMarked(HWND hwnd, LPARAM lParam) {
    if (::GetPropA(hwnd, BAND_WINDOW_PROPERTY) && ::IsWindowVisible(hwnd)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool IsBandShownIn(HWND hwndTaskbar) {
    bool found = false;
    // Given a null parent, EnumChildWindows would walk the top-level windows instead.
    if (hwndTaskbar)
        ::EnumChildWindows(hwndTaskbar, &FindMarked, reinterpret_cast<LPARAM>(&found));
    return found;
}
