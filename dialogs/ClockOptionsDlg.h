#pragma once
// The options dialog: edits the band window's format, alignment, bold and shadow text and the
// working-time reminder, and hands them back with Apply (and, through the caller, with OK).

#include <windows.h>

#include <string>

#include "uiframework/Button.h"
#include "uiframework/Dialog.h"
#include "uiframework/Edit.h"
#include "uiframework/SpinButtonCtrl.h"
#include "uiframework/Static.h"

class CTickvaneDlg;

class CClockOptionsDlg : public CDialog {
public:
    explicit CClockOptionsDlg(CWnd* pParent);

    // Copies the band window's current settings in; pBandWnd is not owned.
    void InitFromBand(CTickvaneDlg* pBandWnd);
    // Hands the dialog's values to the band window's ApplySettings.
    void ApplyToBand();
    // The band window is going away while the dialog runs: forget it, so that neither
    // Apply nor the caller's OK reaches it, and end the run as a cancel.
    void ReleaseBand();

    CButton m_btnApply;
    std::string m_strFieldHelp;
    std::string m_strFormat;
    CTickvaneDlg* m_pBandWnd = nullptr;
    int m_nAlignment = 0;
    int m_bTrackWorkingTime = 0;
    CSpinButtonCtrl m_spinMinutes;
    CEdit m_editMinutes;
    CStatic m_lblMinutes;
    int m_nMaxMinutes = 1;
    int m_bBoldText = 0;
    int m_bShadowText = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnApply();
    void OnSettingChanged();
    void OnCheckBoxClicked();
    void EnableApply();

    DECLARE_MESSAGE_MAP()
};
