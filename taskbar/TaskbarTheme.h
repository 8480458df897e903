#pragma once
// The clock's text colour on a taskbar: the system's light or dark setting, else the
// taskbar's own brightness.

#include <windows.h>

// Below HKEY_CURRENT_USER.
inline constexpr char PERSONALIZE_KEY_PATH[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// SystemUsesLightTheme: 1 light, 0 dark, -1 when it is missing or not a DWORD. Read only:
// the key is never created.
int ReadSystemUsesLightTheme();
// Black on a light taskbar, white on a dark one; when the setting is missing (-1), light
// means a brightness (0..255) of 128 or more.
COLORREF TaskbarTextColor(int systemUsesLightTheme, int brightness);
// The mean brightness (0..255) of the screen's pixels in rc, from a few samples; 0 when the
// screen cannot be read.
int ScreenBrightness(const RECT& rc);
