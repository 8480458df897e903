#include "dialogs/ClockOptionsDlg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dialogs/FieldHelpText.h"
#include "resources/resource.h"
#include "uiframework/DataExchange.h"

namespace {

constexpr int MAX_FORMAT_CHARS = 100;
// A limit of no minutes would bring the reminder back within a tick of every dismissal and
// lock the user out of the taskbar; the band window stores minutes * 60 as a signed 32-bit
// count of seconds.
constexpr long long MIN_MINUTES = 1;
constexpr long long MAX_MINUTES = INT_MAX / 60;
// The up-down's range: low word the maximum 120, high word the minimum 1.
constexpr LPARAM MINUTES_SPIN_RANGE = 0x00010078;

// The same text the "%d" read of the exchange looked at, read again at full width: a "%d"
// conversion of a value beyond the int range gives no reliable result to check.
bool MinutesTextInRange(HWND hWndEdit) {
    char text[64] = {};
    ::GetWindowTextA(hWndEdit, text, static_cast<int>(sizeof(text)));
    errno = 0;
    const long long minutes = std::strtoll(text, nullptr, 10);
    return errno != ERANGE && minutes >= MIN_MINUTES && minutes <= MAX_MINUTES;
}

}  // namespace

BEGIN_MESSAGE_MAP(CClockOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_FORMAT, OnSettingChanged)
    ON_CBN_SELCHANGE(IDC_ALIGNMENT, OnSettingChanged)
    ON_BN_CLICKED(IDC_TRACK_WORKING_TIME, OnCheckBoxClicked)
    ON_EN_CHANGE(IDC_MAX_MINUTES, OnSettingChanged)
    ON_BN_CLICKED(IDC_BOLD_TEXT, OnCheckBoxClicked)
    ON_BN_CLICKED(IDC_SHADOW_TEXT, OnCheckBoxClicked)
END_MESSAGE_MAP()

CClockOptionsDlg::CClockOptionsDlg(CWnd* pParent) : CDialog(IDD_CLOCK_OPTIONS, pParent) {}

void CClockOptionsDlg::InitFromBand(const ClockSettings& settings,
                                    IClockOptionsTarget* pTarget) {
    m_pTarget = pTarget;
    m_settings = settings;
    m_strFormat = settings.Format;
    m_nAlignment = settings.Alignment;
    m_bTrackWorkingTime = settings.TrackWorkingTime ? 1 : 0;
    m_nMaxMinutes = settings.WorkingSecondsThreshold / 60;
    m_bBoldText = settings.BoldText ? 1 : 0;
    m_bShadowText = settings.ShadowText ? 1 : 0;
}

void CClockOptionsDlg::ApplyToBand() {
    if (!m_pTarget)
        return;
    ClockSettings settings = m_settings;
    settings.Format = m_strFormat;
    settings.Alignment = m_nAlignment;
    settings.TrackWorkingTime = m_bTrackWorkingTime != 0;
    // The exchange refuses minutes whose seconds do not fit; a value set otherwise wraps
    // (unsigned arithmetic) rather than overflowing.
    settings.WorkingSecondsThreshold =
        static_cast<int>(static_cast<unsigned int>(m_nMaxMinutes) * 60u);
    settings.BoldText = m_bBoldText != 0;
    settings.ShadowText = m_bShadowText != 0;
    m_pTarget->ApplySettings(settings);
}

void CClockOptionsDlg::Run(CWnd* pParent, const ClockSettings& settings,
                           IClockOptionsTarget* pTarget, CClockOptionsDlg*& pRunning) {
    CClockOptionsDlg dlg(pParent);
    dlg.InitFromBand(settings, pTarget);
    struct RunningDialog {
        CClockOptionsDlg*& slot;
        ~RunningDialog() { slot = nullptr; }
    } running{pRunning = &dlg};
    if (dlg.DoModal() == IDOK)
        dlg.ApplyToBand();
}

void CClockOptionsDlg::ReleaseBand() {
    m_pTarget = nullptr;
    if (GetSafeHwnd())
        EndDialog(IDCANCEL);
}

void CClockOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_APPLY, m_btnApply);
    DDX_Text(pDX, IDC_FIELD_HELP, m_strFieldHelp);
    DDX_Text(pDX, IDC_FORMAT, m_strFormat);
    DDV_MaxChars(pDX, m_strFormat, MAX_FORMAT_CHARS);
    DDX_CBIndex(pDX, IDC_ALIGNMENT, m_nAlignment);
    DDX_Check(pDX, IDC_TRACK_WORKING_TIME, m_bTrackWorkingTime);
    DDX_Control(pDX, IDC_MAX_MINUTES_SPIN, m_spinMinutes);
    DDX_Control(pDX, IDC_MAX_MINUTES, m_editMinutes);
    DDX_Control(pDX, IDC_MAX_MINUTES_LABEL, m_lblMinutes);

    // The minutes controls follow the Track Working Time box.
    const BOOL bTrack = m_bTrackWorkingTime != 0;
    m_lblMinutes.EnableWindow(bTrack);
    m_editMinutes.EnableWindow(bTrack);
    m_spinMinutes.EnableWindow(bTrack);

    // Read into a copy: a refused value must not replace the member.
    int nMaxMinutes = m_nMaxMinutes;
    DDX_Text(pDX, IDC_MAX_MINUTES, nMaxMinutes);
    if (pDX->m_bSaveAndValidate && !MinutesTextInRange(pDX->PrepareEditCtrl(IDC_MAX_MINUTES)))
        pDX->Fail("Please enter a number of minutes from 1 to 35791394.");
    m_nMaxMinutes = nMaxMinutes;

    DDX_Check(pDX, IDC_BOLD_TEXT, m_bBoldText);
    DDX_Check(pDX, IDC_SHADOW_TEXT, m_bShadowText);
}

BOOL CClockOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strFieldHelp = FIELD_HELP_TEXT;
    UpdateData(FALSE);
    m_spinMinutes.SendMessageA(UDM_SETRANGE, 0, MINUTES_SPIN_RANGE);
    // The framework focuses the first tab stop, the format edit.
    return TRUE;
}

void CClockOptionsDlg::OnApply() {
    // A failed exchange has shown its message; Apply stays enabled.
    if (!UpdateData(TRUE))
        return;
    ApplyToBand();
    m_btnApply.EnableWindow(FALSE);
}

void CClockOptionsDlg::OnSettingChanged() { EnableApply(); }

void CClockOptionsDlg::OnCheckBoxClicked() {
    // Run for its side effect on the minutes controls; a failure has shown its message.
    (void)UpdateData(TRUE);
    EnableApply();
}

void CClockOptionsDlg::EnableApply() {
    if (m_btnApply.GetSafeHwnd())
        m_btnApply.EnableWindow(TRUE);
}
