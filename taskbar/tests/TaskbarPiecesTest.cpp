// The taskbar program's small pieces: placement, scaling, colour rule, full-screen states,
// command line, menu, Run value, one copy per session.

#include <gtest/gtest.h>

#include <thread>

#include "taskbar/AutoStart.h"
#include "taskbar/ClockMenu.h"
#include "taskbar/ClockPlacement.h"
#include "taskbar/FullScreen.h"
#include "taskbar/SingleInstance.h"
#include "taskbar/TaskbarOptions.h"
#include "taskbar/TaskbarTheme.h"
#include "testsupport/MessagePump.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

// Each row feeds PlaceClock one taskbar on a fixed 1280 by 1024 monitor. An empty notify rectangle
// means no notification area, so the clock is measured back from the taskbar's own end.
TEST(ClockPlacementTest, RowsOverEdgesNotificationAreaOffsetAndClamping) {
    const RECT monitor = {0, 0, 1280, 1024};
    struct Row {
        // The row's own source line, printed on failure because all rows fail at the same EXPECT
        // lines in the loop.
        int line;
        RECT taskbar, notify;
        SIZE size;
        int offset;
        RECT expected;
        bool vertical, visible;
        // The largest offset that still moves the clock: its end position less its own length, so
        // 1280 - 90 = 1190, or 1100 - 90 = 1010 before a notification area. The requested offset
        // doesn't change it, and it stops at 0 when the text doesn't fit.
        int maxOffset;
    };
    const Row rows[] = {
        // Horizontal at the bottom: the taskbar's end, its height.
        {__LINE__, {0, 976, 1280, 1024}, {}, {90, 30}, 0, {1190, 976, 1280, 1024}, false, true, 1190},
        // Just before the notification area.
        {__LINE__, {0, 976, 1280, 1024}, {1100, 976, 1280, 1024}, {90, 30}, 0, {1010, 976, 1100, 1024}, false, true, 1010},
        // An offset moves it towards the start.
        {__LINE__, {0, 976, 1280, 1024}, {}, {90, 30}, 100, {1090, 976, 1180, 1024}, false, true, 1190},
        // Clamped at the start; a negative offset is the end.
        {__LINE__, {0, 976, 1280, 1024}, {}, {90, 30}, 5000, {0, 976, 90, 1024}, false, true, 1190},
        {__LINE__, {0, 976, 1280, 1024}, {}, {90, 30}, -7, {1190, 976, 1280, 1024}, false, true, 1190},
        // At the top.
        {__LINE__, {0, 0, 1280, 40}, {}, {70, 16}, 0, {1210, 0, 1280, 40}, false, true, 1210},
        // Vertical: the taskbar's width, the text's height, at the bottom end.
        {__LINE__, {1220, 0, 1280, 1024}, {}, {70, 26}, 0, {1220, 998, 1280, 1024}, true, true, 998},
        {__LINE__, {0, 0, 60, 1024}, {0, 900, 60, 1024}, {70, 26}, 10, {0, 864, 60, 890}, true, true, 874},
        // Auto-hidden: slid off the monitor but for two pixels.
        {__LINE__, {0, 1022, 1280, 1070}, {}, {90, 30}, 0, {1190, 1022, 1280, 1070}, false, false, 1190},
        // A text wider than the taskbar takes the whole taskbar.
        {__LINE__, {0, 976, 60, 1024}, {}, {90, 30}, 0, {0, 976, 60, 1024}, false, true, 0},
    };
    for (const Row& row : rows) {
        // A fresh input for each row; taskbarVisible is left at its default, which the rows
        // expecting a visible clock depend on.
        DockInput input;
        input.rcTaskbar = row.taskbar;
        input.rcNotify = row.notify;
        input.rcMonitor = monitor;
        input.clockSize = row.size;
        input.offset = row.offset;
        const ClockDock dock = PlaceClock(input);
        EXPECT_TRUE(SameRect(dock.rc, row.expected))
            << "line " << row.line << ": " << dock.rc.left << "," << dock.rc.top << ","
            << dock.rc.right << "," << dock.rc.bottom;
        EXPECT_EQ(dock.vertical, row.vertical) << "line " << row.line;
        EXPECT_EQ(dock.visible, row.visible) << "line " << row.line;
        EXPECT_EQ(dock.maxOffset, row.maxOffset) << "line " << row.line;
    }
    // The same taskbar and text size as the first row, which is visible, so the flag alone must be
    // enough to hide the clock.
    DockInput hidden;
    hidden.rcTaskbar = {0, 976, 1280, 1024};
    hidden.rcMonitor = monitor;
    hidden.clockSize = {90, 30};
    hidden.taskbarVisible = false;
    EXPECT_FALSE(PlaceClock(hidden).visible);
}

TEST(ClockPlacementTest, OffsetsScaleWithTheDpi) {
    EXPECT_EQ(ScaleFrom96(100, 96), 100);
    EXPECT_EQ(ScaleFrom96(100, 120), 125);
    EXPECT_EQ(ScaleFrom96(100, 144), 150);
    EXPECT_EQ(ScaleFrom96(7, 144), 11);  // 10.5 rounds up
    EXPECT_EQ(ScaleTo96(150, 144), 100);
    EXPECT_EQ(ScaleTo96(125, 120), 100);
    // 11 * 96 / 144 is 7.33, which rounds to 7, so the 7 that scaled up to 11 above survives the
    // round trip.
    EXPECT_EQ(ScaleTo96(11, 144), 7);
}

TEST(TaskbarThemeTest, LightSettingFirstThenBrightness) {
    struct Row {
        // A setting of 1 is light, 0 is dark and -1 is unknown. The first two rows pair the
        // setting with the opposite brightness to show that brightness counts only at -1, where
        // 128 is the lowest value that gets black text.
        int line, setting, brightness;
        COLORREF expected;
    } rows[] = {
        {__LINE__, 1, 0, RGB(0, 0, 0)},          {__LINE__, 0, 255, RGB(255, 255, 255)},
        {__LINE__, -1, 128, RGB(0, 0, 0)},       {__LINE__, -1, 127, RGB(255, 255, 255)},
        {__LINE__, -1, 230, RGB(0, 0, 0)},       {__LINE__, -1, 20, RGB(255, 255, 255)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TaskbarTextColor(row.setting, row.brightness), row.expected) << "line " << row.line;
}

TEST(TaskbarThemeTest, SystemUsesLightThemeIsReadWithoutMakingTheKey) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH);
    // With the key deleted there is nothing to read, which must come back as -1 and not as dark,
    // 0.
    EXPECT_EQ(ReadSystemUsesLightTheme(), -1);
    HKEY probe = nullptr;
    // Opening must still fail after the read, otherwise reading the setting would have created the
    // key. As the open fails, there is no handle to close.
    EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH, 0, KEY_READ, &probe),
              ERROR_SUCCESS);
    // RegSetKeyValueA creates the missing key on the first pass. The value 2 checks that any
    // non-zero number comes back as plain 1.
    for (DWORD value : {0u, 1u, 2u}) {
        ASSERT_EQ(::RegSetKeyValueA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH,
                                    "SystemUsesLightTheme", REG_DWORD, &value, sizeof value),
                  ERROR_SUCCESS);
        EXPECT_EQ(ReadSystemUsesLightTheme(), value ? 1 : 0) << value;
    }
    ::RegSetKeyValueA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH, "SystemUsesLightTheme", REG_SZ,
                      "1", 2);
    // The text "1" has the wrong registry type, so it counts as unknown instead of being
    // converted.
    EXPECT_EQ(ReadSystemUsesLightTheme(), -1);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH);
}

// Three states count as full screen. The last row passes a bare number through a cast and must
// come out as not full screen.
TEST(FullScreenTest, NotificationStatesThatMeanFullScreen) {
    struct Row {
        QUERY_USER_NOTIFICATION_STATE state;
        bool full;
    } rows[] = {
        {QUNS_NOT_PRESENT, false},           {QUNS_BUSY, true},
        {QUNS_RUNNING_D3D_FULL_SCREEN, true}, {QUNS_PRESENTATION_MODE, true},
        {QUNS_ACCEPTS_NOTIFICATIONS, false},  {QUNS_QUIET_TIME, false},
        {static_cast<QUERY_USER_NOTIFICATION_STATE>(7), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsFullScreenNotificationState(row.state), row.full) << row.state;
}

TEST(TaskbarOptionsTest, CommandLines) {
    using A = TaskbarOptions::Action;
    // Help wins when given together with exit, an option missing its file name is bad, and so is a
    // word without its dashes.
    struct Row {
        int line;
        std::vector<std::string> args;
        A action;
        bool autostart;
        std::string dump;
    } rows[] = {
        {__LINE__, {}, A::Run, false, ""},
        {__LINE__, {"--autostart"}, A::Run, true, ""},
        {__LINE__, {"--exit"}, A::Exit, false, ""},
        {__LINE__, {"--help"}, A::Help, false, ""},
        {__LINE__, {"--exit", "--help"}, A::Help, false, ""},
        {__LINE__, {"--dump-bitmap", "a.png"}, A::Run, false, "a.png"},
        {__LINE__, {"--dump-bitmap"}, A::Bad, false, ""},
        {__LINE__, {"--bogus"}, A::Bad, false, ""},
        {__LINE__, {"autostart"}, A::Bad, false, ""},
    };
    for (const Row& row : rows) {
        const TaskbarOptions options = ParseTaskbarOptions(row.args);
        EXPECT_EQ(options.action, row.action) << "line " << row.line;
        // A rejected command line promises only an error text, so the other fields are not
        // compared.
        if (row.action == A::Bad) {
            EXPECT_FALSE(options.error.empty()) << "line " << row.line;
            continue;
        }
        EXPECT_EQ(options.autostart, row.autostart) << "line " << row.line;
        EXPECT_EQ(options.dumpBitmap, row.dump) << "line " << row.line;
    }
    const std::string usage = TaskbarUsage();
    for (const char* option : {"--autostart", "--dump-bitmap", "--exit", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

struct MenuItem {
    UINT id, type, state;
    std::string text;
};

// Copies the menu's items into plain values, in menu order, so the test can compare them by index.
std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Zeroed for each item, so a separator, which has no string, yields empty text.
        char text[128] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        // The call overwrites cch with the length it found, so it has to be set again for each
        // item. Text beyond 127 characters would be cut.
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, info.fType, info.fState, text});
    }
    return items;
}

TEST(ClockMenuTest, ItemsInOrderWithTheirChecksAndThePauseItemsWording) {
    const struct {
        bool autostart, hold, paused;
        const char* pauseText;
    } rows[] = {
        {false, true, false, "Pause reminders for an hour"},
        {true, false, false, "Pause reminders for an hour"},
        {false, false, true, "Resume reminders"},
        {true, true, true, "Resume reminders"},
    };
    for (const auto& row : rows) {
        // Adds the pause wording to any failure inside the loop, since the rows carry no line
        // number.
        SCOPED_TRACE(row.pauseText);
        ClockMenuState state;
        state.autostartOn = row.autostart;
        state.holdInFullScreen = row.hold;
        state.remindersPaused = row.paused;
        const winhandle::UniqueHMenu menu = BuildClockMenu(state);
        ASSERT_TRUE(menu);
        const std::vector<MenuItem> items = ItemsOf(menu.get());
        // Must be an ASSERT: the fixed indexes below would run past the end of a shorter list.
        ASSERT_EQ(items.size(), 8u);
        EXPECT_EQ(items[0].text, "Date/Time Properties...");
        EXPECT_EQ(items[0].id, static_cast<UINT>(CMD_DATE_TIME));
        EXPECT_TRUE(items[0].state & MFS_DEFAULT);
        EXPECT_EQ(items[1].text, "Tickvane Options...");
        EXPECT_EQ(items[1].id, static_cast<UINT>(CMD_OPTIONS));
        EXPECT_TRUE(items[2].type & MFT_SEPARATOR);
        EXPECT_EQ(items[3].text, "Hold reminders in full screen");
        EXPECT_EQ(items[3].id, static_cast<UINT>(CMD_HOLD_IN_FULL_SCREEN));
        // Comparing with 0 turns the masked bit into a bool, which can then be matched with
        // row.hold.
        EXPECT_EQ((items[3].state & MFS_CHECKED) != 0, row.hold);
        EXPECT_EQ(items[4].text, row.pauseText);
        EXPECT_EQ(items[4].id, static_cast<UINT>(CMD_PAUSE_REMINDERS));
        // The pause item shows its state by its wording alone, so it stays unticked even when
        // reminders are paused.
        EXPECT_FALSE(items[4].state & MFS_CHECKED);
        EXPECT_TRUE(items[5].type & MFT_SEPARATOR);
        EXPECT_EQ(items[6].text, "Start with Windows");
        EXPECT_EQ(items[6].id, static_cast<UINT>(CMD_AUTOSTART));
        EXPECT_EQ((items[6].state & MFS_CHECKED) != 0, row.autostart);
        EXPECT_EQ(items[7].text, "Exit");
        EXPECT_EQ(items[7].id, static_cast<UINT>(CMD_EXIT));
    }
}

std::string RunValue() {
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    if (::RegGetValueA(HKEY_CURRENT_USER, RUN_KEY_PATH, "Tickvane", RRF_RT_REG_SZ, nullptr,
                       buffer, &size) != ERROR_SUCCESS)
        return "<none>";
    return buffer;
}

TEST(AutoStartTest, RunValueIsTheQuotedPathWithTheOption) {
    const std::string path = "C:\\Program Files\\Tickvane\\TickvaneTaskbar.exe";
    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, RUN_KEY_PATH, "Tickvane");
    EXPECT_FALSE(IsAutoStartOn(path));
    ASSERT_TRUE(SetAutoStart(path, true));
    // The path contains a space, so the quotes are what keep it one argument, apart from the
    // option after it.
    EXPECT_EQ(RunValue(), "\"C:\\Program Files\\Tickvane\\TickvaneTaskbar.exe\" --autostart");
    EXPECT_TRUE(IsAutoStartOn(path));
    // Paths are compared without regard to case, but a different folder with the same file name
    // doesn't match.
    EXPECT_TRUE(IsAutoStartOn("c:\\program files\\tickvane\\tickvanetaskbar.exe"));
    EXPECT_FALSE(IsAutoStartOn("C:\\Other\\TickvaneTaskbar.exe"));
    // Another program's value under the name is not ours.
    ::RegSetKeyValueA(HKEY_CURRENT_USER, RUN_KEY_PATH, "Tickvane", REG_SZ,
                      "C:\\Program Files\\Tickvane\\TickvaneTaskbar.exe", 48);
    EXPECT_FALSE(IsAutoStartOn(path));
    // Switching off deletes the value by its name, whatever it holds: here it is the bare path
    // that IsAutoStartOn has just refused.
    ASSERT_TRUE(SetAutoStart(path, false));
    EXPECT_EQ(RunValue(), "<none>");
    EXPECT_TRUE(SetAutoStart(path, false));  // already gone
}

// Set by the window procedure and read by the wait condition, both on the test thread, so it needs
// no lock.
bool g_bAskedToExit = false;
LRESULT CALLBACK ExitListener(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 7)
        g_bAskedToExit = true;
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(SingleInstanceTest, SecondCopyFindsTheFirstAndAsksItToExit) {
    char name[64];
    // The process id keeps test runs going on at the same time from finding each other's instance.
    std::snprintf(name, sizeof name, "Local\\TickvaneTests.Instance-%lu", ::GetCurrentProcessId());
    EXPECT_EQ(CSingleInstance::RequestExit(name, 100), CSingleInstance::EXIT_NONE_RUNNING);

    CSingleInstance first(name);
    ASSERT_TRUE(first.Acquire());
    {
        // The second copy is destroyed at the end of this block, and the first must still count as
        // running afterwards.
        CSingleInstance second(name);
        EXPECT_FALSE(second.Acquire());
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ExitListener;
    wc.lpszClassName = "TickvaneTestExitListener";
    ::RegisterClassA(&wc);
    // A message-only window is enough: it is never shown but still receives the exit message, on
    // the thread that created it.
    const HWND hwnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, nullptr, nullptr);
    ASSERT_TRUE(first.ListenForExit(hwnd, WM_APP + 7));

    // Starts at a value the test would reject, so the check below passes only if the other thread
    // stored its answer.
    CSingleInstance::ExitResult result = CSingleInstance::EXIT_STILL_RUNNING;
    // RequestExit waits for the running copy to go, so it needs its own thread while this one
    // pumps the message and releases.
    std::thread other([&] { result = CSingleInstance::RequestExit(name, 20000); });
    // An EXPECT and not an ASSERT, because leaving the test here would destroy a thread not yet
    // joined, which ends the whole program.
    EXPECT_TRUE(testsupport::PumpUntil([] { return g_bAskedToExit; }));
    // Release has to come before the join, or this thread would wait for a request that is itself
    // waiting for the release.
    first.Release();
    other.join();
    EXPECT_EQ(result, CSingleInstance::EXIT_CLOSED);
    ::DestroyWindow(hwnd);

    // Released: a new start is the first again.
    CSingleInstance again(name);
    EXPECT_TRUE(again.Acquire());
}

}  // namespace
