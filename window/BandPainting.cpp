/*
 * Paints the band window and keeps the font and text colour that painting needs. WM_PAINT and
 * WM_PRINTCLIENT both end in Paint, which also records the text's measured minimum size.
 * RefreshTheme opens the theme before it calls RebuildFont, because RebuildFont chooses font and
 * colour by whether a theme handle is held.
 */
#include "window/TickvaneDlg.h"

#include "uiframework/PaintDC.h"
#include "window/GdiTextPainter.h"
#include "window/TaskbarEdge.h"
#include "window/TextLayout.h"
#include "window/ThemeTextColor.h"

namespace {

// NONCLIENTMETRICSA without iPaddedBorderWidth: what every version of the system accepts.
constexpr UINT NONCLIENTMETRICS_SIZE = 340;

}  // namespace

LRESULT CTickvaneDlg::OnPaint(WPARAM, LPARAM) {
    CPaintDC dc(this);
    if (dc.GetSafeHdc())
        Paint(dc.GetSafeHdc());
    return 0;
}

LRESULT CTickvaneDlg::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    const auto hdc = reinterpret_cast<HDC>(wParam);
    // Erased first: without a theme, Paint draws no background of its own.
    if (lParam & PRF_ERASEBKGND)
        SendMessageA(WM_ERASEBKGND, wParam);
    Paint(hdc);
    return 0;
}

void CTickvaneDlg::Paint(HDC hdc) {
    ::SetBkMode(hdc, TRANSPARENT);

    RECT rc = {};
    GetWindowRect(&rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);

    // The edge is asked for at each paint, so the background follows a taskbar that was moved.
    if (m_hTheme)
        m_pThemeApi->DrawThemeBackground(m_hTheme.get(), hdc, GetTaskbarEdgePart(), 0, &rc,
                                         nullptr);

    const HFONT hFont = Font();
    const TextLayout layout = LayOutClockText(hdc, hFont, m_strText, m_settings, rc);
    m_minimumSize = layout.minimum;
    PaintClockText(hdc, hFont, m_strText, layout, m_crText);
}

void CTickvaneDlg::RebuildFont() {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = NONCLIENTMETRICS_SIZE;
    // Unread metrics leave a zeroed LOGFONT: the system's default face at its default height.
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, NONCLIENTMETRICS_SIZE, &metrics, 0);

    ReleaseFont();
    m_pFont = std::make_unique<CFont>();

    const LONG weight = m_settings.BoldText ? FW_BOLD : FW_NORMAL;
    if (m_hTheme) {
        metrics.lfMenuFont.lfWeight = weight;
        m_pFont->CreateFontIndirectA(&metrics.lfMenuFont);
        m_crText = GetThemeTextColor();
    } else {
        metrics.lfCaptionFont.lfWeight = weight;
        m_pFont->CreateFontIndirectA(&metrics.lfCaptionFont);
        m_crText = ::GetSysColor(COLOR_MENUTEXT);
    }
    SetFont(m_pFont->GetSafeHandle(), TRUE);
}

// With open false nothing is reopened, and Font() returns null until RebuildFont runs again.
void CTickvaneDlg::RefreshTheme(bool open) {
    m_hTheme.reset();
    ReleaseFont();
    if (open) {
        m_hTheme.reset(m_pThemeApi->OpenThemeData(m_hWnd, L"TASKBAR"), m_pThemeApi);
        RebuildFont();
    }
}

// Paint and LayOutClockText receive a plain HFONT from Font(), which must not be kept past this
// call.
void CTickvaneDlg::ReleaseFont() { m_pFont.reset(); }
