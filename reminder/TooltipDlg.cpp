#include "reminder/TooltipDlg.h"

#include "resources/resource.h"
#include "settings/ClockSettings.h"
#include "settings/Profile.h"
#include "uiframework/DataExchange.h"

BEGIN_MESSAGE_MAP(CTooltipDlg, CDialog)
    ON_MESSAGE(WM_DESTROY, OnDestroy)
    ON_MESSAGE(WM_LBUTTONUP, OnButtonUp)
    ON_MESSAGE(WM_MBUTTONUP, OnButtonUp)
    ON_MESSAGE(WM_RBUTTONUP, OnButtonUp)
    ON_STN_CLICKED(IDC_TOOLTIP_TEXT, OnTextClicked)
    ON_STN_DBLCLK(IDC_TOOLTIP_TEXT, OnTextClicked)
    ON_MESSAGE(WM_KEYUP, OnKeyUp)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
END_MESSAGE_MAP()

CTooltipDlg::CTooltipDlg(CWnd* pParent) : CDialog(IDD_TOOLTIP, pParent) {}

void CTooltipDlg::ShowModal(const std::string& title, const std::string& message) {
    m_strTitle = title;
    m_strMessage = message;
    (void)DoModal();
}

void CTooltipDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TOOLTIP_TEXT, m_strMessage);
}

BOOL CTooltipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowTextA(m_strTitle);

    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    const int top = profile.GetInt(TOOLTIP_SECTION, "Top", TOOLTIP_NO_POSITION);
    const int left = profile.GetInt(TOOLTIP_SECTION, "Left", TOOLTIP_NO_POSITION);
    if (top != TOOLTIP_NO_POSITION && left != TOOLTIP_NO_POSITION &&
        ::MonitorFromPoint(POINT{left, top}, MONITOR_DEFAULTTONULL)) {
        // Moving it here keeps the framework from centring it.
        SetWindowPos(nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The default focus would go to the text, which swallows the key releases that are meant
    // to close the popup: the popup takes the focus itself.
    (void)SetFocus();
    return FALSE;
}

LRESULT CTooltipDlg::OnDestroy(WPARAM, LPARAM) {
    RECT rect = {};
    GetWindowRect(&rect);
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    (void)profile.WriteInt(TOOLTIP_SECTION, "Top", rect.top);
    (void)profile.WriteInt(TOOLTIP_SECTION, "Left", rect.left);
    return Default();
}

// Only client-area releases arrive here: a drag by the caption comes as non-client messages.
LRESULT CTooltipDlg::OnButtonUp(WPARAM, LPARAM) {
    EndDialog(IDOK);
    return 0;
}

LRESULT CTooltipDlg::OnKeyUp(WPARAM, LPARAM) {
    EndDialog(IDOK);
    return 0;
}

void CTooltipDlg::OnTextClicked() { EndDialog(IDOK); }

// The dialog manager would hand the focus on to the text.
LRESULT CTooltipDlg::OnSetFocus(WPARAM, LPARAM) { return 0; }
