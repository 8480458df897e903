// The options dialog on its own: opened over a window of the test's own with a settings record
// and a target that records what it is handed. No band and no band window take part.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/ClockOptionsDlg.h"
#include "dialogs/ClockOptionsTarget.h"
#include "dialogs/tests/ModalDriver.h"
#include "resources/resource.h"
#include "uiframework/Wnd.h"

namespace dialogs_tests {
namespace {

constexpr char CAPTION[] = "Tickvane Options";

// Keeps a copy of each record in the order of arrival, so a test can check how often the target
// was called as well as with what.
class CRecordingTarget final : public IClockOptionsTarget {
public:
    void ApplySettings(const ClockSettings& settings) override { applied.push_back(settings); }
    std::vector<ClockSettings> applied;
};

class OptionsTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hwndOwner = ::CreateWindowExA(0, "STATIC", "Test owner", WS_POPUP | WS_VISIBLE, 100,
                                        100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        // Stops the setup here, so a null handle is not attached.
        ASSERT_NE(nullptr, m_hwndOwner);
        m_owner.Attach(m_hwndOwner);
    }
    void TearDown() override {
        (void)m_owner.Detach();
        ::DestroyWindow(m_hwndOwner);
    }

    // Runs the dialog on settings; returns DoModal's result.
    INT_PTR Run(const ClockSettings& settings, const ModalDriver::Script& script) {
        INT_PTR result = -1;
        // The dialog object lives only inside this function, which is blocked in DoModal while the
        // script runs. m_pDlg gives the script the object as well as its window during that time,
        // and is cleared before the object is destroyed.
        m_driver.Run(CAPTION, [&] {
            CClockOptionsDlg dlg(&m_owner);
            dlg.InitFromBand(settings, &m_target);
            m_pDlg = &dlg;
            result = dlg.DoModal();
            // OK's record is handed over here, after the modal loop has ended.
            if (result == IDOK)
                dlg.ApplyToBand();
            m_pDlg = nullptr;
        }, script);
        return result;
    }

    HWND m_hwndOwner = nullptr;
    CWnd m_owner;
    CRecordingTarget m_target;
    ModalDriver m_driver;
    CClockOptionsDlg* m_pDlg = nullptr;
};

// What the face was opened with: the two values the dialog does not show go back unchanged.
ClockSettings Opened() {
    ClockSettings settings;
    settings.Format = "%H:%M";
    settings.Alignment = 2;
    settings.BoldText = false;
    settings.ShadowText = true;
    settings.IdleSecondsThreshold = 7;
    // 900 seconds appear in the dialog as 900 / 60 = 15 minutes.
    settings.WorkingSecondsThreshold = 900;
    settings.TrackWorkingTime = true;
    settings.ClearWorkingTimeAfterWarning = false;
    return settings;
}

TEST_F(OptionsTargetTest, ApplyAndOkHandTheEditedRecordToTheTarget) {
    const INT_PTR result = Run(Opened(), [&](HWND dlg) {
        EXPECT_EQ("%H:%M", GetItemText(dlg, IDC_FORMAT));
        EXPECT_EQ("15", GetItemText(dlg, IDC_MAX_MINUTES));
        SetItemText(dlg, IDC_FORMAT, "%Y");
        SelectCombo(dlg, IDC_ALIGNMENT, 0);
        Click(dlg, IDC_BOLD_TEXT);
        // 45 minutes must come back as 45 * 60 = 2700 seconds.
        SetItemText(dlg, IDC_MAX_MINUTES, "45");
        Click(dlg, IDC_APPLY);
        // These edits follow Apply, so they may appear only in the second record. The first must
        // still hold both flags as true.
        Click(dlg, IDC_SHADOW_TEXT);
        Click(dlg, IDC_TRACK_WORKING_TIME);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // An assertion, because the lines below index both records.
    ASSERT_EQ(2u, m_target.applied.size());
    const ClockSettings& apply = m_target.applied[0];
    EXPECT_EQ("%Y", apply.Format);
    EXPECT_EQ(0, apply.Alignment);
    EXPECT_TRUE(apply.BoldText);
    EXPECT_TRUE(apply.ShadowText);
    EXPECT_TRUE(apply.TrackWorkingTime);
    EXPECT_EQ(2700, apply.WorkingSecondsThreshold);
    EXPECT_EQ(7, apply.IdleSecondsThreshold);
    EXPECT_FALSE(apply.ClearWorkingTimeAfterWarning);
    const ClockSettings& ok = m_target.applied[1];
    EXPECT_FALSE(ok.ShadowText);
    EXPECT_FALSE(ok.TrackWorkingTime);
    // Switching tracking off does not discard the threshold that was typed.
    EXPECT_EQ(2700, ok.WorkingSecondsThreshold);
    EXPECT_EQ(7, ok.IdleSecondsThreshold);
    EXPECT_FALSE(ok.ClearWorkingTimeAfterWarning);
}

TEST_F(OptionsTargetTest, CancelHandsNothingOver) {
    EXPECT_EQ(IDCANCEL, Run(Opened(), [&](HWND dlg) {
        // The edit comes first so that the empty list below shows a change being dropped, not
        // merely the absence of one.
        SetItemText(dlg, IDC_FORMAT, "%Y");
        Click(dlg, IDCANCEL);
    }));
    EXPECT_TRUE(m_target.applied.empty());
}

TEST_F(OptionsTargetTest, ATargetGoingAwayEndsTheRunAsACancelAndIsNotReached) {
    EXPECT_EQ(IDCANCEL, Run(Opened(), [&](HWND dlg) {
        SetItemText(dlg, IDC_FORMAT, "%Y");
        // Called from inside the script while the modal loop is still running. The script presses
        // neither OK nor Cancel, so the IDCANCEL result has to come from this call.
        m_pDlg->ReleaseBand();
        // Whatever is pressed before the loop ends reaches no target.
        Click(dlg, IDC_APPLY);
    }));
    EXPECT_TRUE(m_target.applied.empty());
    m_pDlg = nullptr;
}

}  // namespace
}  // namespace dialogs_tests
