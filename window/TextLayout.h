#pragma once
// Where the clock text goes in a clock window, and the smallest size that shows it whole:
// one piece for every painter (the band's GDI painting, a per-pixel-alpha painter).

#include <windows.h>

#include <string>

#include "settings/ClockSettings.h"

// A clock is never smaller than this, whatever its text measures.
inline constexpr int MIN_CLOCK_WIDTH = 70;
inline constexpr int MIN_CLOCK_HEIGHT = 16;

struct TextLayout {
    UINT flags = 0;      // DrawText flags for the text and its shadow
    RECT rcText = {};    // the rectangle the text is drawn in
    RECT rcShadow = {};  // the shadow's: one pixel right and down
    bool shadow = false;
    SIZE minimum = {MIN_CLOCK_WIDTH, MIN_CLOCK_HEIGHT};
};

// The DrawText flags for the alignment (0 left, 1 centre, anything else right).
UINT ClockTextFlags(int alignment, bool multiLine);
// The measured text rectangle's size, never below the minimum.
SIZE MinimumClockSize(const RECT& measured);
// Measures text in font on hdc within rcClient (the window's rectangle at 0, 0), as the
// settings lay it out: alignment, one line or several (centred as a block), shadow.
TextLayout LayOutClockText(HDC hdc, HFONT font, const std::string& text,
                           const ClockSettings& settings, const RECT& rcClient);
