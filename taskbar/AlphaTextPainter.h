#pragma once
// Draws laid-out clock text into a premultiplied 32-bit bitmap for a layered window: only the
// text and its shadow are visible, with grayscale antialiasing, and every other pixel keeps
// alpha 1 so that the whole rectangle takes the mouse.

#include <windows.h>

#include <string>

#include "taskbar/AlphaBitmap.h"
#include "window/TextLayout.h"

// The background pixel: black with alpha 1.
inline constexpr std::uint32_t CLOCK_BACKGROUND_PIXEL = 0x01000000;

// Paints text in font where layout puts it: the bitmap is filled with the background, then
// the shadow (in ShadowColor of crText, one pixel right and down) and the text are laid over
// it. The coverage of each comes from drawing it white on black in scratch, so the font
// should ask for ANTIALIASED_QUALITY. target and scratch must have the same size.
void PaintAlphaClockText(CAlphaBitmap& target, CAlphaBitmap& scratch, HFONT font,
                         const std::string& text, const TextLayout& layout, COLORREF crText);
