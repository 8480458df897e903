#include "window/TickvaneDlg.h"

#include "clock/ClockText.h"
#include "clock/TickSchedule.h"
#include "clock/TimeFormat.h"
#include "resources/resource.h"
#include "window/BandWindowMark.h"
#include "window/PendingDeletion.h"
#include "window/TextLayout.h"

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
    : CDialog(IDD_TICKVANE_DIALOG, pParent),
      m_pBand(pBand),
      m_minimumSize{MIN_CLOCK_WIDTH, MIN_CLOCK_HEIGHT} {
    // Room for the longest text: a tick then allocates nothing.
    m_strText.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    m_strPrevText.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    ResetWorkingTime();
    LoadSettings(m_settings);
    SetFormat(m_settings.Format);
    m_tracker.SetRules(m_settings);
}

CTickvaneDlg::~CTickvaneDlg() {
    ReleaseFont();
    SaveSettings(m_settings);
}

BOOL CTickvaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetPropA(m_hWnd, BAND_WINDOW_PROPERTY, reinterpret_cast<HANDLE>(1));
    RefreshTheme(true);
    UpdateClockText(true);
    SetTimer(CLOCK_TIMER_ID, MillisecondsToNextTick());
    CheckWorkingTime();
    return TRUE;
}

void CTickvaneDlg::UpdateClockText(bool force) {
    // The two strings trade places, each keeping its storage.
    m_strText.swap(m_strPrevText);
    DisplayedClockText(m_pfnNow(), m_settings.Format, m_strText);
    if (force || m_strText != m_strPrevText)
        Invalidate(TRUE);
}

void CTickvaneDlg::SetFormat(const std::string& format) {
    m_settings.Format = format;
    m_bMultiLine = IsMultiLineFormat(format);
}

std::string CTickvaneDlg::GetFormat() const { return m_settings.Format; }

void CTickvaneDlg::ApplySettings(const ClockSettings& settings) {
    const bool boldChanged = settings.BoldText != m_settings.BoldText;
    TakeEditedSettings(settings, m_settings);
    SetFormat(m_settings.Format);
    if (boldChanged)
        RebuildFont();
    m_tracker.SetRules(m_settings);
    SaveSettings(m_settings);
    UpdateClockText(true);
    CheckWorkingTime();
}

void CTickvaneDlg::SetNowFunction(NowFunction pfnNow) {
    m_pfnNow = pfnNow;
    m_tracker.SetNowFunction(pfnNow);
}

void CTickvaneDlg::ResetWorkingTime() { m_tracker.Reset(); }

void CTickvaneDlg::CheckWorkingTime() {
    DateTimeSpan elapsed;
    if (m_tracker.Check(elapsed))
        ShowBreakWarning(elapsed);
}

void CTickvaneDlg::ShowBreakWarning(const DateTimeSpan& elapsed) {
    // A window that its band object let go of opens none: its deletion may come while a popup
    // would be open.
    if (m_bReleasedWhileReminding)
        return;
    if (!m_reminder.Show(this, elapsed))
        return;  // one popup at a time: the ticks of its own modal loop ask again
    if (m_bReleasedWhileReminding) {
        // The calls still on the stack must not find the object gone: it goes from the loop.
        CPendingDeletion::Schedule(this);
        return;
    }
    m_tracker.Reminded();
}

bool CTickvaneDlg::ReleaseWhileReminding(std::shared_ptr<void> keepAlive) {
    if (!m_reminder.IsOpen())
        return false;
    if (!m_bReleasedWhileReminding) {
        m_bReleasedWhileReminding = true;
        // Without a record the object is never deleted, which beats deleting it too early.
        (void)CPendingDeletion::Hold(this, std::move(keepAlive));
        m_pBand = nullptr;
        m_reminder.Close();
        DestroyWindow();
    }
    return true;
}

LRESULT CTickvaneDlg::OnSize(WPARAM, LPARAM) {
    const LRESULT result = Default();
    Invalidate(TRUE);
    return result;
}

LRESULT CTickvaneDlg::OnTimer(WPARAM wParam, LPARAM) {
    const LRESULT result = Default();
    // Set again for just after the next whole second: a free-running period drifts.
    if (wParam == CLOCK_TIMER_ID)
        SetTimer(CLOCK_TIMER_ID, MillisecondsToNextTick());
    UpdateClockText(m_nForceTicks > 0);
    CheckWorkingTime();
    if (m_nForceTicks > 0)
        --m_nForceTicks;
    return result;
}

LRESULT CTickvaneDlg::OnDestroy(WPARAM, LPARAM) {
    const LRESULT result = Default();
    ::RemovePropA(m_hWnd, BAND_WINDOW_PROPERTY);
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
