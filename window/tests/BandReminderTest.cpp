// The reminder inside a real band window: its one-second timer keeps ticking while the popup's
// modal loop runs, and the band object may let go of the window meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reminder/InputClock.h"
#include "reminder/tests/HostWindow.h"
#include "reminder/tests/PopupDriver.h"
#include "resources/resource.h"
#include "window/PendingDeletion.h"
#include "window/TickvaneDlg.h"

namespace {

using remindertest::CHostWindow;
using remindertest::CPopupDriver;
using remindertest::PumpUntil;
using remindertest::ReadStoredInt;
using remindertest::StoreInt;
using remindertest::VisiblePopups;

DWORD g_startTick = 0;

// Stops the band window's reminders, as the options dialog would.
void StopTracking(CTickvaneDlg& dlg) {
    ClockSettings settings = dlg.Settings();
    settings.TrackWorkingTime = false;
    dlg.ApplySettings(settings);
}

// Wall-clock seconds as the tick count sees them, so that the clock text changes each second.
DateTime TickingNow() {
    DateTime now;
    now.days = 46000.25 + ((::GetTickCount() - g_startTick) / 1000) / 86400.0;
    return now;
}

// The real tick count, with the last input as long ago as the test says.
class CIdleInputClock final : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = ::GetTickCount() - idleMs;
        return true;
    }
    DWORD GetTickCount() override { return ::GetTickCount(); }

    DWORD idleMs = 0;
};

class CCountingBand final : public CBandCallbacks {
public:
    void OnFocusChange(BOOL) override { ++calls; }
    bool ShowDateTimeProperties() override {
        ++calls;
        return true;
    }
    int calls = 0;
};

class BandReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        remindertest::DeleteSettingsKey();
        g_startTick = ::GetTickCount();
        StoreInt("", "IdleSecondsThreshold", 5);
        StoreInt("", "WorkingSecondsThreshold", 0);  // reminds on the tick after a start
        m_pDlg = std::make_unique<CTickvaneDlg>(&band, host.ChildWnd());
        m_pDlg->SetNowFunction(&TickingNow);
        m_pDlg->SetInputClock(clock);
        m_pDlg->SetFormat("%H:%M:%S");
        ASSERT_TRUE(m_pDlg->Create(IDD_TICKVANE_DIALOG, host.ChildWnd()));
        m_hWndBand = m_pDlg->GetSafeHwnd();
        ASSERT_EQ(TimeStatus::Valid, m_pDlg->WorkStart().status);  // started by the first check
    }
    void TearDown() override {
        if (m_pDlg) {
            StopTracking(*m_pDlg);
            m_pDlg->DestroyWindow();
            m_pDlg.reset();
        }
        EXPECT_EQ(0u, CPendingDeletion::Count());
        remindertest::DeleteSettingsKey();
    }

    CHostWindow host;
    CCountingBand band;
    CIdleInputClock clock;
    std::unique_ptr<CTickvaneDlg> m_pDlg;
    HWND m_hWndBand = nullptr;
};

TEST_F(BandReminderTest, TicksGoOnInsideThePopupWithoutASecondOneAndAGapEndsThePeriod) {
    CTickvaneDlg& dlg = *m_pDlg;
    std::string lastText;
    int textChanges = 0;
    bool guardedDuringPopup = true;
    bool gapEndedPeriod = false;
    bool inputRestarted = false;
    auto countText = [&] {
        if (dlg.Text() != lastText) {
            lastText = dlg.Text();
            ++textChanges;
        }
        guardedDuringPopup = guardedDuringPopup && dlg.InReminder();
    };
    CPopupDriver driver({
        [&](HWND popup) {
            if (!popup)
                return false;
            lastText = dlg.Text();
            // The options dialog's Apply runs the check from inside the popup too.
            ClockSettings settings = dlg.Settings();
            settings.Format = "%H:%M:%S";
            settings.TrackWorkingTime = true;
            settings.WorkingSecondsThreshold = 0;
            dlg.ApplySettings(settings);
            return true;
        },
        [&](HWND) {
            countText();
            return textChanges >= 3;
        },
        [&](HWND) {
            clock.idleMs = 10000;  // a break in front of the popup
            return true;
        },
        [&](HWND) {
            countText();
            gapEndedPeriod = dlg.WorkStart().status == TimeStatus::Invalid;
            return gapEndedPeriod;
        },
        [&](HWND) {
            clock.idleMs = 0;  // input again, the popup still open
            return true;
        },
        [&](HWND) {
            countText();
            inputRestarted = dlg.WorkStart().status == TimeStatus::Valid;
            return inputRestarted;
        },
        [&](HWND popup) {
            ::PostMessageA(popup, WM_KEYUP, VK_SPACE, 0xC0000001);
            return true;
        },
    });
    ASSERT_TRUE(PumpUntil([&] { return driver.Finished() && !dlg.InReminder(); }));
    StopTracking(dlg);

    EXPECT_FALSE(driver.TimedOut());
    EXPECT_GE(textChanges, 3);
    EXPECT_TRUE(guardedDuringPopup);
    EXPECT_TRUE(gapEndedPeriod);
    EXPECT_TRUE(inputRestarted);
    ASSERT_EQ(1u, driver.Seen().size());
    EXPECT_EQ(1, driver.MostAtOnce());
    EXPECT_EQ(host.TopLevel(), driver.Seen()[0].owner);
    EXPECT_FALSE(driver.Seen()[0].ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(host.TopLevel()));
}

// The options dialog lowers the limit below the period that runs: the popup opens from
// ApplySettings itself, not at the next tick.
TEST_F(BandReminderTest, ApplyingALowerLimitRemindsAtOnce) {
    StopTracking(*m_pDlg);
    ClockSettings settings = m_pDlg->Settings();
    settings.TrackWorkingTime = true;
    settings.WorkingSecondsThreshold = 1800;
    m_pDlg->ApplySettings(settings);  // starts a period: nothing due
    ASSERT_FALSE(m_pDlg->InReminder());
    m_pDlg->KillTimer(CLOCK_TIMER_ID);  // no tick may do the check instead

    bool openedDuringApply = false;
    CPopupDriver driver;  // closes the popup as soon as it shows
    settings.WorkingSecondsThreshold = -1;  // below the period's length so far
    m_pDlg->ApplySettings(settings);
    openedDuringApply = driver.Seen().size() == 1;
    EXPECT_TRUE(openedDuringApply);
    EXPECT_FALSE(driver.TimedOut());
}

TEST_F(BandReminderTest, WithoutAReminderTheBandObjectDeletesAsUsual) {
    EXPECT_FALSE(m_pDlg->ReleaseWhileReminding(nullptr));
    EXPECT_TRUE(::IsWindow(m_hWndBand));
    EXPECT_EQ(0u, CPendingDeletion::Count());
}

// What the band object's CloseDW does, with the popup on screen.
TEST_F(BandReminderTest, ReleasedWhileRemindingClosesThePopupAndDeletesItselfAfterwards) {
    bool deletesItself = false;
    bool windowGoneAtOnce = false;
    size_t heldMeanwhile = 0;
    // What the band object keeps alive through the deletion (its module lock).
    auto keepAlive = std::make_shared<int>(0);
    std::weak_ptr<int> kept = keepAlive;
    bool keptMeanwhile = false;
    CPopupDriver driver({[&](HWND popup) {
        if (!popup)
            return false;
        m_pDlg->ShowWindow(SW_HIDE);
        deletesItself = m_pDlg->ReleaseWhileReminding(std::move(keepAlive));
        if (deletesItself)
            (void)m_pDlg.release();
        windowGoneAtOnce = !::IsWindow(m_hWndBand);
        heldMeanwhile = CPendingDeletion::Count();
        keptMeanwhile = !kept.expired();
        return true;
    }});
    ASSERT_TRUE(PumpUntil([&] {
        return driver.Finished() && VisiblePopups().empty() && CPendingDeletion::Count() == 0;
    }));
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_TRUE(deletesItself);
    EXPECT_TRUE(windowGoneAtOnce);
    EXPECT_EQ(1u, heldMeanwhile);
    EXPECT_TRUE(keptMeanwhile);
    EXPECT_TRUE(kept.expired()) << "let go of once the window was deleted";
    EXPECT_EQ(0, band.calls);
    EXPECT_TRUE(::IsWindowEnabled(host.TopLevel()));

    // The destructor ran: the settings were saved, and the popup stored its place.
    char format[64] = {};
    DWORD size = sizeof(format);
    EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueA(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP",
                                            "Format", RRF_RT_REG_SZ, nullptr, format, &size));
    EXPECT_STREQ("%H:%M:%S", format);
    int top = 0;
    EXPECT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
}

void CALLBACK QuitAfterTimeout(HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(1); }

// A host that ends its message loop right after letting go: the deletion still comes first.
TEST_F(BandReminderTest, ReleasedWhileRemindingIsDeletedBeforeTheHostsLoopEnds) {
    bool deletesItself = false;
    CPopupDriver driver({[&](HWND popup) {
        if (!popup)
            return false;
        deletesItself = m_pDlg->ReleaseWhileReminding(nullptr);
        if (deletesItself)
            (void)m_pDlg.release();
        ::PostQuitMessage(0);
        return true;
    }});
    const UINT_PTR safety = ::SetTimer(nullptr, 0, 20000, &QuitAfterTimeout);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::KillTimer(nullptr, safety);
    EXPECT_EQ(0, static_cast<int>(msg.wParam));  // not the safety's quit
    EXPECT_TRUE(deletesItself);
    EXPECT_EQ(0u, CPendingDeletion::Count());
    char format[64] = {};
    DWORD size = sizeof(format);
    EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueA(HKEY_CURRENT_USER, "Software\\Zembrel\\TickvaneXP",
                                            "Format", RRF_RT_REG_SZ, nullptr, format, &size));
}

TEST_F(BandReminderTest, HostWindowDestroyedUnderThePopupEndsItAndLeavesTheObjectWhole) {
    CPopupDriver driver({[&](HWND popup) {
        if (!popup)
            return false;
        ::DestroyWindow(host.TopLevel());
        return true;
    }});
    ASSERT_TRUE(PumpUntil([&] { return driver.Finished() && !m_pDlg->InReminder(); }));
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_FALSE(::IsWindow(m_hWndBand));
    EXPECT_EQ(nullptr, m_pDlg->GetSafeHwnd());
    EXPECT_TRUE(VisiblePopups().empty());
    EXPECT_FALSE(m_pDlg->ReleaseWhileReminding(nullptr));
    int top = 0;
    EXPECT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
}

}  // namespace
