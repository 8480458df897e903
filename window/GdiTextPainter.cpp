/*
 * Draws the shadow before the text so that the text covers it where they overlap; hdc is left with
 * crText as its text colour.
 */
#include "window/GdiTextPainter.h"

#include "winhandle/SelectedObject.h"

// The mask clears the top byte that the complement sets: 0x00FFFFFF gives 0, and 0x00000000 gives
// 0x00FFFFFF.
COLORREF ShadowColor(COLORREF crText) { return ~crText & 0x00FFFFFF; }

void PaintClockText(HDC hdc, HFONT font, const std::string& text, const TextLayout& layout,
                    COLORREF crText) {
    const winhandle::SelectedObject selected(hdc, font);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const int length = static_cast<int>(text.size());
    if (layout.shadow) {
        ::SetTextColor(hdc, ShadowColor(crText));
        RECT rcShadow = layout.rcShadow;
        ::DrawTextA(hdc, text.c_str(), length, &rcShadow, layout.flags);
    }
    ::SetTextColor(hdc, crText);
    RECT rcText = layout.rcText;
    ::DrawTextA(hdc, text.c_str(), length, &rcText, layout.flags);
    ::SetBkMode(hdc, oldMode);
}
