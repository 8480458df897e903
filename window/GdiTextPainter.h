#pragma once
// Draws laid-out clock text with GDI: the shadow in the complement of the text colour one
// pixel right and down, then the text.

#include <windows.h>

#include <string>

#include "window/TextLayout.h"

// The shadow's colour for a text colour: its complement.
COLORREF ShadowColor(COLORREF crText);

// Draws text in font on hdc where layout puts it; the background is left as it is.
void PaintClockText(HDC hdc, HFONT font, const std::string& text, const TextLayout& layout,
                    COLORREF crText);
