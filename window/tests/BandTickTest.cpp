// The band window's tick: forced repaints, change detection, line breaks, settings, focus.

#include <gtest/gtest.h>

#include <string>

#include "BandTestSupport.h"
#include "clock/ClockText.h"
#include "resources/resource.h"
#include "settings/ClockSettings.h"

namespace bandtest {
namespace {

using BandTickTest = BandTest;

// Initialisation leaves ten forced ticks, which repaint even though the text stays the same. Tick
// 3 leaves 7 and tick 10 leaves 0; ticks 11 and 12 find the same date and paint nothing, and tick
// 13 repaints because the date moved.
TEST_F(BandTickTest, FirstTenTicksRepaintThenOnlyChanges) {
    auto dlg = MakeBand();
    dlg->SetFormat("%Y-%m-%d");
    CreateBand(*dlg);
    EXPECT_TRUE(HasUpdate(*dlg)) << "initialisation formats and invalidates";

    for (int tick = 1; tick <= 13; ++tick) {
        SCOPED_TRACE(tick);
        // Clears the update region, so that the check below speaks of this tick alone.
        Validate(*dlg);
        if (tick == 13)
            g_now.days += 1.0;  // the date changes
        // Any timer id is a tick.
        const WPARAM id = tick % 2 ? CLOCK_TIMER_ID : 1234;
        dlg->SendMessageA(WM_TIMER, id);
        EXPECT_EQ(tick <= 10 || tick == 13, HasUpdate(*dlg));
        EXPECT_EQ(tick < 10 ? 10 - tick : 0, dlg->ForcedTicksLeft());
    }
}

TEST_F(BandTickTest, LetterCaseAloneIsAChange) {
    auto dlg = MakeBand();
    dlg->SetFormat("abc");
    CreateBand(*dlg);
    for (int tick = 0; tick < 10; ++tick)  // past the ticks that always repaint
        dlg->SendMessageA(WM_TIMER, CLOCK_TIMER_ID);
    Validate(*dlg);
    // The base line: with the forced ticks used up, unchanged text must cause no repaint, or the
    // check after the new format would prove nothing.
    dlg->SendMessageA(WM_TIMER, CLOCK_TIMER_ID);
    EXPECT_FALSE(HasUpdate(*dlg));
    dlg->SetFormat("aBc");
    dlg->SendMessageA(WM_TIMER, CLOCK_TIMER_ID);
    EXPECT_TRUE(HasUpdate(*dlg));
    EXPECT_EQ("aBc", dlg->Text());
    // The new text is the one the next tick compares with.
    Validate(*dlg);
    dlg->SendMessageA(WM_TIMER, CLOCK_TIMER_ID);
    EXPECT_FALSE(HasUpdate(*dlg));
}

// A format and its outcome, in which Y and M stand for the formatted year and month.
struct LineCase {
    const char* format;
    bool multiLine;
    const char* expected;
};

TEST_F(BandTickTest, LineBreakMarksBecomeLineFeeds) {
    // Formatted from the same fixed time the band reads, so no date is written into the cases.
    const std::string year = FormatClockText(g_now, "%Y");
    const std::string month = FormatClockText(g_now, "%m");
    const LineCase cases[] = {
        {"%Y\\n%m", true, "Y\nM"},
        {"%Y\\n%m\\n%Y", true, "Y\nM\nY"},
        {"%Y %m", false, "Y M"},
    };
    auto dlg = MakeBand();
    CreateBand(*dlg);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.format);
        dlg->SetFormat(c.format);
        // The flag follows SetFormat at once, before the text is formatted again.
        EXPECT_EQ(c.multiLine, dlg->IsMultiLine());
        dlg->UpdateClockText(false);
        std::string expected;
        // Builds the real text from the pattern: "Y\nM" becomes the year, a line feed and the
        // month, with other characters copied as they are.
        for (const char* p = c.expected; *p; ++p)
            expected += *p == 'Y' ? year : *p == 'M' ? month : std::string(1, *p);
        EXPECT_EQ(expected, dlg->Text());
    }
}

// The line break mark is stored as a backslash and an n and must come back that way. Construction
// alone reads the settings but starts no working period and creates no window.
TEST_F(BandTickTest, ConstructorLoadsTheStoredSettings) {
    {
        ClockSettings stored;
        stored.Format = "%H\\n%M";
        stored.Alignment = 2;
        SaveSettings(stored);
    }
    auto dlg = MakeBand();
    EXPECT_EQ("%H\\n%M", dlg->GetFormat());
    EXPECT_TRUE(dlg->IsMultiLine());
    EXPECT_EQ(2, dlg->Settings().Alignment);
    EXPECT_EQ(TimeStatus::Invalid, dlg->WorkStart().status);
    EXPECT_EQ(nullptr, dlg->GetSafeHwnd());
}

// A missing value, or one that is not a DWORD, gives -99999, which no case expects. Negative
// settings survive the unsigned type: -300 is held as 0xFFFFFED4, and the cast turns it back.
int ReadStoredInt(const char* name) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueA(HKEY_CURRENT_USER, SETTINGS_KEY_PATH + 1, name, RRF_RT_REG_DWORD, nullptr,
                       &value, &size) != ERROR_SUCCESS)
        return -99999;
    return static_cast<int>(value);
}

// Returns a marker that no format equals when the value is missing, is not a string or does not
// fit the 512 bytes.
std::string ReadStoredString(const char* name) {
    char value[512] = {};
    DWORD size = sizeof(value);
    if (::RegGetValueA(HKEY_CURRENT_USER, SETTINGS_KEY_PATH + 1, name, RRF_RT_REG_SZ, nullptr,
                       value, &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

struct ApplyCase {
    const char* format;
    int alignment;
    bool track;
    int seconds;
    bool shadow;
};

// The last case goes beyond the usual ranges: alignment 5 and -300 seconds must be kept and saved
// as given. Its limit opens no popup, since the fixture's input clock reports a user who has long
// been idle.
const ApplyCase kApplyCases[] = {
    {"%H:%M", 0, true, 1800, true},
    {"%d\\n%m", 2, false, 0, false},
    {"x", 1, true, 60, true},
    {"y", 5, true, -300, false},
};

TEST_F(BandTickTest, ApplySettingsStoresSavesAndRepaints) {
    auto dlg = MakeBand();
    CreateBand(*dlg);
    for (const ApplyCase& c : kApplyCases) {
        SCOPED_TRACE(c.format);
        Validate(*dlg);
        // Emptied in each turn, so the values read back below can only have been written by this
        // ApplySettings.
        DeleteSettingsKey();
        ClockSettings settings;
        settings.Format = c.format;
        settings.Alignment = c.alignment;
        settings.TrackWorkingTime = c.track;
        settings.WorkingSecondsThreshold = c.seconds;
        // Bold stays as the band has it, which leaves the font out of this test.
        settings.BoldText = dlg->Settings().BoldText;
        settings.ShadowText = c.shadow;
        // Not the options dialog's to change: these two are not taken.
        settings.IdleSecondsThreshold = 7;
        settings.ClearWorkingTimeAfterWarning = false;
        dlg->ApplySettings(settings);
        EXPECT_EQ(c.format, dlg->GetFormat());
        EXPECT_EQ(IsMultiLineFormat(c.format), dlg->IsMultiLine());
        EXPECT_EQ(c.alignment, dlg->Settings().Alignment);
        EXPECT_EQ(c.track, dlg->Settings().TrackWorkingTime);
        EXPECT_EQ(c.seconds, dlg->Settings().WorkingSecondsThreshold);
        EXPECT_EQ(c.shadow, dlg->Settings().ShadowText);
        EXPECT_TRUE(HasUpdate(*dlg));
        EXPECT_EQ(c.format, ReadStoredString("Format"));
        EXPECT_EQ(c.alignment, ReadStoredInt("Alignment"));
        EXPECT_EQ(c.seconds, ReadStoredInt("WorkingSecondsThreshold"));
        // The band's own value, although 7 was passed in; the flag below likewise stays true
        // although false was given.
        EXPECT_EQ(30, dlg->Settings().IdleSecondsThreshold);
        EXPECT_TRUE(dlg->Settings().ClearWorkingTimeAfterWarning);
    }
}

// The options dialog's values, everything else as the band window has it.
void ApplyBoldAndShadow(CTickvaneDlg& dlg, bool bold, bool shadow) {
    // Starts from a copy of the band's settings, so that only the three fields set here can
    // differ.
    ClockSettings settings = dlg.Settings();
    settings.Format = "%H";
    settings.BoldText = bold;
    settings.ShadowText = shadow;
    dlg.ApplySettings(settings);
}

// Format and shadow change first while bold stays, and the font handle must remain the same. Then
// bold is switched there and back, and each switch must bring a new font.
TEST_F(BandTickTest, ApplySettingsRebuildsTheFontOnlyWhenBoldChanges) {
    auto dlg = MakeBand();
    CreateBand(*dlg);
    const bool bold = dlg->Settings().BoldText;
    const HFONT before = dlg->Font();

    ApplyBoldAndShadow(*dlg, bold, true);
    EXPECT_EQ(before, dlg->Font());

    // Both directions are covered whatever the default is, and the band ends with the setting it
    // began with.
    for (const bool next : {!bold, bold}) {
        SCOPED_TRACE(next);
        const HFONT old = dlg->Font();
        ApplyBoldAndShadow(*dlg, next, true);
        ASSERT_TRUE(dlg->Font());
        const HFONT now = dlg->Font();
        EXPECT_NE(old, now);
        // GetObjectType answers 0 for a handle that no longer names a GDI object.
        EXPECT_EQ(0u, ::GetObjectType(old)) << "the old font is deleted";
        LOGFONTA lf = {};
        ASSERT_TRUE(::GetObjectA(now, sizeof(lf), &lf));
        EXPECT_EQ(next ? FW_BOLD : FW_NORMAL, lf.lfWeight);
        EXPECT_EQ(::GetSysColor(COLOR_MENUTEXT), dlg->TextColor());
        EXPECT_EQ(next ? 1 : 0, ReadStoredInt("BoldText"));
    }
}

TEST_F(BandTickTest, FocusAndDoubleClickReachTheBandObject) {
    // Declared before the band, so it is still there when the band is destroyed.
    RecordingBand band;
    auto dlg = MakeBand(&band);
    CreateBand(*dlg);
    dlg->SendMessageA(WM_SETFOCUS);
    dlg->SendMessageA(WM_KILLFOCUS);
    dlg->SendMessageA(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ("focus;unfocus;datetime;", band.log);
}

// The band object is optional: with a null pointer the same three messages must be handled without
// calling it.
TEST_F(BandTickTest, WithoutBandObjectOnlyDefaultProcessing) {
    auto dlg = MakeBand(nullptr);
    CreateBand(*dlg);
    dlg->SendMessageA(WM_SETFOCUS);
    dlg->SendMessageA(WM_KILLFOCUS);
    dlg->SendMessageA(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
}

TEST_F(BandTickTest, SizeAndMoveInvalidate) {
    auto dlg = MakeBand();
    CreateBand(*dlg);
    for (const UINT message : {WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGING}) {
        SCOPED_TRACE(message);
        Validate(*dlg);
        WINDOWPOS pos = {};
        pos.hwnd = dlg->GetSafeHwnd();
        // The flags ask for no change, so it is the band's handler, not an actual move or resize,
        // that has to invalidate.
        pos.flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
        // WM_WINDOWPOSCHANGING carries a pointer to a structure that must be valid, while the
        // other two carry a packed pair of numbers, here the size the band already has.
        const LPARAM lParam =
            message == WM_WINDOWPOSCHANGING ? reinterpret_cast<LPARAM>(&pos) : MAKELPARAM(200, 40);
        dlg->SendMessageA(message, 0, lParam);
        EXPECT_TRUE(HasUpdate(*dlg));
    }
}

TEST_F(BandTickTest, DestroyReleasesThemeFontAndTimer) {
    auto dlg = MakeBand();
    CreateBand(*dlg);
    ASSERT_TRUE(dlg->Font());
    // The handler alone, on a window that still exists.
    dlg->SendMessageA(WM_DESTROY);
    EXPECT_FALSE(dlg->Font());
    EXPECT_FALSE(dlg->Theme());
    EXPECT_FALSE(::KillTimer(dlg->GetSafeHwnd(), CLOCK_TIMER_ID)) << "already killed";
    // Sends WM_DESTROY a second time, so the handler has to cope with theme, font and timer being
    // gone already.
    dlg->DestroyWindow();
}

TEST_F(BandTickTest, TemplateMakesAHiddenTransparentChild) {
    auto dlg = MakeBand();
    // Called directly, because CreateBand would resize and show the window and so hide what the
    // template itself gives.
    ASSERT_TRUE(dlg->Create(IDD_TICKVANE_DIALOG, &parent));
    const DWORD style = dlg->GetStyle();
    // Visible, popup and caption are in the mask but not in the expected value, so they must be
    // off. Styles outside the mask are not checked.
    EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS),
              style & (WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | WS_POPUP | WS_CAPTION));
    EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_EQ(parent.GetSafeHwnd(), dlg->GetParent());
    // The template's size in dialog units. They are converted with the dialog's own font, so the
    // test holds whatever that font measures in pixels.
    RECT units = {0, 0, 81, 13};
    ::MapDialogRect(dlg->GetSafeHwnd(), &units);
    RECT rc = {};
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(units.right, rc.right - rc.left);
    EXPECT_EQ(units.bottom, rc.bottom - rc.top);
}

TEST_F(BandTickTest, TimerRunsOnceInitialised) {
    auto dlg = MakeBand();
    CreateBand(*dlg);
    // KillTimer succeeds only for a timer that exists, which proves that creation started it.
    EXPECT_TRUE(::KillTimer(dlg->GetSafeHwnd(), CLOCK_TIMER_ID));
}

TEST_F(BandTickTest, DestructorSavesUnchangedSettings) {
    {
        auto dlg = MakeBand();
        CreateBand(*dlg);
        dlg->DestroyWindow();
        // Deleted after the window is gone but before the object is, so the values found below
        // were written by the destructor, even though no setting had changed.
        DeleteSettingsKey();
    }
    const ClockSettings defaults;
    EXPECT_EQ(defaults.Format, ReadStoredString("Format"));
    EXPECT_EQ(defaults.WorkingSecondsThreshold, ReadStoredInt("WorkingSecondsThreshold"));
}

}  // namespace
}  // namespace bandtest
