#pragma once
// The options dialog: edits a clock's format, alignment, bold and shadow text and the
// working-time reminder, and hands them back to whoever opened it with Apply (and, through the
// caller, with OK). It knows nothing of the window that shows the clock.

#include <windows.h>

#include <string>

#include "dialogs/ClockOptionsTarget.h"
#include "settings/ClockSettings.h"
#include "uiframework/Button.h"
#include "uiframework/Dialog.h"
#include "uiframework/Edit.h"
#include "uiframework/SpinButtonCtrl.h"
#include "uiframework/Static.h"

class CClockOptionsDlg : public CDialog {
public:
    explicit CClockOptionsDlg(CWnd* pParent);

    // Copies the clock's current settings in; pTarget, not owned, takes what is applied.
    void InitFromBand(const ClockSettings& settings, IClockOptionsTarget* pTarget);
    // Hands the dialog's values to the target's ApplySettings.
    void ApplyToBand();
    // The clock is going away while the dialog runs: forget the target, so that neither
    // Apply nor the caller's OK reaches it, and end the run as a cancel.
    void ReleaseBand();

    // One modal run over pParent on settings, OK handing the result to pTarget. While it
    // runs, pRunning points at the dialog, so that a clock going away can release it.
    static void Run(CWnd* pParent, const ClockSettings& settings, IClockOptionsTarget* pTarget,
                    CClockOptionsDlg*& pRunning);

    CButton m_btnApply;
    std::string m_strFieldHelp;
    std::string m_strFormat;
    IClockOptionsTarget* m_pTarget = nullptr;
    int m_nAlignment = 0;
    int m_bTrackWorkingTime = 0;
    CSpinButtonCtrl m_spinMinutes;
    CEdit m_editMinutes;
    CStatic m_lblMinutes;
    int m_nMaxMinutes = 1;
    int m_bBoldText = 0;
    int m_bShadowText = 0;
    // What the dialog was opened with: the fields it does not edit go back unchanged.
    ClockSettings m_settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnApply();
    void OnSettingChanged();
    void OnCheckBoxClicked();
    void EnableApply();

    DECLARE_MESSAGE_MAP()
};
