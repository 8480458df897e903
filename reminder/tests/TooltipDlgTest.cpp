// The reminder popup, run modally for real and driven from a thread timer.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reminder/TooltipDlg.h"
#include "reminder/tests/HostWindow.h"
#include "reminder/tests/PopupDriver.h"
#include "resources/resource.h"

namespace {

using remindertest::CHostWindow;
using remindertest::CPopupDriver;
using remindertest::PrimaryWorkArea;
using remindertest::ReadStoredInt;
using remindertest::StoreInt;

constexpr char MESSAGE[] = "First line\r\nsecond line";

// Closes the popup with a key release.
CPopupDriver::Step KeyUp() {
    // Returns false while no popup is visible, so the driver tries again on its next tick. The
    // release is posted, not sent, so the popup handles it after the step has returned.
    return [](HWND popup) {
        if (!popup)
            return false;
        ::PostMessageA(popup, WM_KEYUP, 'A', 0xC0000001);
        return true;
    };
}

// Runs a popup under the host's child window with the steps, the last of which closes it;
// the popups the driver saw. A popup that does not close times out and fails the test.
std::vector<remindertest::SeenPopup> RunPopup(CHostWindow& host,
                                              std::vector<CPopupDriver::Step> steps,
                                              bool* pTimedOut = nullptr) {
    // Must exist before ShowModal, which blocks until a step run by this driver's timer closes the
    // popup.
    CPopupDriver driver(std::move(steps));
    CTooltipDlg popup(host.ChildWnd());
    popup.ShowModal("Tickvane", MESSAGE);
    // Fails when the popup closed before the steps were through, for instance by itself.
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.TimedOut());
    if (pTimedOut)
        *pTimedOut = driver.TimedOut();
    return driver.Seen();
}

// Where the framework puts a popup of this size over the host: centred on it, pulled inside
// the work area.
POINT CentredOverHost(const CHostWindow& host, const RECT& popup) {
    RECT owner = {};
    ::GetWindowRect(host.TopLevel(), &owner);
    const RECT work = PrimaryWorkArea();
    const int width = popup.right - popup.left;
    const int height = popup.bottom - popup.top;
    int x = (owner.left + owner.right) / 2 - width / 2;
    // With a work area ending at 1040 the 40-pixel strip spans 1000 to 1040. A popup 100 high
    // would start at 1020 - 50 = 970 and end at 1070, so the check below pulls it up to 940.
    int y = (owner.top + owner.bottom) / 2 - height / 2;
    if (x + width > work.right)
        x = work.right - width;
    if (y + height > work.bottom)
        y = work.bottom - height;
    // Left and top are checked last, so they win for a popup larger than the work area.
    if (x < work.left)
        x = work.left;
    if (y < work.top)
        y = work.top;
    return POINT{x, y};
}

// The settings key is deleted before and after each test, so a position stored by one popup cannot
// decide where another test's popup opens. Within one test the key persists from popup to popup.
class TooltipDlgTest : public ::testing::Test {
protected:
    void SetUp() override { remindertest::DeleteSettingsKey(); }
    void TearDown() override { remindertest::DeleteSettingsKey(); }

    CHostWindow host;
};

// Checks the raw dialog template first and then the styles of the live text control, since the
// second can only be read while a popup is open.
TEST_F(TooltipDlgTest, TemplateIsASmallCaptionedToolWindowWithOneCentredText) {
    const HRSRC info = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_TOOLTIP), MAKEINTRESOURCEA(5));
    ASSERT_NE(nullptr, info);
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, info)));
    ASSERT_NE(nullptr, bytes);
    WORD words[2];
    DWORD exStyle, style;
    WORD items;
    short box[4];
    // The fields are copied by their offsets in an extended dialog template, which the Windows
    // headers describe but do not declare as a struct. The four bytes from offset 4 are skipped.
    std::memcpy(words, bytes, 4);
    std::memcpy(&exStyle, bytes + 8, 4);
    std::memcpy(&style, bytes + 12, 4);
    std::memcpy(&items, bytes + 16, 2);
    std::memcpy(box, bytes + 18, 8);
    EXPECT_EQ(1, words[0]);
    EXPECT_EQ(0xFFFF, words[1]);
    EXPECT_EQ(0x80u, exStyle);
    EXPECT_EQ(0x80C800C8u, style);
    EXPECT_EQ(1, items);
    // Position and size are in dialog units, not pixels, so they hold whatever the font or screen
    // scaling.
    EXPECT_EQ(0, box[0]);
    EXPECT_EQ(0, box[1]);
    EXPECT_EQ(202, box[2]);
    EXPECT_EQ(33, box[3]);

    LONG textStyle = 0;
    LONG textExStyle = 0;
    // The step writes into locals of the test by reference, which is sound because RunPopup
    // returns only after the popup has closed. KeyUp follows as a step of its own to close it.
    RunPopup(host, {[&](HWND popup) {
                        if (!popup)
                            return false;
                        const HWND text = ::GetDlgItem(popup, IDC_TOOLTIP_TEXT);
                        textStyle = ::GetWindowLongA(text, GWL_STYLE);
                        textExStyle = ::GetWindowLongA(text, GWL_EXSTYLE);
                        return true;
                    },
                    KeyUp()});
    EXPECT_EQ(0x50020101, textStyle);
    // Just this bit is compared, so other extended styles on the control do not matter.
    EXPECT_EQ(WS_EX_TRANSPARENT, textExStyle & WS_EX_TRANSPARENT);
}

TEST_F(TooltipDlgTest, FirstShowingIsCentredOverTheOwnerWhichIsDisabledMeanwhile) {
    const auto seen = RunPopup(host, {KeyUp()});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Tickvane", seen[0].title);
    EXPECT_EQ(MESSAGE, seen[0].text);
    // The popup was given the child as its parent, yet its owner is the top-level window around
    // that child.
    EXPECT_EQ(host.TopLevel(), seen[0].owner);
    // This was recorded while the popup was open; the next check asks the live window, after the
    // modal loop has ended.
    EXPECT_FALSE(seen[0].ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(host.TopLevel()));

    const RECT& rect = seen[0].rect;
    const POINT expected = CentredOverHost(host, rect);
    EXPECT_EQ(expected.x, rect.left);
    EXPECT_EQ(expected.y, rect.top);
    const RECT work = PrimaryWorkArea();
    EXPECT_GE(rect.left, work.left);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);

    int top = 0;
    int left = 0;
    // Closing stores the position even though nobody moved the popup.
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Left", &left));
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.left, left);
}

// Marks a value that is left out of the settings altogether, unlike -32768, which is really
// written and then read as no position.
constexpr int MISSING = 0x7FFFFFFF;
// Values at or above this stand for the monitor's right or bottom edge plus (value - END).
constexpr int END = 0x40000000;

// One stored position and whether the popup should open there; if not, it is expected centred over
// the host. A monitor's right and bottom edges are exclusive, so END - 1 is the last pixel on it
// and END is already off it.
struct StoredRow {
    int top;
    int left;
    bool applied;
};

// The test display has a single monitor.
const StoredRow STORED_ROWS[] = {
    {100, 200, true},
    {0, 0, true},
    {END - 1, END - 1, true},
    {-32768, 200, false},
    {100, -32768, false},
    {-32768, -32768, false},
    {100, MISSING, false},
    {MISSING, 200, false},
    {END, END - 1, false},
    {100, END, false},
    {-1, 100, false},
    {END + 5000, END + 5000, false},
    {-32767, 10, false},
};

// On a monitor whose bottom is 1080, END - 1 becomes 1079 and END + 5000 becomes 6080, while 100
// stays 100. MISSING is larger than END and has to be excluded by name. The margin of 0x10000 lets
// values a little below END count as edge values too.
int Resolve(int value, LONG end) {
    return value != MISSING && value >= END - 0x10000 ? end + (value - END) : value;
}

class TooltipStoredPosition : public TooltipDlgTest,
                              public ::testing::WithParamInterface<StoredRow> {};

TEST_P(TooltipStoredPosition, IsAppliedOnlyWhenBothAreSetAndThePointIsOnAMonitor) {
    const StoredRow& given = GetParam();
    // The edges come from the full monitor, not the work area, because the popup accepts any point
    // on a monitor, including one under the taskbar.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    const StoredRow row = {Resolve(given.top, mi.rcMonitor.bottom),
                           Resolve(given.left, mi.rcMonitor.right), given.applied};
    // A value that is not written makes the popup's read fall back to its default,
    // TOOLTIP_NO_POSITION.
    if (row.top != MISSING)
        StoreInt("TooltipDlg", "Top", row.top);
    if (row.left != MISSING)
        StoreInt("TooltipDlg", "Left", row.left);

    const auto seen = RunPopup(host, {KeyUp()});
    ASSERT_EQ(1u, seen.size());
    const RECT& rect = seen[0].rect;
    if (row.applied) {
        EXPECT_EQ(row.left, rect.left);
        EXPECT_EQ(row.top, rect.top);
    } else {
        const POINT centred = CentredOverHost(host, rect);
        EXPECT_EQ(centred.x, rect.left);
        EXPECT_EQ(centred.y, rect.top);
    }
    // Closing overwrites both values with the place really shown, so a rejected or half-missing
    // position is replaced by a usable one.
    int top = 0;
    int left = 0;
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Left", &left));
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.left, left);
}

// Spells a value with letters and digits only, since a test name may not hold a minus sign: -32768
// gives Minus32768, END - 1 gives EndMinus1 and END gives EndPlus0. MISSING is tested first
// because it would also pass the END check.
std::string ValueName(int value) {
    if (value == MISSING)
        return "Missing";
    if (value >= END - 0x10000) {
        const int offset = value - END;
        return offset < 0 ? "EndMinus" + std::to_string(-offset)
                          : "EndPlus" + std::to_string(offset);
    }
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

INSTANTIATE_TEST_SUITE_P(Rows, TooltipStoredPosition, ::testing::ValuesIn(STORED_ROWS),
                         [](const ::testing::TestParamInfo<StoredRow>& info) {
                             // Both values go into the name to keep it unique, as many rows share
                             // one of them.
                             return "Top" + ValueName(info.param.top) + "Left" +
                                    ValueName(info.param.left);
                         });

// The functions from here to Focus fill CloseRow::target. They are called inside the step, because
// the window handles do not exist when the table is built.
HWND Popup(HWND popup) { return popup; }
HWND Text(HWND popup) { return ::GetDlgItem(popup, IDC_TOOLTIP_TEXT); }
// Where the system sends a key.
HWND Focus(HWND) { return ::GetFocus(); }

// One way to close the popup: a message and the window it is posted to.
struct CloseRow {
    const char* name;
    HWND (*target)(HWND popup);
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The button and key releases reach handlers of CTooltipDlg, and the two text rows get there
// through the control's click notifications. Enter, Escape and the close box have no handler in
// that class and rely on ordinary dialog behaviour.
const CloseRow CLOSE_ROWS[] = {
    {"LeftButtonUp", &Popup, WM_LBUTTONUP, 0, MAKELPARAM(2, 2)},
    {"MiddleButtonUp", &Popup, WM_MBUTTONUP, 0, MAKELPARAM(2, 2)},
    {"RightButtonUp", &Popup, WM_RBUTTONUP, 0, MAKELPARAM(2, 2)},
    {"ClickOnText", &Text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
    {"DoubleClickOnText", &Text, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)},
    {"KeyUp", &Focus, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001)},
    {"Enter", &Focus, WM_KEYDOWN, VK_RETURN, 1},
    {"Escape", &Focus, WM_KEYDOWN, VK_ESCAPE, 1},
    {"CloseBox", &Popup, WM_SYSCOMMAND, SC_CLOSE, 0},
};

class TooltipClose : public TooltipDlgTest, public ::testing::WithParamInterface<CloseRow> {};

// The popup is moved before it is closed, so the stored values show that the position is read at
// closing and not at opening.
TEST_P(TooltipClose, EndsThePopupAndStoresWhereItWas) {
    const CloseRow& row = GetParam();
    const int x = 321;
    const int y = 123;
    // There is no KeyUp step after this one: if the row's message does not close the popup, it
    // stays open until the driver's deadline and the test fails.
    RunPopup(host, {[&](HWND popup) {
                        if (!popup)
                            return false;
                        ::SetWindowPos(popup, nullptr, x, y, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        const HWND target = row.target(popup);
                        // A message posted to a null window would go to the thread's queue and
                        // never reach the popup.
                        EXPECT_NE(nullptr, target);
                        ::PostMessageA(target, row.message, row.wParam, row.lParam);
                        return true;
                    },
                    });
    int top = 0;
    int left = 0;
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Left", &left));
    EXPECT_EQ(y, top);
    EXPECT_EQ(x, left);
    EXPECT_TRUE(::IsWindowEnabled(host.TopLevel()));
}

INSTANTIATE_TEST_SUITE_P(Rows, TooltipClose, ::testing::ValuesIn(CLOSE_ROWS),
                         [](const ::testing::TestParamInfo<CloseRow>& info) {
                             return std::string(info.param.name);
                         });

// Posts button releases on the caption and looks one step later whether the popup is still there.
TEST_F(TooltipDlgTest, DraggingByTheCaptionDoesNotCloseIt) {
    bool stillOpen = false;
    RunPopup(host, {[](HWND popup) {
                        if (!popup)
                            return false;
                        ::SetWindowPos(popup, nullptr, 400, 300, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        RECT rect = {};
                        ::GetWindowRect(popup, &rect);
                        // A hit test takes screen coordinates: with the popup moved to 400, 300
                        // this is the point 420, 305.
                        const LPARAM onCaption = MAKELPARAM(rect.left + 20, rect.top + 5);
                        // Makes sure the point lies on the caption, without which the releases
                        // below would prove nothing.
                        EXPECT_EQ(HTCAPTION, ::SendMessageA(popup, WM_NCHITTEST, 0, onCaption));
                        ::PostMessageA(popup, WM_NCLBUTTONUP, HTCAPTION, onCaption);
                        ::PostMessageA(popup, WM_NCMBUTTONUP, HTCAPTION, onCaption);
                        return true;
                    },
                    [&](HWND popup) {
                        // Everything posted before has been handled by now.
                        stillOpen = popup != nullptr;
                        // Done at once even without a popup, so that stillOpen records the answer
                        // instead of the step waiting for one to appear.
                        return true;
                    },
                    KeyUp()});
    EXPECT_TRUE(stillOpen);
    int top = 0;
    int left = 0;
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Top", &top));
    ASSERT_TRUE(ReadStoredInt("TooltipDlg", "Left", &left));
    EXPECT_EQ(300, top);
    EXPECT_EQ(400, left);
}

TEST_F(TooltipDlgTest, KeepsTheKeyboardFocusWhenActivatedAgain) {
    // A second top-level window on the same thread, so that activation can leave the popup and
    // come back. Its class is not the dialog class, so the driver does not take it for a popup.
    const HWND other = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 10, 10,
                                         100, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    HWND focusAfter = nullptr;
    RunPopup(host, {[&](HWND popup) {
                        if (!popup)
                            return false;
                        ::SetActiveWindow(other);
                        ::SetActiveWindow(popup);
                        // The release goes to whichever window has the focus now. It closes the
                        // popup only if that is the popup itself; with the focus on the text the
                        // key would be swallowed and the driver would time out.
                        focusAfter = ::GetFocus();
                        ::PostMessageA(focusAfter, WM_KEYUP, 'A', 0xC0000001);
                        return true;
                    }});
    ::DestroyWindow(other);
    EXPECT_NE(nullptr, focusAfter);
}

// Two separate dialog objects run one after the other, so the position can pass between them only
// through the settings.
TEST_F(TooltipDlgTest, ReopensWhereTheLastOneClosed) {
    RunPopup(host, {[](HWND popup) {
                        if (!popup)
                            return false;
                        ::SetWindowPos(popup, nullptr, 50, 60, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        return true;
                    },
                    KeyUp()});
    // Seen holds the place at first sight, so these are the coordinates the second popup opened
    // at.
    const auto seen = RunPopup(host, {KeyUp()});
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(50, seen[0].rect.left);
    EXPECT_EQ(60, seen[0].rect.top);
}

}  // namespace
