/*
 * Chooses black or white text from the colour scheme name stored under ThemeManager.
 */
#include "window/ThemeTextColor.h"

#include <string>

#include "settings/Profile.h"

COLORREF GetThemeTextColor() {
    CProfile profile("\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", true, FALSE);
    const std::string colorName = profile.GetString("", "ColorName", "NormalColor");
    // The comparison is case-sensitive: "metallic" would give white.
    if (colorName == "HomeStead" || colorName == "Metallic")
        return RGB(0, 0, 0);
    return RGB(255, 255, 255);
}
