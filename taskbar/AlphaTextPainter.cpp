/*
 * Paints text with per-pixel alpha, which GDI's own text drawing does not produce. DrawCoverage
 * draws the text white on black into scratch, and Compose reads the brightness there as coverage
 * and blends the wanted colour into target. The shadow makes this trip first and the text second,
 * so the text ends up on top.
 */
#include "taskbar/AlphaTextPainter.h"

#include <algorithm>

#include "window/GdiTextPainter.h"
#include "winhandle/SelectedObject.h"

namespace {

// Lays colour over target where scratch holds its coverage: premultiplied "over".
void Compose(CAlphaBitmap& target, const CAlphaBitmap& scratch, COLORREF colour) {
    const std::uint32_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    const int count = target.Width() * target.Height();
    std::uint32_t* out = target.Bits();
    const std::uint32_t* coverage = scratch.Bits();
    for (int i = 0; i < count; ++i) {
        // Grayscale antialiasing draws the three channels alike; take the strongest.
        const std::uint32_t c = coverage[i];
        const std::uint32_t cov = std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF});
        // With no coverage keep would be 255 and the pixel would come out unchanged.
        if (cov == 0)
            continue;
        const std::uint32_t d = out[i];
        const std::uint32_t keep = 255 - cov;
        // Half coverage, 128, over the background's alpha 1 gives 128 + 1 * 127 / 255 = 128, and a
        // red of 200 adds 200 * 128 / 255 = 100. As cov and keep add up to 255, no channel can
        // spill into its neighbour, and a premultiplied target stays premultiplied.
        const std::uint32_t a = cov + (d >> 24) * keep / 255;
        const std::uint32_t rr = r * cov / 255 + ((d >> 16) & 0xFF) * keep / 255;
        const std::uint32_t gg = g * cov / 255 + ((d >> 8) & 0xFF) * keep / 255;
        const std::uint32_t bb = b * cov / 255 + (d & 0xFF) * keep / 255;
        out[i] = (a << 24) | (rr << 16) | (gg << 8) | bb;
    }
}

// The coverage of text in rc: white on black in scratch.
void DrawCoverage(CAlphaBitmap& scratch, HFONT font, const std::string& text, RECT rc,
                  UINT flags) {
    // Wipes the previous pass, or the shadow's coverage would be laid down again in the text's
    // colour. GDI may batch its drawing, so it is flushed on both sides of direct pixel access.
    std::fill_n(scratch.Bits(), scratch.Width() * scratch.Height(), 0u);
    ::GdiFlush();
    const HDC hdc = scratch.Dc();
    const winhandle::SelectedObject selected(hdc, font);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(hdc, RGB(255, 255, 255));
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
    ::GdiFlush();
}

}  // namespace

void PaintAlphaClockText(CAlphaBitmap& target, CAlphaBitmap& scratch, HFONT font,
                         const std::string& text, const TextLayout& layout, COLORREF crText) {
    // Compose walks both buffers by target's pixel count, so a smaller scratch would be read past
    // its end.
    if (!target.Bits() || !scratch.Bits() || target.Width() != scratch.Width() ||
        target.Height() != scratch.Height())
        return;
    std::fill_n(target.Bits(), target.Width() * target.Height(), CLOCK_BACKGROUND_PIXEL);
    if (layout.shadow) {
        DrawCoverage(scratch, font, text, layout.rcShadow, layout.flags);
        Compose(target, scratch, ShadowColor(crText));
    }
    DrawCoverage(scratch, font, text, layout.rcText, layout.flags);
    Compose(target, scratch, crText);
}
