#include "window/TickvaneDlg.h"

#include "clock/ClockText.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CTickvaneDlg, CDialog)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
    ON_MESSAGE(WM_WININICHANGE, OnWinIniChange)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_THEMECHANGED, OnThemeChanged)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_MESSAGE(WM_MOVE, OnSize)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnSize)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

CTickvaneDlg::CTickvaneDlg(CBandCallbacks* pBand, CWnd* pParent)
    : CDialog(IDD_TICKVANE_DIALOG, pParent), m_pBand(pBand) {
    ResetWorkingTime();
    LoadSettings(m_settings);
    SetFormat(m_settings.Format);
}

CTickvaneDlg::~CTickvaneDlg() {
    ReleaseFont();
    SaveSettings(m_settings);
}

BOOL CTickvaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    RefreshTheme(true);
    UpdateClockText(true);
    SetTimer(CLOCK_TIMER_ID, 1000);
    CheckWorkingTime();
    return TRUE;
}

void CTickvaneDlg::UpdateClockText(bool force) {
    m_strText = FormatClockText(m_pfnNow(), m_settings.Format);
    if (m_bMultiLine)
        m_strText = ExpandLineBreaks(m_strText);
    if (force || m_strText != m_strPrevText)
        Invalidate(TRUE);
    m_strPrevText = m_strText;
}

void CTickvaneDlg::SetFormat(const std::string& format) {
    m_settings.Format = format;
    m_bMultiLine = IsMultiLineFormat(format);
}

std::string CTickvaneDlg::GetFormat() const { return m_settings.Format; }

void CTickvaneDlg::ApplySettings(const std::string& format, int alignment, int trackWorkingTime,
                                 int maxMinutes, bool bold, bool shadow) {
    m_settings.Alignment = alignment;
    SetFormat(format);
    m_settings.TrackWorkingTime = trackWorkingTime != 0;
    // Seconds are stored as a signed 32-bit count: an out-of-range product wraps (unsigned
    // arithmetic) rather than overflowing; the options dialog never sends one.
    m_settings.WorkingSecondsThreshold =
        static_cast<int>(static_cast<unsigned int>(maxMinutes) * 60u);
    m_settings.ShadowText = shadow;
    if (bold != m_settings.BoldText) {
        m_settings.BoldText = bold;
        RebuildFont();
    }
    SaveSettings(m_settings);
    UpdateClockText(true);
    CheckWorkingTime();
}

LRESULT CTickvaneDlg::OnSize(WPARAM, LPARAM) {
    const LRESULT result = Default();
    Invalidate(TRUE);
    return result;
}

LRESULT CTickvaneDlg::OnTimer(WPARAM, LPARAM) {
    const LRESULT result = Default();
    UpdateClockText(m_nForceTicks > 0);
    CheckWorkingTime();
    if (m_nForceTicks > 0)
        --m_nForceTicks;
    return result;
}

LRESULT CTickvaneDlg::OnDestroy(WPARAM, LPARAM) {
    const LRESULT result = Default();
    RefreshTheme(false);
    KillTimer(CLOCK_TIMER_ID);
    return result;
}

LRESULT CTickvaneDlg::OnWinIniChange(WPARAM, LPARAM) {
    const LRESULT result = Default();
    RebuildFont();
    Invalidate(TRUE);
    return result;
}

LRESULT CTickvaneDlg::OnKillFocus(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (m_pBand)
        m_pBand->OnFocusChange(FALSE);
    return result;
}

LRESULT CTickvaneDlg::OnSetFocus(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (m_pBand)
        m_pBand->OnFocusChange(TRUE);
    return result;
}

LRESULT CTickvaneDlg::OnLButtonDblClk(WPARAM, LPARAM) {
    if (m_pBand)
        m_pBand->ShowDateTimeProperties();
    return Default();
}

LRESULT CTickvaneDlg::OnThemeChanged(WPARAM, LPARAM) {
    RefreshTheme(true);
    Invalidate(TRUE);
    return 0;
}

LRESULT CTickvaneDlg::OnEraseBkgnd(WPARAM, LPARAM) {
    // The themed background is drawn by the paint itself.
    if (m_hTheme)
        return 1;
    return Default();
}
