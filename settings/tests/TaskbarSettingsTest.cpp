/*
 * Checks how TaskbarSettings records are loaded from and saved to the registry. Load tests write
 * raw DWORDs first, and save tests read the raw value back, so each direction is held against
 * stored bytes and not just against the other. The tests share one fixed key instead of one per
 * test, so they must not run side by side under the same account.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/ClockSettings.h"
#include "settings/TaskbarSettings.h"
#include "settings/tests/RegistryTestKey.h"

using namespace settings_tests;

namespace {

const char KEY[] = "Software\\Zembrel\\TickvaneXP";

class TaskbarSettingsTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the key is wiped before and after
    // every body.
    RegistryTestKey m_key{KEY};
};

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper; the
// calling test goes on.
void StoreDword(const char* name, DWORD value) {
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, KEY, name, REG_DWORD, DwordBytes(value)));
}

TEST(TaskbarSettingsRecordTest, NewRecordShowsOnAllTaskbarsAtTheEnd) {
    const TaskbarSettings s;
    EXPECT_TRUE(s.ShowOnAllTaskbars);
    EXPECT_EQ(s.TaskbarClockOffset, 0);
    EXPECT_TRUE(s.HoldReminderInFullScreen);
}

// Each field gets the opposite of or a value other than its default, so a load that reset the
// record would be noticed.
TEST_F(TaskbarSettingsTest, MissingValuesKeepTheRecord) {
    TaskbarSettings s;
    s.ShowOnAllTaskbars = false;
    s.TaskbarClockOffset = 17;
    s.HoldReminderInFullScreen = false;
    LoadTaskbarSettings(s);
    EXPECT_FALSE(s.ShowOnAllTaskbars);
    EXPECT_EQ(s.TaskbarClockOffset, 17);
    EXPECT_FALSE(s.HoldReminderInFullScreen);
}

// Offsets are expected to be taken as signed: -5 is stored as 0xFFFFFFFB and loads as 0, while
// 0x7FFFFFFF, the largest positive one, loads unchanged.
TEST_F(TaskbarSettingsTest, StoredValuesAreRead) {
    struct Row {
        // Printed on failure to tell which row was being checked.
        int line;
        DWORD showOnAll;
        DWORD offset;
        bool expectShowOnAll;
        int expectOffset;
    };
    const Row rows[] = {
        {__LINE__, 0, 0, false, 0},
        {__LINE__, 1, 120, true, 120},
        {__LINE__, 2, 1, true, 1},                       // any non-zero DWORD is on
        {__LINE__, 0, static_cast<DWORD>(-5), false, 0},  // a negative offset is the end itself
        {__LINE__, 1, 0x7FFFFFFF, true, 0x7FFFFFFF},
    };
    for (const Row& row : rows) {
        StoreDword("ShowOnAllTaskbars", row.showOnAll);
        StoreDword("TaskbarClockOffset", row.offset);
        TaskbarSettings s;
        LoadTaskbarSettings(s);
        EXPECT_EQ(s.ShowOnAllTaskbars, row.expectShowOnAll) << "line " << row.line;
        EXPECT_EQ(s.TaskbarClockOffset, row.expectOffset) << "line " << row.line;
    }
}

TEST_F(TaskbarSettingsTest, HoldInFullScreenIsReadAndSavedAlone) {
    for (DWORD stored : {0u, 1u, 2u}) {
        StoreDword("HoldReminderInFullScreen", stored);
        // A fresh record each round, so nothing carries over from the previous value.
        TaskbarSettings s;
        LoadTaskbarSettings(s);
        EXPECT_EQ(s.HoldReminderInFullScreen, stored != 0) << stored;
    }
    // Removes what the loop stored, so the names listed below come from the save alone.
    DeleteKeyTree(HKEY_CURRENT_USER, KEY);
    TaskbarSettings s;
    s.HoldReminderInFullScreen = false;
    // Also differs from its default, yet must not appear among the saved names.
    s.TaskbarClockOffset = 48;
    SaveHoldReminderInFullScreen(s);
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, KEY),
              std::vector<std::string>{"HoldReminderInFullScreen"});
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, KEY, "HoldReminderInFullScreen", value));
    EXPECT_EQ(value, (RawValue{REG_DWORD, DwordBytes(0)}));
}

TEST_F(TaskbarSettingsTest, SaveWritesTheOffsetAloneAsADword) {
    TaskbarSettings s;
    s.ShowOnAllTaskbars = false;
    s.TaskbarClockOffset = 48;
    SaveTaskbarClockOffset(s);
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, KEY), std::vector<std::string>{"TaskbarClockOffset"});
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, KEY, "TaskbarClockOffset", value));
    EXPECT_EQ(value, (RawValue{REG_DWORD, DwordBytes(48)}));

    // The clock's own save leaves it alone.
    SaveSettings(ClockSettings{});
    TaskbarSettings back;
    LoadTaskbarSettings(back);
    EXPECT_EQ(back.TaskbarClockOffset, 48);
}

}  // namespace
