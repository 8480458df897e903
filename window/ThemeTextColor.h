#pragma once
// The text colour that suits the visual style's colour scheme.

#include <windows.h>

// Black for the "HomeStead" and "Metallic" schemes, white for any other (or none).
COLORREF GetThemeTextColor();
