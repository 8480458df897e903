#pragma once
// A band window under a parent of the test's own, with the clock, input and settings key
// under the test's control, and its pixels rendered through WM_PRINTCLIENT.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "../../uiframework/tests/UiTestSupport.h"
#include "reminder/InputClock.h"
#include "testsupport/SettingsKey.h"
#include "window/BandCallbacks.h"
#include "window/TickvaneDlg.h"

namespace bandtest {

// The time every band of the tests reads.
extern DateTime g_now;
DateTime FakeNow();

using testsupport::DeleteSettingsKey;

class RecordingBand : public CBandCallbacks {
public:
    void OnFocusChange(BOOL fSetFocus) override { log += fSetFocus ? "focus;" : "unfocus;"; }
    bool ShowDateTimeProperties() override {
        log += "datetime;";
        return true;
    }
    std::string log;
};

// Idle for ever: the working-time check never opens its popup.
class IdleInputClock : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = 0;
        return true;
    }
    DWORD GetTickCount() override { return 0x10000000; }
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> data;  // top-down rows
    COLORREF at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

// The bounding box of the pixels of exactly this colour; empty when there is none.
RECT BoundsOf(const Pixels& pixels, COLORREF color);
bool IsEmpty(const RECT& rect);

class BandTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Constructs (loading the settings) with the test's seams; creates nothing.
    std::unique_ptr<CTickvaneDlg> MakeBand(CBandCallbacks* band = nullptr);
    // Creates the window from template 104, sized and shown.
    void CreateBand(CTickvaneDlg& dlg, int width = 200, int height = 40);
    // Paints through WM_PRINTCLIENT into a 32-bit bitmap the size of the window.
    Pixels Render(CTickvaneDlg& dlg);
    static bool HasUpdate(const CTickvaneDlg& dlg);
    static void Validate(const CTickvaneDlg& dlg);

    uitest::TestWindow parentWindow{RECT{0, 0, 600, 120}};
    CWnd parent;
    IdleInputClock idleClock;
};

}  // namespace bandtest
