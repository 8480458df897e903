/*
 * Measures the clock text and places it and its shadow in the client rectangle. The same flags
 * serve measuring and drawing, so the minimum size fits what the painter draws.
 */
#include "window/TextLayout.h"

#include <algorithm>

#include "clock/ClockText.h"
#include "winhandle/SelectedObject.h"

UINT ClockTextFlags(int alignment, bool multiLine) {
    UINT flags = alignment == 0 ? DT_LEFT : alignment == 1 ? DT_CENTER : DT_RIGHT;
    // DT_NOPREFIX keeps an ampersand in the text from turning into an underline.
    flags |= DT_VCENTER | DT_NOPREFIX;
    if (!multiLine)
        flags |= DT_SINGLELINE;
    return flags;
}

// Each side is raised on its own: 90 by 13 becomes 90 by 16.
SIZE MinimumClockSize(const RECT& measured) {
    return {std::max(MIN_CLOCK_WIDTH, static_cast<int>(measured.right - measured.left)),
            std::max(MIN_CLOCK_HEIGHT, static_cast<int>(measured.bottom - measured.top))};
}

TextLayout LayOutClockText(HDC hdc, HFONT font, const std::string& text,
                           const ClockSettings& settings, const RECT& rcClient) {
    const bool multiLine = IsMultiLineFormat(settings.Format);
    TextLayout layout;
    layout.flags = ClockTextFlags(settings.Alignment, multiLine);
    layout.shadow = settings.ShadowText;
    layout.rcText = rcClient;

    const winhandle::SelectedObject selected(hdc, font);
    // A copy, because DT_CALCRECT overwrites the rectangle it is given.
    RECT rcMeasured = rcClient;
    ::DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rcMeasured,
                layout.flags | DT_CALCRECT);
    layout.minimum = MinimumClockSize(rcMeasured);

    // A 40 pixel high window with 26 pixels of text moves it down 7; text taller than the window
    // gets a negative shift.
    if (multiLine) {
        // DT_VCENTER centres single lines only.
        const int dy = ((rcClient.bottom - rcClient.top) - (rcMeasured.bottom - rcMeasured.top)) / 2;
        ::OffsetRect(&layout.rcText, 0, dy);
    }
    layout.rcShadow = layout.rcText;
    ::OffsetRect(&layout.rcShadow, 1, 1);
    return layout;
}
