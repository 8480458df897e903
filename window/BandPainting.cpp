#include "window/TickvaneDlg.h"

#include <algorithm>

#include "uiframework/PaintDC.h"
#include "window/TaskbarEdge.h"
#include "window/ThemeTextColor.h"

namespace {

constexpr int MIN_BAND_WIDTH = 70;
constexpr int MIN_BAND_HEIGHT = 16;
// NONCLIENTMETRICSA without iPaddedBorderWidth: what every version of the system accepts.
constexpr UINT NONCLIENTMETRICS_SIZE = 340;

UINT TextFlags(int alignment, bool multiLine) {
    UINT flags = alignment == 0 ? DT_LEFT : alignment == 1 ? DT_CENTER : DT_RIGHT;
    flags |= DT_VCENTER | DT_NOPREFIX;
    if (!multiLine)
        flags |= DT_SINGLELINE;
    return flags;
}

}  // namespace

LRESULT CTickvaneDlg::OnPaint(WPARAM, LPARAM) {
    CPaintDC dc(this);
    if (dc.GetSafeHdc())
        Paint(dc.GetSafeHdc());
    return 0;
}

LRESULT CTickvaneDlg::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    const auto hdc = reinterpret_cast<HDC>(wParam);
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

    if (m_hTheme)
        m_pThemeApi->DrawThemeBackground(m_hTheme.get(), hdc, GetTaskbarEdgePart(), 0, &rc,
                                         nullptr);

    const HFONT hFont = m_pFont ? m_pFont->GetSafeHandle() : nullptr;
    const HGDIOBJ hOldFont = hFont ? ::SelectObject(hdc, hFont) : nullptr;

    const UINT flags = TextFlags(m_settings.Alignment, m_bMultiLine);
    const int length = static_cast<int>(m_strText.size());

    RECT rcMeasured = rc;
    ::DrawTextA(hdc, m_strText.c_str(), length, &rcMeasured, flags | DT_CALCRECT);
    UpdateMinimumSize(rcMeasured);

    if (m_bMultiLine) {
        // DT_VCENTER centres single lines only.
        const int dy = ((rc.bottom - rc.top) - (rcMeasured.bottom - rcMeasured.top)) / 2;
        ::OffsetRect(&rc, 0, dy);
    }

    if (m_settings.ShadowText) {
        ::SetTextColor(hdc, ~m_crText & 0x00FFFFFF);
        RECT rcShadow = rc;
        ::OffsetRect(&rcShadow, 1, 1);
        ::DrawTextA(hdc, m_strText.c_str(), length, &rcShadow, flags);
    }
    ::SetTextColor(hdc, m_crText);
    ::DrawTextA(hdc, m_strText.c_str(), length, &rc, flags);

    if (hOldFont)
        ::SelectObject(hdc, hOldFont);
}

void CTickvaneDlg::UpdateMinimumSize(const RECT& rect) {
    m_nMinWidth = std::max(MIN_BAND_WIDTH, static_cast<int>(rect.right - rect.left));
    m_nMinHeight = std::max(MIN_BAND_HEIGHT, static_cast<int>(rect.bottom - rect.top));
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

void CTickvaneDlg::RefreshTheme(bool open) {
    m_hTheme.reset();
    ReleaseFont();
    if (open) {
        m_hTheme.reset(m_pThemeApi->OpenThemeData(m_hWnd, L"TASKBAR"), m_pThemeApi);
        RebuildFont();
    }
}

void CTickvaneDlg::ReleaseFont() { m_pFont.reset(); }
