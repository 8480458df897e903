// Long runs of ticks, repaints and rebuilds leave the GDI and USER object counts where they
// started.

#include <gtest/gtest.h>

#include "BandTestSupport.h"
#include "winhandle/SelectedObject.h"

namespace bandtest {
namespace {

// Counts the themed mode's handles without a TASKBAR style.
class CountingThemeApi : public IThemeApi {
public:
    HTHEME OpenThemeData(HWND, LPCWSTR) override {
        ++live;
        return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(0x9000 + 0x10 * ++serial));
    }
    HRESULT CloseThemeData(HTHEME) override {
        --live;
        return S_OK;
    }
    HRESULT DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) override {
        return S_OK;
    }
    int live = 0;
    int serial = 0;
};

using BandLeakTest = BandTest;

// Every tick repaints into a memory DC through WM_PRINTCLIENT (the paint code of WM_PAINT);
// every 50th goes through the window's own WM_PAINT and erase, which cost Wine far more.
void Cycle(CTickvaneDlg& dlg, HDC hdc, int ticks, int rebuilds) {
    for (int i = 0; i < ticks; ++i) {
        g_now.days += 1.0 / 86400.0;
        dlg.SendMessageA(WM_TIMER, CLOCK_TIMER_ID);
        if (i % 50 == 0) {
            dlg.UpdateWindow();
        } else {
            dlg.SendMessageA(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
        }
    }
    for (int i = 0; i < rebuilds; ++i) {
        dlg.SendMessageA(WM_THEMECHANGED);
        dlg.SendMessageA(WM_WININICHANGE);
        ClockSettings settings = dlg.Settings();
        settings.Format = "%H:%M:%S";
        settings.TrackWorkingTime = false;
        settings.BoldText = !settings.BoldText;
        dlg.ApplySettings(settings);
        dlg.UpdateWindow();
    }
}

TEST_F(BandLeakTest, CountsReturnToTheBaseline) {
    for (const bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        CountingThemeApi theme;
        auto dlg = MakeBand();
        if (themed)
            dlg->SetThemeApi(theme);
        dlg->SetFormat("%H:%M:%S");
        CreateBand(*dlg);
        winhandle::UniqueHdc dc(::CreateCompatibleDC(nullptr));
        winhandle::UniqueHBitmap bitmap(::CreateBitmap(200, 40, 1, 32, nullptr));
        int gdi = 0;
        int windows = 0;
        {
            const winhandle::SelectedObject selected(dc.get(), bitmap.get());
            // Warm up the DC cache and the font machinery first.
            Cycle(*dlg, dc.get(), 100, 4);
            gdi = uitest::CountGdiObjects();
            windows = uitest::CountThreadWindows();
            ASSERT_GT(gdi, 0);

            // Themed, each paint also asks the shell for the taskbar's position: a
            // cross-process call under Wine, so that mode runs shorter.
            Cycle(*dlg, dc.get(), themed ? 1000 : 100000, themed ? 500 : 10000);
        }

        EXPECT_EQ(gdi, uitest::CountGdiObjects());
        EXPECT_EQ(windows, uitest::CountThreadWindows());
        EXPECT_TRUE(::KillTimer(dlg->GetSafeHwnd(), CLOCK_TIMER_ID)) << "the one timer";
        dlg->DestroyWindow();
        EXPECT_EQ(0, theme.live);
        dlg.reset();
    }
}

}  // namespace
}  // namespace bandtest
