// The options dialog, opened through the band's context menu on a sited band and driven with
// the messages a user's actions send; results read back from the band window and the registry.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "clock/ClockText.h"
#include "dialogs/FieldHelpText.h"
#include "band/tests/BandTestHost.h"
#include "dialogs/tests/ModalDriver.h"
#include "resources/resource.h"
#include "window/TickvaneDlg.h"

namespace dialogs_tests {
namespace {

// In the C++ source the doubled backslash makes two characters, a backslash and an n, and not a
// line feed.
constexpr char DEFAULT_FORMAT[] = "%a %#m/%#d\\n%#I:%M %p";
constexpr char CAPTION[] = "Tickvane Options";
constexpr char TOO_LONG_MESSAGE[] = "Please enter no more than 100 characters.";
constexpr char INTEGER_MESSAGE[] = "Please enter an integer.";
// The upper limit is the largest number of whole minutes whose seconds fit a signed 32-bit
// integer: 35791394 * 60 = 2147483640, while one minute more gives 2147483700, above 2147483647.
constexpr char RANGE_MESSAGE[] = "Please enter a number of minutes from 1 to 35791394.";

// Each test gets its own host, and with it an empty settings key. The fixture does not site the
// band by itself, because some tests have to write stored settings before SiteBand makes the band
// load them.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SiteBand() { ASSERT_EQ(S_OK, m_host.Site()); }

    // Opens the dialog through the menu's options command and runs script on it.
    void RunDialog(const ModalDriver::Script& script) {
        // Starts as a failure, so a run in which the menu command was never invoked fails the
        // check below.
        HRESULT hr = E_FAIL;
        // Offset 0 is the options command. Invoke does not return until the dialog's modal loop
        // ends, so the script works on the dialog while this call is still on the stack.
        m_driver.Run(CAPTION, [&] { hr = m_host.Invoke(0); }, script);
        EXPECT_EQ(S_OK, hr);
    }

    // Gives the texts shown since the last call. Tests that provoke a second message rely on the
    // first having been taken, as they compare with a list of exactly one.
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxSeen& box : m_driver.TakeMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Needs a sited band: before SiteBand and after Close there is no band window to ask.
    const ClockSettings& BandSettings() { return m_host.BandWindow()->Settings(); }

    CBandTestHost m_host;
    ModalDriver m_driver;
};

std::pair<DWORD, DWORD> Selection(HWND hwndEdit) {
    DWORD start = 0, end = 0;
    // The end is the position after the last selected character, so 101 characters selected as a
    // whole give {0, 101}.
    SendMessageA(hwndEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::string ComboItem(HWND hwndDlg, int index) {
    // CB_GETLBTEXT takes no buffer size, so the buffer must be larger than the longest item;
    // "Center" needs 7 of the 32 bytes.
    char text[32] = {};
    SendDlgItemMessageA(hwndDlg, IDC_ALIGNMENT, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text));
    return text;
}

DWORD StoredDword(const char* name) {
    // No test expects this value, so a missing entry also fails the caller's own comparison.
    DWORD value = 0xDEADBEEF;
    EXPECT_TRUE(ReadSettingsDword(name, value)) << name << " is not stored";
    return value;
}

std::string StoredString(const char* name) {
    std::string value;
    EXPECT_TRUE(ReadSettingsString(name, value)) << name << " is not stored";
    return value;
}

// With an empty settings key the dialog must show the built-in defaults: centred, bold, shadowed,
// tracking on with 30 minutes. Whether the taskbar window is enabled is sampled inside the run,
// since a modal dialog disables its owner only while it is open.
TEST_F(OptionsDialogTest, ShowsTheDefaultsWithApplyDisabled) {
    SiteBand();
    bool bTaskbarEnabledDuringRun = true;
    RunDialog([&](HWND dlg) {
        // The dialog gets the site window as its parent, but a child window cannot own another
        // window, so Windows takes its top-level ancestor, the taskbar window.
        EXPECT_EQ(m_host.Taskbar(), GetWindow(dlg, GW_OWNER));
        bTaskbarEnabledDuringRun = IsWindowEnabled(m_host.Taskbar()) != FALSE;

        EXPECT_EQ(DEFAULT_FORMAT, GetItemText(dlg, IDC_FORMAT));
        EXPECT_EQ(100, SendDlgItemMessageA(dlg, IDC_FORMAT, EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(GetDlgItem(dlg, IDC_FORMAT), GetFocus());

        EXPECT_EQ(3, SendDlgItemMessageA(dlg, IDC_ALIGNMENT, CB_GETCOUNT, 0, 0));
        EXPECT_EQ("Left", ComboItem(dlg, 0));
        EXPECT_EQ("Center", ComboItem(dlg, 1));
        EXPECT_EQ("Right", ComboItem(dlg, 2));
        EXPECT_EQ(1, SendDlgItemMessageA(dlg, IDC_ALIGNMENT, CB_GETCURSEL, 0, 0));

        EXPECT_EQ(BST_CHECKED, Checked(dlg, IDC_BOLD_TEXT));
        EXPECT_EQ(BST_CHECKED, Checked(dlg, IDC_SHADOW_TEXT));
        EXPECT_EQ(BST_CHECKED, Checked(dlg, IDC_TRACK_WORKING_TIME));
        EXPECT_EQ("30", GetItemText(dlg, IDC_MAX_MINUTES));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES_SPIN));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES_LABEL));

        EXPECT_EQ(FIELD_HELP_TEXT, GetItemText(dlg, IDC_FIELD_HELP));
        EXPECT_FALSE(Enabled(dlg, IDC_APPLY));

        Click(dlg, IDCANCEL);
    });
    EXPECT_FALSE(bTaskbarEnabledDuringRun);
    EXPECT_TRUE(IsWindowEnabled(m_host.Taskbar()));
    EXPECT_TRUE(MessageTexts().empty());
    // Cancel applied nothing, so nothing has been saved yet.
    std::string format;
    EXPECT_FALSE(ReadSettingsString("Format", format));
}

// How the user leaves the dialog after a change.
enum class Closing { Apply, Ok, Cancel };

// One user action and its effect on the settings. The expectation changes a full ClockSettings,
// because the test compares all the settings and so also notices a change that spills over into
// another one.
struct ChangeCase {
    const char* name;
    std::function<void(HWND)> change;
    // The stored and band-window settings once the change is applied.
    std::function<void(ClockSettings&)> expect;
};

// The rows start from the defaults, where the check boxes are checked, so one click turns a box
// off. Minutes are typed and seconds expected: 45 * 60 = 2700 and 500 * 60 = 30000. The 500 lies
// above the up-down's limit of 120, which does not bind typed text.
const ChangeCase CHANGE_CASES[] = {
    {"Format", [](HWND dlg) { SetItemText(dlg, IDC_FORMAT, "%H:%M:%S"); },
     [](ClockSettings& s) { s.Format = "%H:%M:%S"; }},
    {"AlignmentRight", [](HWND dlg) { SelectCombo(dlg, IDC_ALIGNMENT, 2); },
     [](ClockSettings& s) { s.Alignment = 2; }},
    {"AlignmentLeft", [](HWND dlg) { SelectCombo(dlg, IDC_ALIGNMENT, 0); },
     [](ClockSettings& s) { s.Alignment = 0; }},
    {"BoldOff", [](HWND dlg) { Click(dlg, IDC_BOLD_TEXT); },
     [](ClockSettings& s) { s.BoldText = false; }},
    {"ShadowOff", [](HWND dlg) { Click(dlg, IDC_SHADOW_TEXT); },
     [](ClockSettings& s) { s.ShadowText = false; }},
    {"Minutes45", [](HWND dlg) { SetItemText(dlg, IDC_MAX_MINUTES, "45"); },
     [](ClockSettings& s) { s.WorkingSecondsThreshold = 2700; }},
    {"Minutes500", [](HWND dlg) { SetItemText(dlg, IDC_MAX_MINUTES, "500"); },
     [](ClockSettings& s) { s.WorkingSecondsThreshold = 30000; }},
    {"Minutes1", [](HWND dlg) { SetItemText(dlg, IDC_MAX_MINUTES, "1"); },
     [](ClockSettings& s) { s.WorkingSecondsThreshold = 60; }},
    {"Minutes1TrackingOff",
     [](HWND dlg) {
         // Tracking goes off first, so the minutes edit is already disabled when its text changes;
         // the new value must be applied all the same.
         Click(dlg, IDC_TRACK_WORKING_TIME);
         SetItemText(dlg, IDC_MAX_MINUTES, "1");
     },
     [](ClockSettings& s) {
         s.TrackWorkingTime = false;
         s.WorkingSecondsThreshold = 60;
     }},
    {"MultiLineFormat", [](HWND dlg) { SetItemText(dlg, IDC_FORMAT, "%H\\n%M"); },
     [](ClockSettings& s) { s.Format = "%H\\n%M"; }},
};

// Pairs a change with a way of closing. The row is passed by pointer, which stays valid because
// CHANGE_CASES has static storage.
class OptionsChangeTest
    : public OptionsDialogTest,
      public ::testing::WithParamInterface<std::tuple<const ChangeCase*, Closing>> {};

// Reads all six values, and a missing one fails the test, so this also shows that an apply writes
// the full set and not just the setting that changed. The check boxes are stored as 1 or 0.
void ExpectStored(const ClockSettings& expected) {
    EXPECT_EQ(expected.Format, StoredString("Format"));
    EXPECT_EQ(static_cast<DWORD>(expected.Alignment), StoredDword("Alignment"));
    EXPECT_EQ(expected.BoldText ? 1u : 0u, StoredDword("BoldText"));
    EXPECT_EQ(expected.ShadowText ? 1u : 0u, StoredDword("ShadowText"));
    EXPECT_EQ(expected.TrackWorkingTime ? 1u : 0u, StoredDword("TrackWorkingTime"));
    EXPECT_EQ(static_cast<DWORD>(expected.WorkingSecondsThreshold),
              StoredDword("WorkingSecondsThreshold"));
}

// Compares field by field, so that a failure names the setting that differs.
void ExpectBand(const ClockSettings& expected, const ClockSettings& actual) {
    EXPECT_EQ(expected.Format, actual.Format);
    EXPECT_EQ(expected.Alignment, actual.Alignment);
    EXPECT_EQ(expected.BoldText, actual.BoldText);
    EXPECT_EQ(expected.ShadowText, actual.ShadowText);
    EXPECT_EQ(expected.TrackWorkingTime, actual.TrackWorkingTime);
    EXPECT_EQ(expected.WorkingSecondsThreshold, actual.WorkingSecondsThreshold);
}

TEST_P(OptionsChangeTest, AppliesOnApplyAndOkButNotOnCancel) {
    const ChangeCase& row = *std::get<0>(GetParam());
    const Closing closing = std::get<1>(GetParam());
    SiteBand();
    // Default settings are what a band takes from an empty key, so the row's change on top of them
    // gives the complete expected state.
    ClockSettings expected;
    row.expect(expected);

    RunDialog([&](HWND dlg) {
        row.change(dlg);
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY)) << "a change enables Apply";
        switch (closing) {
        case Closing::Apply:
            Click(dlg, IDC_APPLY);
            EXPECT_FALSE(Enabled(dlg, IDC_APPLY)) << "a successful Apply disables it";
            // In force and stored while the dialog is still open.
            ExpectBand(expected, BandSettings());
            ExpectStored(expected);
            // Leaving by Cancel must not take back what Apply has put in force; the checks after
            // the run look at the same settings again.
            Click(dlg, IDCANCEL);
            break;
        case Closing::Ok:
            Click(dlg, IDOK);
            break;
        case Closing::Cancel:
            Click(dlg, IDCANCEL);
            break;
        }
    });
    EXPECT_TRUE(MessageTexts().empty());
    // Checked while the band is still sited. The band window saves its settings when it is closed,
    // after which a stored format would no longer tell whether Cancel had saved one.
    if (closing == Closing::Cancel) {
        ExpectBand(ClockSettings(), BandSettings());
        std::string format;
        EXPECT_FALSE(ReadSettingsString("Format", format)) << "Cancel saved something";
    } else {
        ExpectBand(expected, BandSettings());
        ExpectStored(expected);
    }
    // The window's line mode must follow the format in force: the default after Cancel, the row's
    // own otherwise.
    EXPECT_EQ(IsMultiLineFormat(BandSettings().Format), m_host.BandWindow()->IsMultiLine());
}

std::vector<const ChangeCase*> ChangeRows() {
    std::vector<const ChangeCase*> rows;
    for (const ChangeCase& row : CHANGE_CASES)
        rows.push_back(&row);
    return rows;
}

std::string ChangeCaseName(
    const ::testing::TestParamInfo<std::tuple<const ChangeCase*, Closing>>& info) {
    // Indexed by the value of Closing, so the names must keep the order of the enumerators. A full
    // name reads like BoldOff_Cancel; GoogleTest accepts only letters, digits and underscores
    // here, which limits the row names as well.
    static const char* const CLOSINGS[] = {"Apply", "Ok", "Cancel"};
    return std::string(std::get<0>(info.param)->name) + "_" +
           CLOSINGS[static_cast<int>(std::get<1>(info.param))];
}

// Ten rows and three ways of closing make 30 tests.
INSTANTIATE_TEST_SUITE_P(
    Changes, OptionsChangeTest,
    ::testing::Combine(::testing::ValuesIn(ChangeRows()),
                       ::testing::Values(Closing::Apply, Closing::Ok, Closing::Cancel)),
    ChangeCaseName);

// OK does not depend on Apply being enabled: it writes all six settings, here the defaults, into a
// key that held none of them.
TEST_F(OptionsDialogTest, OkWithoutChangeStillAppliesAndSaves) {
    SiteBand();
    RunDialog([&](HWND dlg) { Click(dlg, IDOK); });
    ExpectStored(ClockSettings());
}

// Two rounds of change and Apply are followed by a change that Cancel drops. The band therefore
// ends with the second applied value, 32 * 60 = 1920 seconds, and with the alignment still at its
// default of 1.
TEST_F(OptionsDialogTest, ApplyIsEnabledAgainByTheNextChange) {
    SiteBand();
    RunDialog([&](HWND dlg) {
        SetItemText(dlg, IDC_MAX_MINUTES, "31");
        Click(dlg, IDC_APPLY);
        EXPECT_FALSE(Enabled(dlg, IDC_APPLY));
        // A disabled Apply does nothing when clicked.
        SetItemText(dlg, IDC_MAX_MINUTES, "");
        // Even an empty text counts as a change. Whether it is acceptable is judged only when the
        // dialog's fields are read, and by then it has been replaced with 32.
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        SetItemText(dlg, IDC_MAX_MINUTES, "32");
        Click(dlg, IDC_APPLY);
        EXPECT_FALSE(Enabled(dlg, IDC_APPLY));
        SelectCombo(dlg, IDC_ALIGNMENT, 0);
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(32 * 60, BandSettings().WorkingSecondsThreshold);
    EXPECT_EQ(1, BandSettings().Alignment);
}

// Stored seconds are divided by 60 and rounded down: 90 shows as 1. OK then stores 1 * 60 = 60, so
// confirming the dialog unchanged still drops the odd 30 seconds.
TEST_F(OptionsDialogTest, StoredSecondsShowAsWholeMinutes) {
    WriteSettingsDword("WorkingSecondsThreshold", 90);
    SiteBand();
    RunDialog([&](HWND dlg) {
        EXPECT_EQ("1", GetItemText(dlg, IDC_MAX_MINUTES));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(60u, StoredDword("WorkingSecondsThreshold"));
}

// The list has the indexes 0 to 2, so 5 selects nothing. CB_GETCURSEL then returns CB_ERR, which
// is -1, and OK applies that number as the alignment; stored as a DWORD it reads 0xFFFFFFFF.
TEST_F(OptionsDialogTest, StoredAlignmentOutOfRangeShowsNoSelectionAndAppliesMinusOne) {
    WriteSettingsDword("Alignment", 5);
    SiteBand();
    RunDialog([&](HWND dlg) {
        EXPECT_EQ(CB_ERR, SendDlgItemMessageA(dlg, IDC_ALIGNMENT, CB_GETCURSEL, 0, 0));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(-1, BandSettings().Alignment);
    EXPECT_EQ(0xFFFFFFFFu, StoredDword("Alignment"));
}

// The stored switch must reach the edit, the up-down and the label when the dialog opens, before
// any click on the check box.
TEST_F(OptionsDialogTest, StoredTrackingOffDisablesTheMinutesControls) {
    WriteSettingsDword("TrackWorkingTime", 0);
    SiteBand();
    RunDialog([&](HWND dlg) {
        EXPECT_EQ(BST_UNCHECKED, Checked(dlg, IDC_TRACK_WORKING_TIME));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES_SPIN));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES_LABEL));
        Click(dlg, IDCANCEL);
    });
}

// Exactly at the limit: 100 characters pass, while the next test has 101 refused.
TEST_F(OptionsDialogTest, FormatOfAHundredCharactersIsAccepted) {
    const std::string format(100, 'x');
    SiteBand();
    RunDialog([&](HWND dlg) {
        SetItemText(dlg, IDC_FORMAT, format);
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(format, StoredString("Format"));
}

// An edit control's text limit holds back typing but not text set by the program, so a stored
// format of 6 + 95 = 101 characters appears whole. The refusal has to come from the check made on
// OK and Apply.
TEST_F(OptionsDialogTest, StoredFormatOverAHundredCharactersIsShownWholeAndRefused) {
    const std::string format = "%H:%M " + std::string(95, 'x');
    ASSERT_EQ(101u, format.size());
    WriteSettingsString("Format", format);
    SiteBand();
    RunDialog([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_FORMAT);
        EXPECT_EQ(format, GetItemText(dlg, IDC_FORMAT));

        Click(dlg, IDOK);
        EXPECT_TRUE(IsWindow(dlg) && IsWindowVisible(dlg)) << "OK closed the dialog";
        EXPECT_EQ(std::vector<std::string>{TOO_LONG_MESSAGE}, MessageTexts());
        EXPECT_EQ(edit, GetFocus());
        // The refused field gets the focus with its whole text selected, so that typing replaces
        // it.
        EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{101}), Selection(edit));

        // Apply refuses it too, and stays enabled.
        SetItemText(dlg, IDC_MAX_MINUTES, "31");
        Click(dlg, IDC_APPLY);
        EXPECT_EQ(std::vector<std::string>{TOO_LONG_MESSAGE}, MessageTexts());
        EXPECT_EQ(edit, GetFocus());
        EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{101}), Selection(edit));
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        // The 31 minutes are valid but are held back too: one refused field stops the whole set,
        // and the band keeps the default of 30 * 60 = 1800 seconds.
        EXPECT_EQ(1800, BandSettings().WorkingSecondsThreshold);

        // Shortened, it goes through.
        SetItemText(dlg, IDC_FORMAT, format.substr(0, 100));
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(format.substr(0, 100), StoredString("Format"));
    // The 31 typed before the refused Apply is still in the edit and goes through together with
    // the shortened format.
    EXPECT_EQ(31u * 60u, StoredDword("WorkingSecondsThreshold"));
}

// One text for the minutes edit, tried with tracking on or off. A row is either refused with the
// given message or stored as the given seconds; in refused rows the seconds are not looked at.
struct MinutesCase {
    const char* text;
    bool bTracking;
    const char* message;  // null: accepted
    int seconds;          // stored when accepted
};

// Leading blanks and a plus sign are accepted, and digits count up to the first other character:
// "12abc" is 12, stored as 720. A text that does not begin with a number gets the integer message,
// a number outside the limits the range message. 4294967297 is 2^32 + 1 and would pass as 1 if it
// were cut to 32 bits before the check. The rows with tracking off show that the edit is checked
// even while it is disabled.
const MinutesCase MINUTES_CASES[] = {
    {"45", true, nullptr, 2700},
    {"1", true, nullptr, 60},
    {"1", false, nullptr, 60},
    {"500", true, nullptr, 30000},
    {"  7", true, nullptr, 420},
    {"+8", true, nullptr, 480},
    {"12abc", true, nullptr, 720},
    {"35791394", true, nullptr, 2147483640},
    {"", true, INTEGER_MESSAGE, 0},
    {"   ", true, INTEGER_MESSAGE, 0},
    {"abc", true, INTEGER_MESSAGE, 0},
    {"x12", true, INTEGER_MESSAGE, 0},
    {"-", true, INTEGER_MESSAGE, 0},
    {"", false, INTEGER_MESSAGE, 0},
    {"abc", false, INTEGER_MESSAGE, 0},
    // No minutes at all would reopen the reminder at once after every dismissal.
    {"0", true, RANGE_MESSAGE, 0},
    {"0", false, RANGE_MESSAGE, 0},
    {"-0", true, RANGE_MESSAGE, 0},
    {"-5", true, RANGE_MESSAGE, 0},
    {"-35791394", true, RANGE_MESSAGE, 0},
    {"-35791395", true, RANGE_MESSAGE, 0},
    // Minutes whose seconds do not fit a signed 32-bit count.
    {"35791395", true, RANGE_MESSAGE, 0},
    {"2147483647", true, RANGE_MESSAGE, 0},
    {"4294967297", true, RANGE_MESSAGE, 0},
    {"99999999999999999999", true, RANGE_MESSAGE, 0},
    {"35791395", false, RANGE_MESSAGE, 0},
};

class OptionsMinutesTest : public OptionsDialogTest,
                           public ::testing::WithParamInterface<MinutesCase> {};

// Tries each text with OK first and, if that is refused, with Apply, which must give the same
// message and leave both the band and the registry unchanged.
TEST_P(OptionsMinutesTest, OkAcceptsAnIntegerThatFitsAndRefusesAnythingElse) {
    const MinutesCase& row = GetParam();
    WriteSettingsDword("TrackWorkingTime", row.bTracking ? 1 : 0);
    SiteBand();
    RunDialog([&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_MAX_MINUTES);
        SetItemText(dlg, IDC_MAX_MINUTES, row.text);
        Click(dlg, IDOK);
        // An accepted text has let OK close the dialog, so nothing may be asked of it any more.
        if (!row.message)
            return;
        EXPECT_TRUE(IsWindow(dlg) && IsWindowVisible(dlg)) << "OK closed the dialog";
        EXPECT_EQ(std::vector<std::string>{row.message}, MessageTexts());
        // With tracking off the edit is disabled and must not get the focus, so its selection is
        // checked only with tracking on.
        if (row.bTracking) {
            EXPECT_EQ(edit, GetFocus());
            EXPECT_EQ(std::make_pair(DWORD{0}, static_cast<DWORD>(strlen(row.text))),
                      Selection(edit));
        } else {
            EXPECT_NE(edit, GetFocus()) << "a disabled edit took the focus";
        }
        // Apply refuses it the same way.
        Click(dlg, IDC_APPLY);
        EXPECT_EQ(std::vector<std::string>{row.message}, MessageTexts());
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        EXPECT_EQ(1800, BandSettings().WorkingSecondsThreshold);
        Click(dlg, IDCANCEL);
    });
    // The test itself stores only TrackWorkingTime, so a stored format could come only from
    // settings that the dialog had applied.
    if (row.message) {
        std::string format;
        EXPECT_FALSE(ReadSettingsString("Format", format)) << "a refused value was applied";
    } else {
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(static_cast<DWORD>(row.seconds), StoredDword("WorkingSecondsThreshold"));
    }
}

// Rows are named by their index because their texts hold characters that a test name may not have.
// Row0 is "45" with tracking on; a row added in the middle shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(Minutes, OptionsMinutesTest, ::testing::ValuesIn(MINUTES_CASES),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// The minutes controls must follow each click on the check box without waiting for Apply. Tracking
// is switched off and applied, then switched on again and cancelled, so only the second click is
// lost.
TEST_F(OptionsDialogTest, TrackWorkingTimeClickMovesTheMinutesControlsAtOnce) {
    SiteBand();
    RunDialog([&](HWND dlg) {
        Click(dlg, IDC_TRACK_WORKING_TIME);
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES_SPIN));
        EXPECT_FALSE(Enabled(dlg, IDC_MAX_MINUTES_LABEL));
        Click(dlg, IDC_APPLY);
        EXPECT_FALSE(Enabled(dlg, IDC_APPLY));
        Click(dlg, IDC_TRACK_WORKING_TIME);
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES_SPIN));
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES_LABEL));
        Click(dlg, IDCANCEL);
    });
    EXPECT_TRUE(MessageTexts().empty());
    // The Apply in between stays in force after Cancel.
    EXPECT_FALSE(BandSettings().TrackWorkingTime);
    EXPECT_EQ(0u, StoredDword("TrackWorkingTime"));
}

// A click on a check box reads all the fields, so a bad value in any of them raises its message
// then, even if the box has nothing to do with that field. The box keeps its new state in spite of
// the refusal.
TEST_F(OptionsDialogTest, CheckBoxClickRunsTheExchangeAndShowsItsMessages) {
    SiteBand();
    RunDialog([&](HWND dlg) {
        SetItemText(dlg, IDC_MAX_MINUTES, "");
        Click(dlg, IDC_BOLD_TEXT);
        // Exactly one message also shows that emptying the edit raised none by itself; it took the
        // click on the box.
        EXPECT_EQ(std::vector<std::string>{INTEGER_MESSAGE}, MessageTexts());
        EXPECT_TRUE(Enabled(dlg, IDC_APPLY));
        // Valid again, so that the format is the only wrong field in the next step.
        SetItemText(dlg, IDC_MAX_MINUTES, "30");

        // A refused format stops the exchange before the minutes controls follow the box.
        SetItemText(dlg, IDC_FORMAT, std::string(101, 'y'));
        Click(dlg, IDC_TRACK_WORKING_TIME);
        EXPECT_EQ(std::vector<std::string>{TOO_LONG_MESSAGE}, MessageTexts());
        EXPECT_EQ(BST_UNCHECKED, Checked(dlg, IDC_TRACK_WORKING_TIME));
        // The box is already unchecked, yet the edit is still enabled: the controls are updated
        // only after the format has been accepted.
        EXPECT_TRUE(Enabled(dlg, IDC_MAX_MINUTES));
        Click(dlg, IDCANCEL);
    });
    // The click on the bold box was never applied, so Cancel drops it.
    EXPECT_TRUE(BandSettings().BoldText);
}

// The arrow keys are sent to the minutes edit, which is the up-down's buddy, and move its number
// by one. At either end the number stays put: up from 120 gives 120 and down from 1 gives 1.
TEST_F(OptionsDialogTest, UpDownStaysWithinOneToHundredTwenty) {
    SiteBand();
    RunDialog([&](HWND dlg) {
        int lower = 0, upper = 0;
        SendDlgItemMessageA(dlg, IDC_MAX_MINUTES_SPIN, UDM_GETRANGE32,
                            reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
        EXPECT_EQ(1, lower);
        EXPECT_EQ(120, upper);
        EXPECT_EQ(GetDlgItem(dlg, IDC_MAX_MINUTES),
                  reinterpret_cast<HWND>(
                      SendDlgItemMessageA(dlg, IDC_MAX_MINUTES_SPIN, UDM_GETBUDDY, 0, 0)));

        struct Press {
            const char* before;
            UINT key;
            const char* after;
        };
        const Press presses[] = {
            {"30", VK_UP, "31"}, {"30", VK_DOWN, "29"}, {"120", VK_UP, "120"},
            {"1", VK_DOWN, "1"}, {"2", VK_DOWN, "1"},   {"119", VK_UP, "120"},
        };
        HWND edit = GetDlgItem(dlg, IDC_MAX_MINUTES);
        for (const Press& press : presses) {
            SetItemText(dlg, IDC_MAX_MINUTES, press.before);
            SendMessageA(edit, WM_KEYDOWN, press.key, 0);
            SendMessageA(edit, WM_KEYUP, press.key, 0);
            EXPECT_EQ(press.after, GetItemText(dlg, IDC_MAX_MINUTES))
                << press.before << (press.key == VK_UP ? " up" : " down");
        }
        Click(dlg, IDCANCEL);
    });
}

TEST(OptionsResources, HelpTextIsCrLfLinesWithTheCodesAndNoFinalLineEnd) {
    const std::string text = FIELD_HELP_TEXT;
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find("\r\n", start);
        // Without a further line end the count is npos, which makes substr take the rest of the
        // text, so the last line is kept too.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_NE('\n', text.back());
    // Fatal, because the lines up to index 26 are read directly below.
    ASSERT_GT(lines.size(), 27u);
    EXPECT_EQ("%a\tAbbreviated weekday name", lines[0]);
    // Byte 0x92 is the curly apostrophe in Windows code page 1252. The escape ends before the s,
    // which is no hexadecimal digit.
    EXPECT_EQ("%p\tCurrent locale\x92s A.M./P.M. indicator for 12-hour", lines[11]);
    // Begins with a tab because it continues the meaning from the line above and has no code of
    // its own.
    EXPECT_EQ("\tclock", lines[12]);
    EXPECT_EQ("%z, %Z\tTime-zone name or abbreviation; no characters if", lines[23]);
    EXPECT_EQ("%%\tPercent sign", lines[25]);
    EXPECT_EQ("", lines[26]);
    for (size_t i = 26; i < lines.size(); ++i)
        EXPECT_EQ(std::string::npos, lines[i].find('\t')) << "tab in note line " << i;
    int paragraphs = 0;
    // A paragraph is counted where an empty line is followed by one with text, so several empty
    // lines in a row count once. The loop stops one line early because it looks at the next one.
    for (size_t i = 26; i + 1 < lines.size(); ++i)
        paragraphs += lines[i].empty() && !lines[i + 1].empty();
    EXPECT_EQ(6, paragraphs);
}

// Compares the dialog's initialisation data with the expected bytes, so that a change to the three
// alignment names or to their order is noticed.
TEST(OptionsResources, DialogInitialisationAddsLeftCenterRight) {
    // The null module is the test program itself, so the dialog's resources have to be linked into
    // it.
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_CLOCK_OPTIONS), MAKEINTRESOURCEA(240));
    ASSERT_NE(nullptr, info);
    const DWORD size = SizeofResource(nullptr, info);
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, info)));
    const unsigned char expected[] = {
        0xCF, 0x00, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00, 'L', 'e', 'f', 't', 0,
        0xCF, 0x00, 0x03, 0x04, 0x07, 0x00, 0x00, 0x00, 'C', 'e', 'n', 't', 'e', 'r', 0,
        0xCF, 0x00, 0x03, 0x04, 0x06, 0x00, 0x00, 0x00, 'R', 'i', 'g', 'h', 't', 0,
        0x00, 0x00};
    // Fatal and ahead of the comparison, which reads the resource for the full size.
    ASSERT_EQ(sizeof(expected), size);
    // The lengths are passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), sizeof(expected)),
              std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace
}  // namespace dialogs_tests
