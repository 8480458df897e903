/*
 * Checks how ClockSettings is loaded from and saved to its registry key. The tests place or
 * inspect raw values with the registry helpers on one side and call LoadSettings or SaveSettings
 * on the other, so loading and saving are not only checked against each other. Six settings are
 * written by a save and two are only read, a split that many of the expected value counts rest on.
 * The last part crosses the eight settings with 25 stored forms, most of them of the wrong type or
 * size, and expects a load to take what it can and a save to restore proper types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "settings/ClockSettings.h"
#include "settings/Profile.h"
#include "settings/tests/RegistryTestKey.h"

using namespace settings_tests;

namespace {

// The same path as SETTINGS_KEY_PATH without its leading backslash, because the raw helpers take a
// path below HKEY_CURRENT_USER. The two must change together.
const char KEY[] = "Software\\Zembrel\\TickvaneXP";
// The text holds a backslash followed by the letter n, two characters, not a line break.
const char DEFAULT_FORMAT[] = "%a %#m/%#d\\n%#I:%M %p";

// The settings key is fixed, so every test here starts and ends without it.
class ClockSettingsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this member brackets every test
    // body.
    RegistryTestKey m_key{KEY};
};

// Compares with literals instead of a second ClockSettings, so that a changed default in the
// struct fails here instead of agreeing with itself.
void ExpectDefaults(const ClockSettings& s) {
    EXPECT_EQ(s.Format, DEFAULT_FORMAT);
    EXPECT_EQ(s.Alignment, 1);
    EXPECT_TRUE(s.BoldText);
    EXPECT_TRUE(s.ShadowText);
    EXPECT_EQ(s.IdleSecondsThreshold, 30);
    EXPECT_EQ(s.WorkingSecondsThreshold, 1800);
    EXPECT_TRUE(s.TrackWorkingTime);
    EXPECT_TRUE(s.ClearWorkingTimeAfterWarning);
}

// A missing value fails the test but does not stop it; the caller then goes on with a RawValue
// that was never filled from the registry.
RawValue Stored(const char* name) {
    RawValue value;
    EXPECT_TRUE(GetRawValue(HKEY_CURRENT_USER, KEY, name, value)) << name;
    return value;
}

// The bytes of a registry string include its terminating zero, so "%H" is expected as three bytes.
RawValue Sz(const std::string& text) {
    return {REG_SZ, text + '\0'};
}

// Negative settings arrive here cast to DWORD: -1800 is expected as 0xFFFFF8F8.
RawValue Dword(DWORD value) {
    return {REG_DWORD, DwordBytes(value)};
}

// The registry promises no order when values are enumerated, so the names are sorted before they
// are compared with a fixed list.
std::vector<std::string> SortedValueNames() {
    std::vector<std::string> names = ValueNames(HKEY_CURRENT_USER, KEY);
    std::sort(names.begin(), names.end());
    return names;
}

// The six values a save writes, with their types and sizes.
void ExpectSaved(const ClockSettings& s) {
    // Comparing whole RawValues covers the type as well as the bytes, so a number saved as text
    // would fail even if it read back correctly.
    EXPECT_EQ(Stored("Format"), Sz(s.Format));
    EXPECT_EQ(Stored("Alignment"), Dword(static_cast<DWORD>(s.Alignment)));
    EXPECT_EQ(Stored("BoldText"), Dword(s.BoldText ? 1 : 0));
    EXPECT_EQ(Stored("ShadowText"), Dword(s.ShadowText ? 1 : 0));
    EXPECT_EQ(Stored("TrackWorkingTime"), Dword(s.TrackWorkingTime ? 1 : 0));
    EXPECT_EQ(Stored("WorkingSecondsThreshold"),
              Dword(static_cast<DWORD>(s.WorkingSecondsThreshold)));
}

// Must stay in alphabetical order, because it is compared element by element with the result of
// SortedValueNames.
const std::vector<std::string> SIX_NAMES = {"Alignment", "BoldText", "Format",
                                            "ShadowText", "TrackWorkingTime",
                                            "WorkingSecondsThreshold"};

// Uses no fixture, since it looks only at a fresh record and a constant and never opens the key.
TEST(ClockSettingsRecordTest, NewRecordHoldsTheDefaults) {
    ExpectDefaults(ClockSettings{});
    EXPECT_STREQ(SETTINGS_KEY_PATH, "\\Software\\Zembrel\\TickvaneXP");
}

// Loading opens the key and thereby creates it, but stores nothing in it: the defaults reach the
// registry only with a save.
TEST_F(ClockSettingsTest, FirstLoadCreatesAnEmptyKeyAndKeepsTheDefaults) {
    ClockSettings s;
    LoadSettings(s);
    ExpectDefaults(s);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, KEY));
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, KEY).empty());
}

// The load changes nothing here because no values exist yet, so the save writes plain defaults.
// The two literal checks at the end do not depend on the struct's own defaults.
TEST_F(ClockSettingsTest, FirstSaveWritesExactlySixValues) {
    ClockSettings s;
    LoadSettings(s);
    SaveSettings(s);
    EXPECT_EQ(SortedValueNames(), SIX_NAMES);
    ExpectSaved(ClockSettings{});
    EXPECT_EQ(Stored("Format"), Sz(DEFAULT_FORMAT));
    EXPECT_EQ(Stored("WorkingSecondsThreshold"), Dword(1800));
}

// Every field is set to something other than its default, for example Alignment to 2 instead of 1.
// A load that reset missing values to the defaults would therefore be noticed.
TEST_F(ClockSettingsTest, MissingValuesKeepWhatTheRecordHeld) {
    ClockSettings s;
    s.Format = "%H:%M";
    s.Alignment = 2;
    s.BoldText = false;
    s.ShadowText = false;
    s.IdleSecondsThreshold = 5;
    s.WorkingSecondsThreshold = 60;
    s.TrackWorkingTime = false;
    s.ClearWorkingTimeAfterWarning = false;
    const ClockSettings before = s;
    LoadSettings(s);
    EXPECT_EQ(s.Format, before.Format);
    EXPECT_EQ(s.Alignment, before.Alignment);
    EXPECT_EQ(s.BoldText, before.BoldText);
    EXPECT_EQ(s.ShadowText, before.ShadowText);
    EXPECT_EQ(s.IdleSecondsThreshold, before.IdleSecondsThreshold);
    EXPECT_EQ(s.WorkingSecondsThreshold, before.WorkingSecondsThreshold);
    EXPECT_EQ(s.TrackWorkingTime, before.TrackWorkingTime);
    EXPECT_EQ(s.ClearWorkingTimeAfterWarning, before.ClearWorkingTimeAfterWarning);
}

// The second record starts from the defaults, so the fields that differ from them can only have
// come from the registry. The two read-only settings are left out because a save does not store
// them.
TEST_F(ClockSettingsTest, SavedRecordLoadsBack) {
    ClockSettings saved;
    saved.Format = "%H:%M:%S";
    saved.Alignment = 0;
    saved.BoldText = false;
    saved.ShadowText = true;
    saved.WorkingSecondsThreshold = 1799;  // not rounded to whole minutes
    saved.TrackWorkingTime = false;
    SaveSettings(saved);
    ExpectSaved(saved);

    ClockSettings loaded;
    LoadSettings(loaded);
    EXPECT_EQ(loaded.Format, "%H:%M:%S");
    EXPECT_EQ(loaded.Alignment, 0);
    EXPECT_FALSE(loaded.BoldText);
    EXPECT_TRUE(loaded.ShadowText);
    EXPECT_EQ(loaded.WorkingSecondsThreshold, 1799);
    EXPECT_FALSE(loaded.TrackWorkingTime);
}

// Places the two read-only values by hand, since no save creates them, and checks that they are
// loaded and then left alone.
TEST_F(ClockSettingsTest, ReadOnlyValuesAreReadAndSurviveEverySave) {
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, "IdleSecondsThreshold", REG_DWORD,
                            DwordBytes(120)));
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, "ClearWorkingTimeAfterWarning", REG_DWORD,
                            DwordBytes(0)));
    ClockSettings s;
    LoadSettings(s);
    EXPECT_EQ(s.IdleSecondsThreshold, 120);
    EXPECT_FALSE(s.ClearWorkingTimeAfterWarning);

    // Whatever the record holds for them, saving never touches them.
    s.IdleSecondsThreshold = 999;
    s.ClearWorkingTimeAfterWarning = true;
    SaveSettings(s);
    // A record that never loaded the key holds 30 and true for these settings, and saving it must
    // not push those defaults over the stored 120 and 0.
    SaveSettings(ClockSettings{});
    EXPECT_EQ(Stored("IdleSecondsThreshold"), Dword(120));
    EXPECT_EQ(Stored("ClearWorkingTimeAfterWarning"), Dword(0));
    // The six values a save writes plus the two placed above.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, KEY).size(), 8u);
}

// The first argument is the source and the second the target. The six settings a save writes are
// copied across, while the target keeps its own idle threshold of 120 although the edited record
// says 5.
TEST(ClockSettingsRecord, TakingEditedSettingsKeepsTheReadOnlyOnes) {
    ClockSettings edited;
    edited.Format = "%H";
    edited.Alignment = 2;
    edited.BoldText = false;
    edited.ShadowText = false;
    edited.TrackWorkingTime = false;
    edited.WorkingSecondsThreshold = 60;
    edited.IdleSecondsThreshold = 5;
    edited.ClearWorkingTimeAfterWarning = false;
    ClockSettings s;
    s.IdleSecondsThreshold = 120;
    TakeEditedSettings(edited, s);
    EXPECT_EQ(s.Format, "%H");
    EXPECT_EQ(s.Alignment, 2);
    EXPECT_FALSE(s.BoldText);
    EXPECT_FALSE(s.ShadowText);
    EXPECT_FALSE(s.TrackWorkingTime);
    EXPECT_EQ(s.WorkingSecondsThreshold, 60);
    EXPECT_EQ(s.IdleSecondsThreshold, 120);
    EXPECT_TRUE(s.ClearWorkingTimeAfterWarning);
}

// The read-only fields differ from their defaults here, so this also rules out a save that stores
// them only when they were changed.
TEST_F(ClockSettingsTest, SavingNeverCreatesTheReadOnlyValues) {
    ClockSettings s;
    s.IdleSecondsThreshold = 120;
    s.ClearWorkingTimeAfterWarning = false;
    SaveSettings(s);
    SaveSettings(s);
    EXPECT_EQ(SortedValueNames(), SIX_NAMES);
}

// The registry ignores letter case in value names, so settings placed under another spelling must
// still be found.
TEST_F(ClockSettingsTest, ValueNamesMatchInAnyLetterCase) {
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, "boldtext", REG_DWORD, DwordBytes(0)));
    // The length of 3 takes in the literal's terminating zero.
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, "FORMAT", REG_SZ, std::string("%H", 3)));
    ClockSettings s;
    LoadSettings(s);
    EXPECT_FALSE(s.BoldText);
    EXPECT_EQ(s.Format, "%H");
}

// The settings path serves as the base and the popup's name as the section, which together give a
// subkey. Loading and saving the clock's own settings must leave that subkey in place.
TEST_F(ClockSettingsTest, PopupPositionSubKeySitsBelowTheSettingsKey) {
    {
        // The inner scope destroys the profile before the raw read below.
        CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
        EXPECT_TRUE(profile.WriteInt("TooltipDlg", "Left", 100));
    }
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, std::string(KEY) + "\\TooltipDlg", "Left", value));
    EXPECT_EQ(value, Dword(100));

    ClockSettings s;
    LoadSettings(s);
    SaveSettings(s);
    EXPECT_TRUE(GetRawValue(HKEY_CURRENT_USER, std::string(KEY) + "\\TooltipDlg", "Left", value));
}

// --- every setting stored in a wrong form -----------------------------------------------

enum class Kind { Text, Number, Flag };

// One row for each field of ClockSettings; the row's position is the first test parameter.
struct Setting {
    const char* name;
    Kind kind;
    bool written;  // by SaveSettings
};

// A new row also needs a line in LoadsAsStoredThenSavesProperTypes, which matches by name. Without
// one the expected record would keep its default and the test would fail for forms that do load.
const Setting SETTINGS[] = {
    {"Format", Kind::Text, true},
    {"Alignment", Kind::Number, true},
    {"BoldText", Kind::Flag, true},
    {"ShadowText", Kind::Flag, true},
    {"IdleSecondsThreshold", Kind::Number, false},
    {"WorkingSecondsThreshold", Kind::Number, true},
    {"TrackWorkingTime", Kind::Flag, true},
    {"ClearWorkingTimeAfterWarning", Kind::Flag, false},
};

// One way a value can be stored, with what loading makes of it. The stored type plays no part in
// the expected result: text runs to the first zero byte or the end, and up to four bytes are read
// as a little-endian number, with zeros for the missing high bytes. The two bytes of "ab" thus
// also load as 0x6261.
struct StoredForm {
    const char* label;
    DWORD type;
    std::string bytes;
    std::string text;  // what Format loads as
    // In the table this is false exactly for the forms longer than four bytes.
    bool numberRead;   // false: a number or flag keeps its default
    int number;        // what a number loads as (a flag: number != 0)
};

// With a terminator added this makes 65536 bytes. It must be defined before FORMS, which copies it
// during initialization.
const std::string BIG(65535, 'x');

// Explicit lengths keep terminators and inner zero bytes that a plain literal would lose. Labels
// must still differ after BadValueName has replaced their punctuation: "qword 1" and "qword -1"
// become qword_1 and qword__1.
const StoredForm FORMS[] = {
    {"sz right", REG_SZ, std::string("right", 6), "right", false, 0},
    {"sz 1800", REG_SZ, std::string("1800", 5), "1800", false, 0},
    {"sz empty", REG_SZ, std::string("", 1), "", true, 0},
    {"sz of 4 bytes", REG_SZ, std::string("abc", 4), "abc", true, 0x00636261},
    {"sz without terminator", REG_SZ, std::string("ab", 2), "ab", true, 0x6261},
    {"sz of 64 KB", REG_SZ, BIG + '\0', BIG, false, 0},
    {"dword 0", REG_DWORD, DwordBytes(0), "", true, 0},
    {"dword 7", REG_DWORD, DwordBytes(7), "\x07", true, 7},
    {"dword 1799", REG_DWORD, DwordBytes(1799), "\x07\x07", true, 1799},
    {"dword -1800", REG_DWORD, DwordBytes(static_cast<DWORD>(-1800)), "\xf8\xf8\xff\xff", true,
     -1800},
    {"dword INT_MIN", REG_DWORD, DwordBytes(0x80000000), "", true, INT_MIN},
    {"dword INT_MAX", REG_DWORD, DwordBytes(0x7FFFFFFF), "\xff\xff\xff\x7f", true, INT_MAX},
    {"binary 0 bytes", REG_BINARY, "", "", true, 0},
    {"binary 1 byte", REG_BINARY, "\x31", "1", true, 0x31},
    {"binary 2 bytes", REG_BINARY, "\x31\x32", "12", true, 0x3231},
    {"binary 3 bytes", REG_BINARY, "\x31\x32\x33", "123", true, 0x333231},
    {"binary 4 bytes", REG_BINARY, "\x31\x32\x33\x34", "1234", true, 0x34333231},
    {"binary 5 bytes", REG_BINARY, "\x31\x32\x33\x34\x35", "12345", false, 0},
    {"binary 6 bytes", REG_BINARY, "\x31\x32\x33\x34\x35\x36", "123456", false, 0},
    {"binary 7 bytes", REG_BINARY, "\x31\x32\x33\x34\x35\x36\x37", "1234567", false, 0},
    {"binary 8 bytes", REG_BINARY, "\x31\x32\x33\x34\x35\x36\x37\x38", "12345678", false, 0},
    {"qword 1", REG_QWORD, std::string("\x01\0\0\0\0\0\0\0", 8), "\x01", false, 0},
    {"qword -1", REG_QWORD, std::string(8, '\xff'), std::string(8, '\xff'), false, 0},
    {"multi sz", REG_MULTI_SZ, std::string("%H\0%M\0", 7), "%H", false, 0},
    {"expand sz", REG_EXPAND_SZ, std::string("%TEMP%", 7), "%TEMP%", false, 0},
};

// The parameter is a pair of indices, first into SETTINGS and then into FORMS, so that
// BadValueName can look up both rows.
class ClockSettingsBadValueTest
    : public ClockSettingsTest,
      public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
protected:
    const Setting& Target() const { return SETTINGS[std::get<0>(GetParam())]; }
    const StoredForm& Form() const { return FORMS[std::get<1>(GetParam())]; }
};

TEST_P(ClockSettingsBadValueTest, LoadsAsStoredThenSavesProperTypes) {
    const Setting& target = Target();
    const StoredForm& form = Form();
    // This is the only value in the key, so the other seven settings must load as their defaults.
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, target.name, form.type, form.bytes));

    ClockSettings expected;
    const std::string name = target.name;
    // Format accepts each form as text, even those a number cannot be read from.
    if (name == "Format")
        expected.Format = form.text;
    else if (form.numberRead) {
        // Any nonzero number counts as true, INT_MIN and negative values included.
        const bool flag = form.number != 0;
        if (name == "Alignment") expected.Alignment = form.number;
        if (name == "IdleSecondsThreshold") expected.IdleSecondsThreshold = form.number;
        if (name == "WorkingSecondsThreshold") expected.WorkingSecondsThreshold = form.number;
        if (name == "BoldText") expected.BoldText = flag;
        if (name == "ShadowText") expected.ShadowText = flag;
        if (name == "TrackWorkingTime") expected.TrackWorkingTime = flag;
        if (name == "ClearWorkingTimeAfterWarning") expected.ClearWorkingTimeAfterWarning = flag;
    }

    ClockSettings s;
    LoadSettings(s);
    EXPECT_EQ(s.Format.size(), expected.Format.size());
    // The text can hold unprintable bytes, such as 0x07 from a stored DWORD 7, so a mismatch is
    // reported in hex.
    EXPECT_TRUE(s.Format == expected.Format) << HexBytes(s.Format);
    EXPECT_EQ(s.Alignment, expected.Alignment);
    EXPECT_EQ(s.BoldText, expected.BoldText);
    EXPECT_EQ(s.ShadowText, expected.ShadowText);
    EXPECT_EQ(s.IdleSecondsThreshold, expected.IdleSecondsThreshold);
    EXPECT_EQ(s.WorkingSecondsThreshold, expected.WorkingSecondsThreshold);
    EXPECT_EQ(s.TrackWorkingTime, expected.TrackWorkingTime);
    EXPECT_EQ(s.ClearWorkingTimeAfterWarning, expected.ClearWorkingTimeAfterWarning);

    // Saving replaces the odd form with the proper type. An Alignment stored as the text "right"
    // could not be read, kept its default and is now written as the DWORD 1.
    SaveSettings(s);
    ExpectSaved(expected);
    if (!target.written) {
        // A read-only value is left exactly as it was placed.
        EXPECT_EQ(Stored(target.name), (RawValue{form.type, form.bytes}));
        // The six values a save writes plus the one placed above.
        EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, KEY).size(), 7u);
    } else {
        EXPECT_EQ(SortedValueNames(), SIX_NAMES);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. Format with "sz of 4 bytes" becomes Format_sz_of_4_bytes.
std::string BadValueName(const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
    std::string text = std::string(SETTINGS[std::get<0>(info.param)].name) + "_" +
                       FORMS[std::get<1>(info.param)].label;
    for (char& c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c))))
            c = '_';
    return text;
}

// Range leaves out its upper end, so the table sizes fit as they are: 8 settings times 25 forms
// give 200 tests.
INSTANTIATE_TEST_SUITE_P(Rows, ClockSettingsBadValueTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(SETTINGS)),
                                            ::testing::Range<size_t>(0, std::size(FORMS))),
                         BadValueName);

}  // namespace
