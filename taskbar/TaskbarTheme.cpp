/*
 * Picks black or white text from two sources: the user's theme value in the registry and samples
 * of the screen. A reading of -1 from the registry makes TaskbarTextColor fall back on the
 * brightness.
 */
#include "taskbar/TaskbarTheme.h"

#include "winhandle/UniqueHandle.h"
#include "winhandle/WindowDC.h"

int ReadSystemUsesLightTheme() {
    winhandle::UniqueHKey key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH, 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return -1;
    DWORD type = 0, value = 0, size = sizeof(value);
    if (::RegQueryValueExA(key.get(), "SystemUsesLightTheme", nullptr, &type,
                           reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return -1;
    return value != 0 ? 1 : 0;
}

COLORREF TaskbarTextColor(int systemUsesLightTheme, int brightness) {
    // With -1, a brightness of 127 gives white text and 128 gives black.
    const bool light = systemUsesLightTheme >= 0 ? systemUsesLightTheme != 0 : brightness >= 128;
    return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

int ScreenBrightness(const RECT& rc) {
    const winhandle::WindowDC screen(nullptr);
    if (!screen || ::IsRectEmpty(&rc))
        return 0;
    // A 4 x 3 grid inside the rectangle: enough for a taskbar's plain or gradient fill.
    int total = 0, count = 0;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 4; ++column) {
            // Dividing by 5 and 4 keeps the samples off the edges: 100 x 40 pixels at the origin
            // give x 20, 40, 60, 80 and y 10, 20, 30.
            const int x = rc.left + (rc.right - rc.left) * column / 5;
            const int y = rc.top + (rc.bottom - rc.top) * row / 4;
            const COLORREF c = ::GetPixel(screen.get(), x, y);
            if (c == CLR_INVALID)
                continue;
            // Rec. 601 luma in integers.
            total += (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
            // Unreadable pixels are left out of the mean instead of darkening it.
            ++count;
        }
    }
    return count ? total / count : 0;
}
