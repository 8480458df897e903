// The program on taskbars that the test makes itself, in its own process (the explorer check
// is given a seam): docking, following, full screen, colours, menu commands, the band check.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/tests/ModalDriver.h"
#include "resources/resource.h"
#include "settings/TaskbarSettings.h"
#include "taskbar/AutoStart.h"
#include "taskbar/BandPresence.h"
#include "taskbar/ClockMenu.h"
#include "taskbar/TaskbarApp.h"
#include "taskbar/TaskbarTheme.h"
#include "reminder/tests/PopupDriver.h"
#include "testsupport/MessagePump.h"
#include "testsupport/SettingsKey.h"
#include "window/TickvaneDlg.h"

using testsupport::PumpUntil;

namespace {

// Stands in for the explorer check: the taskbars made by this process pass, and those of a real
// shell on the same desktop are left out.
bool OwnProcess(DWORD processId) { return processId == ::GetCurrentProcessId(); }

// The last input lies 0x10000000 milliseconds, about three days, before the current tick count, so
// the user counts as long away.
class IdleInput : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = 0;
        return true;
    }
    // The same fixed count as in BusyInput: the two differ only in the time of the last input.
    DWORD GetTickCount() override { return 0x10000000; }
};
IdleInput g_idle;

// Input a moment ago, every time it is asked: a working period runs.
class BusyInput : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = 0x10000000;
        return true;
    }
    DWORD GetTickCount() override { return 0x10000000; }
};
BusyInput g_busy;

// The clock's time, set by the test.
DateTime g_now{46000.5, TimeStatus::Valid};
// Read through g_now at every call, so a test moves the program's time by changing g_now.days; one
// minute is 60.0 / 86400.0. SetUp does not put g_now back, so tests must rely on differences and
// not on a certain time.
DateTime TestNow() { return g_now; }

// What the program is told when it asks the shell about full screen. SetUp puts it back, so a
// state left by one test does not reach the next.
QUERY_USER_NOTIFICATION_STATE g_state = QUNS_ACCEPTS_NOTIFICATIONS;
HRESULT WINAPI FakeQuery(QUERY_USER_NOTIFICATION_STATE* state) {
    *state = g_state;
    return S_OK;
}

struct Launch {
    std::string file, parameters;
    HWND owner = nullptr;
};
// Collects the launches of one test; SetUp empties it.
std::vector<Launch> g_launches;
HINSTANCE WINAPI FakeShellExecute(HWND owner, LPCSTR, LPCSTR file, LPCSTR parameters, LPCSTR,
                                  INT) {
    g_launches.push_back({file ? file : "", parameters ? parameters : "", owner});
    // ShellExecute reports success with a value above 32, so 42 reads as a launch that worked.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

const char PROGRAM_PATH[] = "C:\\Program Files\\Tickvane\\TickvaneTaskbar.exe";

// The brush matters: DefWindowProc fills the window with it, and that fill is what the brightness
// test reads from the screen. Registering a name a second time fails without effect here, which
// lets two tests ask for the same full-screen class.
void RegisterTestClass(const char* name, HBRUSH brush) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
}

// The primary monitor's size: the tests place their taskbars relative to it.
LONG W = 1280;
// Starting values only: SetUp replaces both before each test body runs.
LONG H = 1024;

// Each test builds its own taskbars, starts the program on them and inspects the real windows that
// result. Settings must be stored before StartApp, and time moves on by calling Tick. The taskbars
// carry the shell's class names, so the program's normal search finds them.
class TaskbarAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterTestClass(PRIMARY_TASKBAR_CLASS, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        RegisterTestClass(SECONDARY_TASKBAR_CLASS, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        RegisterTestClass(NOTIFICATION_AREA_CLASS, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    }

    void SetUp() override {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
        // The tests use right and bottom as width and height, which holds only with the monitor's
        // corner at 0,0.
        ASSERT_EQ(info.rcMonitor.left, 0);
        ASSERT_EQ(info.rcMonitor.top, 0);
        W = info.rcMonitor.right;
        H = info.rcMonitor.bottom;
        testsupport::DeleteSettingsKey();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH);
        // Light is the starting point, so the text is black unless a test changes the setting.
        SetLightTheme(1);
        g_state = QUNS_ACCEPTS_NOTIFICATIONS;
        g_launches.clear();
        // Stored so that the program loads a known short format, whatever the defaults are.
        ClockSettings settings;
        settings.Format = "%H:%M";
        SaveSettings(settings);
    }

    void TearDown() override {
        // The program goes first, while the taskbars that own its clock windows still exist.
        // Destroying an owner also destroys the windows it owns, so the other order would take the
        // clocks away beneath a live program.
        m_app.reset();
        // Some tests destroy a window themselves, and child windows go with their parent, hence
        // the IsWindow check before each DestroyWindow.
        for (HWND hwnd : m_windows)
            if (::IsWindow(hwnd))
                ::DestroyWindow(hwnd);
        // Handles what the destroyed windows left in the queue, so the next test starts with it
        // drained.
        testsupport::PumpPending();
    }

    // 0 is dark and 1 is light. A negative value removes the registry value, which is how a test
    // gets the case of a missing setting.
    static void SetLightTheme(int value) {
        if (value < 0) {
            ::RegDeleteKeyValueA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH, "SystemUsesLightTheme");
            return;
        }
        const DWORD v = static_cast<DWORD>(value);
        ::RegSetKeyValueA(HKEY_CURRENT_USER, PERSONALIZE_KEY_PATH, "SystemUsesLightTheme",
                          REG_DWORD, &v, sizeof v);
    }

    // With a parent the rectangle is in the parent's client coordinates, otherwise in screen
    // coordinates. The window is painted before the call returns, so its brush is there for a
    // brightness reading. TearDown destroys it.
    HWND MakeWindow(const char* cls, RECT rc, HWND parent = nullptr) {
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        const HWND hwnd = ::CreateWindowExA(parent ? 0 : WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "",
                                            style, rc.left, rc.top, rc.right - rc.left,
                                            rc.bottom - rc.top, parent, nullptr,
                                            ::GetModuleHandleA(nullptr), nullptr);
        EXPECT_TRUE(hwnd) << cls;
        ::UpdateWindow(hwnd);
        m_windows.push_back(hwnd);
        return hwnd;
    }
    HWND MakeTaskbar(RECT rc, bool primary = true) {
        return MakeWindow(primary ? PRIMARY_TASKBAR_CLASS : SECONDARY_TASKBAR_CLASS, rc);
    }

    // Starts the program with its outside contacts replaced: shell check, input times, launching,
    // full-screen query and program path. Without pfnNow the seams keep their own default clock. A
    // test that starts twice resets m_app first, because make_unique builds the new program before
    // the assignment destroys the old one.
    CTaskbarClockApp& StartApp(IInputClock* input = &g_idle, DateTime (*pfnNow)() = nullptr) {
        TaskbarAppSeams seams;
        if (pfnNow)
            seams.pfnNow = pfnNow;
        seams.pfnIsShell = &OwnProcess;
        seams.pInputClock = input;
        seams.pfnShellExecute = &FakeShellExecute;
        seams.pfnQueryNotificationState = &FakeQuery;
        seams.programPath = PROGRAM_PATH;
        m_app = std::make_unique<CTaskbarClockApp>(seams);
        EXPECT_TRUE(m_app->Start());
        // Lets messages posted during the start arrive before the test looks at the windows.
        testsupport::PumpPending();
        return *m_app;
    }

    // The clock windows of this thread.
    static std::vector<HWND> ClockWindows() {
        // Asks the system instead of the program's own list, so a window the program has lost
        // track of is still found.
        std::vector<HWND> found;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hwnd, LPARAM lParam) -> BOOL {
                char name[64] = {};
                ::GetClassNameA(hwnd, name, sizeof name);
                if (std::string(name) == CLOCK_WINDOW_CLASS)
                    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
                // TRUE keeps the enumeration going; FALSE would stop it at the first clock.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static RECT RectOf(HWND hwnd) {
        RECT rc = {};
        ::GetWindowRect(hwnd, &rc);
        return rc;
    }
    // GetParent would not do for every window style, while GW_OWNER gives the owner and not a
    // parent.
    static HWND OwnerOf(HWND hwnd) { return ::GetWindow(hwnd, GW_OWNER); }
    static bool Shown(HWND hwnd) { return ::IsWindowVisible(hwnd) != FALSE; }

    HWND OnlyClock() {
        const std::vector<HWND> clocks = ClockWindows();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. With several clocks the first one is returned, with none null.
        EXPECT_EQ(clocks.size(), 1u);
        return clocks.empty() ? nullptr : clocks.front();
    }

    std::unique_ptr<CTaskbarClockApp> m_app;
    std::vector<HWND> m_windows;
};

TEST_F(TaskbarAppTest, OneClockAtTheTaskbarsEndOwnedByItWithTheLayeredStyles) {
    const HWND taskbar = MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();
    ASSERT_TRUE(clock);
    EXPECT_EQ(OwnerOf(clock), taskbar);
    // Masking with both bits also proves that WS_CHILD is not set: the clock is owned by the
    // taskbar, not a child of it.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(clock, GWL_STYLE)) & (WS_POPUP | WS_CHILD),
              static_cast<DWORD>(WS_POPUP));
    const DWORD ex = static_cast<DWORD>(::GetWindowLongA(clock, GWL_EXSTYLE));
    for (DWORD bit : {DWORD(WS_EX_LAYERED), DWORD(WS_EX_TOOLWINDOW), DWORD(WS_EX_TOPMOST),
                      DWORD(WS_EX_NOACTIVATE)})
        EXPECT_TRUE(ex & bit) << std::hex << bit;
    EXPECT_TRUE(Shown(clock));
    const RECT rc = RectOf(clock);
    EXPECT_EQ(rc.right, W);
    // The clock takes the full height of a horizontal taskbar.
    EXPECT_EQ(rc.top, H - 40);
    EXPECT_EQ(rc.bottom, H);
    // The text's measured width, never below the minimum.
    ASSERT_EQ(app.Clocks().size(), 1u);
    const CTaskbarClock& c = *app.Clocks().front();
    // A text that needs 52 pixels gives a window of 70, one that needs 90 gives 90.
    EXPECT_EQ(rc.right - rc.left, std::max(70L, static_cast<long>(c.Layout().minimum.cx)));
    EXPECT_EQ(c.Bitmap().Width(), rc.right - rc.left);
    EXPECT_EQ(c.Bitmap().Height(), 40);
    // The corner holds no text, so it must have the barely visible background with alpha 1.
    EXPECT_EQ(c.Bitmap().Pixel(0, 0), 0x01000000u);
}

TEST_F(TaskbarAppTest, KeepsClearOfTheNotificationArea) {
    const HWND taskbar = MakeTaskbar({0, H - 40, W, H});
    // Child coordinates: the area fills the last 130 pixels of the taskbar, so its left edge lies
    // at W - 130 on the screen as well.
    const HWND notify = MakeWindow(NOTIFICATION_AREA_CLASS, {W - 130, 0, W, 40}, taskbar);
    StartApp();
    EXPECT_EQ(RectOf(OnlyClock()).right, W - 130);
    // A hidden notification area gives no area.
    ::ShowWindow(notify, SW_HIDE);
    // No location event is sent by hand here, so the tick itself has to notice the change.
    m_app->Tick();
    EXPECT_EQ(RectOf(OnlyClock()).right, W);
}

TEST_F(TaskbarAppTest, MovingAndResizingTheTaskbarMovesTheClock) {
    const HWND taskbar = MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();

    // As the shell's location event reports it.
    ::SetWindowPos(taskbar, nullptr, 0, 0, W, 48, SWP_NOZORDER | SWP_NOACTIVATE);
    app.OnTaskbarEvent(EVENT_OBJECT_LOCATIONCHANGE, taskbar);
    RECT rc = RectOf(clock);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.bottom, 48);
    EXPECT_EQ(rc.right, W);

    // Without an event (Wine sends none), the next tick finds it.
    ::SetWindowPos(taskbar, nullptr, 100, 900, 1000, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    app.Tick();
    rc = RectOf(clock);
    // The right edge is 100 + 1000 = 1100 and the bottom 900 + 30 = 930, so nothing in the result
    // comes from the monitor's size.
    EXPECT_EQ(rc.top, 900);
    EXPECT_EQ(rc.bottom, 930);
    EXPECT_EQ(rc.right, 1100);
    // The same handle as at the start: following the taskbar moves the window and does not create
    // a new one.
    EXPECT_EQ(OnlyClock(), clock);
}

TEST_F(TaskbarAppTest, ANewTaskbarAfterTaskbarCreatedGetsTheClockAndNoWindowStaysBehind) {
    const HWND first = MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    ASSERT_TRUE(OnlyClock());

    ::DestroyWindow(first);
    // The system destroys the owned clock window along with the taskbar. The program must then
    // drop its own entry, so both lists have to become empty.
    EXPECT_TRUE(PumpUntil([&] { return ClockWindows().empty() && app.Clocks().empty(); }));

    const HWND second = MakeTaskbar({0, 0, W, 40});
    ::PostMessageA(HWND_BROADCAST, ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return app.Clocks().size() == 1; }));
    const HWND clock = OnlyClock();
    ASSERT_TRUE(clock);
    // Being owned by the second taskbar shows that the clock was made anew, since the first one
    // went with its owner.
    EXPECT_EQ(OwnerOf(clock), second);
    EXPECT_EQ(RectOf(clock).top, 0);
}

TEST_F(TaskbarAppTest, SecondaryTaskbarsComeAndGo) {
    const HWND primary = MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    ASSERT_EQ(app.Clocks().size(), 1u);

    // The shell's create event for the new taskbar docks a clock on it.
    const HWND secondary = MakeTaskbar({0, 0, W / 2, 30}, false);
    // Waits by pumping messages, because the test reports nothing to the program itself.
    EXPECT_TRUE(PumpUntil([&] { return app.ClockOn(secondary) != nullptr; }));
    // The display change is sent before any pumping, and SendMessage returns only after it was
    // handled, so the clock must exist right away.
    const HWND another = MakeTaskbar({W / 2, 0, W, 30}, false);
    ::SendMessageA(app.GetSafeHwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(W, H));
    ASSERT_TRUE(app.ClockOn(another));
    // One primary and two secondary taskbars.
    EXPECT_EQ(ClockWindows().size(), 3u);
    EXPECT_EQ(RectOf(app.ClockOn(another)->GetSafeHwnd()).right, W);
    EXPECT_EQ(OwnerOf(app.ClockOn(secondary)->GetSafeHwnd()), secondary);
    EXPECT_FALSE(app.ClockOn(secondary)->Primary());
    EXPECT_TRUE(app.ClockOn(primary)->Primary());

    ::DestroyWindow(secondary);
    // The count must fall to exactly two: the loss of one taskbar may not take the clocks of the
    // others.
    EXPECT_TRUE(PumpUntil([&] { return app.Clocks().size() == 2 && ClockWindows().size() == 2; }));
    EXPECT_FALSE(app.ClockOn(secondary));
    EXPECT_TRUE(app.ClockOn(primary));
    EXPECT_TRUE(app.ClockOn(another));
}

TEST_F(TaskbarAppTest, ShowOnAllTaskbarsZeroKeepsToThePrimary) {
    // Stored before the start, where the program loads its settings.
    testsupport::StoreInt("", "ShowOnAllTaskbars", 0);
    const HWND primary = MakeTaskbar({0, H - 40, W, H});
    MakeTaskbar({0, 0, W / 2, 30}, false);
    CTaskbarClockApp& app = StartApp();
    ASSERT_EQ(app.Clocks().size(), 1u);
    EXPECT_EQ(OwnerOf(OnlyClock()), primary);
    // A second search for taskbars must respect the setting as well, not only the one at the
    // start.
    app.Redock();
    EXPECT_EQ(ClockWindows().size(), 1u);
}

TEST_F(TaskbarAppTest, VerticalTaskbarTakesTheClockAtItsBottom) {
    // Taller than wide: 60 pixels across and the full height of the monitor.
    MakeTaskbar({W - 60, 0, W, H});
    CTaskbarClockApp& app = StartApp();
    const RECT rc = RectOf(OnlyClock());
    EXPECT_EQ(rc.left, W - 60);
    EXPECT_EQ(rc.right, W);
    EXPECT_EQ(rc.bottom, H);
    // On a vertical bar the clock takes the whole width, and the text decides its height, with 16
    // pixels as the least.
    EXPECT_EQ(rc.bottom - rc.top, std::max(16L, static_cast<long>(app.Clocks().front()->Layout().minimum.cy)));
    EXPECT_TRUE(app.Clocks().front()->Docked().vertical);
}

TEST_F(TaskbarAppTest, StoredOffsetAndDraggingIt) {
    testsupport::StoreInt("", "TaskbarClockOffset", 100);
    MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();
    // The offset counts from the end of the taskbar towards its start. The numbers in this test
    // hold at 96 DPI, where one stored unit is one pixel.
    EXPECT_EQ(RectOf(clock).right, W - 100);

    // Dragged 40 pixels further towards the start.
    ::SetCursorPos(W - 130, H - 20);
    ::SendMessageA(clock, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SetCursorPos(W - 170, H - 20);
    ::SendMessageA(clock, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(clock, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The position within the messages stays at 5,5, so the distance can only come from the
    // cursor: W - 130 to W - 170 is 40 pixels, and 100 + 40 = 140.
    EXPECT_EQ(RectOf(clock).right, W - 140);
    int stored = 0;
    // Letting the button go stores the new offset; no exit is needed for that.
    EXPECT_TRUE(testsupport::ReadStoredInt("", "TaskbarClockOffset", &stored));
    EXPECT_EQ(stored, 140);
    EXPECT_EQ(app.ClockOffset96(), 140);
}

TEST_F(TaskbarAppTest, AutoHiddenTaskbarOffTheScreenHidesTheClock) {
    // Only the top 2 of its 40 pixels are on the screen, as with a taskbar that hides itself. The
    // window itself remains visible, so its style alone does not tell the program to hide the
    // clock.
    const HWND taskbar = MakeTaskbar({0, H - 2, W, H + 38});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();
    EXPECT_FALSE(Shown(clock));
    ::SetWindowPos(taskbar, nullptr, 0, H - 40, W, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    app.OnTaskbarEvent(EVENT_OBJECT_LOCATIONCHANGE, taskbar);
    EXPECT_TRUE(Shown(clock));
    ::SetWindowPos(taskbar, nullptr, 0, H - 2, W, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    // The way back is found by the tick alone, the way in by the event, so both paths are covered.
    app.Tick();
    EXPECT_FALSE(Shown(clock));
}

TEST_F(TaskbarAppTest, FullScreenForegroundHidesTheClockAndAMaximisedWindowDoesNot) {
    MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();
    ASSERT_TRUE(Shown(clock));

    RegisterTestClass("TickvaneTestFullScreen", static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const HWND full = ::CreateWindowExA(WS_EX_TOPMOST, "TickvaneTestFullScreen", "full",
                                        WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
    ::SetForegroundWindow(full);
    // The foreground window can change with a delay, and a tick before that would still judge the
    // old one.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == full; }));
    app.Tick();
    EXPECT_FALSE(Shown(clock));
    ::DestroyWindow(full);
    app.Tick();
    // Destroying the window brings the clock back at the next tick, without a restart or a new
    // dock by the test.
    EXPECT_TRUE(Shown(clock));

    const HWND maximised = ::CreateWindowExA(0, "TickvaneTestFullScreen", "max",
                                             WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                             ::GetModuleHandleA(nullptr), nullptr);
    ::ShowWindow(maximised, SW_SHOWMAXIMIZED);
    ::SetForegroundWindow(maximised);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == maximised; }));
    // Proves that the window really is maximised; otherwise a visible clock would say nothing
    // about this case.
    ASSERT_TRUE(::IsZoomed(maximised));
    app.Tick();
    EXPECT_TRUE(Shown(clock));

    // The shell's own word counts too.
    g_state = QUNS_RUNNING_D3D_FULL_SCREEN;
    app.Tick();
    // The maximised window is still in front and only the shell's answer has changed, so that
    // answer alone hides the clock.
    EXPECT_FALSE(Shown(clock));
    g_state = QUNS_ACCEPTS_NOTIFICATIONS;
    app.Tick();
    EXPECT_TRUE(Shown(clock));
    ::DestroyWindow(maximised);
}

// Every fully covered pixel of the picture, as a set of colours.
std::vector<std::uint32_t> OpaqueColours(const CTaskbarClock& clock) {
    std::vector<std::uint32_t> colours;
    const CAlphaBitmap& b = clock.Bitmap();
    // Partly covered pixels are skipped because they hold scaled values of the colour, one for
    // each degree of coverage. What remains is the plain text colour, and each colour is listed
    // once.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.Pixel(x, y) >> 24) == 255 &&
                std::find(colours.begin(), colours.end(), b.Pixel(x, y)) == colours.end())
                colours.push_back(b.Pixel(x, y));
    return colours;
}

TEST_F(TaskbarAppTest, LightAndDarkFromTheSettingAndRepaintedOnSettingChange) {
    ClockSettings settings;
    settings.Format = "%H:%M";
    // A shadow would add its own opaque colour, and the comparisons below expect exactly one.
    settings.ShadowText = false;
    SaveSettings(settings);
    SetLightTheme(0);
    MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    // The reference is used again after the setting changes, so the program must repaint this
    // clock object and not replace it.
    const CTaskbarClock& clock = *app.Clocks().front();
    EXPECT_EQ(clock.TextColor(), RGB(255, 255, 255));
    EXPECT_EQ(OpaqueColours(clock), std::vector<std::uint32_t>{0xFFFFFFFFu});

    SetLightTheme(1);
    ::SendMessageA(app.GetSafeHwnd(), WM_SETTINGCHANGE, 0,
                   reinterpret_cast<LPARAM>("ImmersiveColorSet"));
    // SendMessage returns after the message was handled, so no pumping is needed before the check.
    EXPECT_EQ(clock.TextColor(), RGB(0, 0, 0));
    EXPECT_EQ(OpaqueColours(clock), std::vector<std::uint32_t>{0xFF000000u});
}

TEST_F(TaskbarAppTest, WithoutTheSettingTheTaskbarsBrightnessDecides) {
    SetLightTheme(-1);
    const HWND light = MakeTaskbar({0, H - 40, W, H});         // white brush
    const HWND dark = MakeTaskbar({0, 0, W, 40}, false);       // black brush
    // The clocks read the screen when they are created, so the two fills must be drawn before the
    // start.
    testsupport::PumpPending();
    CTaskbarClockApp& app = StartApp();
    ASSERT_TRUE(app.ClockOn(light) && app.ClockOn(dark));
    // Far from the limit of 128 on either side, so small differences in the drawn colours do not
    // decide the test.
    EXPECT_GE(app.ClockOn(light)->Brightness(), 200);
    EXPECT_EQ(app.ClockOn(light)->TextColor(), RGB(0, 0, 0));
    EXPECT_LE(app.ClockOn(dark)->Brightness(), 50);
    EXPECT_EQ(app.ClockOn(dark)->TextColor(), RGB(255, 255, 255));
}

// The program's entry in the Run key. A value that is missing or is not a string gives the marker,
// which keeps it apart from an empty string.
std::string RunValue() {
    char buffer[H] = {};
    DWORD size = sizeof buffer;
    if (::RegGetValueA(HKEY_CURRENT_USER, RUN_KEY_PATH, "Tickvane", RRF_RT_REG_SZ, nullptr,
                       buffer, &size) != ERROR_SUCCESS)
        return "<none>";
    return buffer;
}

TEST_F(TaskbarAppTest, MenuCommandsAndTheDoubleClick) {
    MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    const HWND clock = OnlyClock();

    ::RegDeleteKeyValueA(HKEY_CURRENT_USER, RUN_KEY_PATH, "Tickvane");
    app.RunCommand(CMD_AUTOSTART);
    // The path contains a space, so it must stand in quotes for Windows to split the line after
    // the program name.
    EXPECT_EQ(RunValue(), "\"C:\\Program Files\\Tickvane\\TickvaneTaskbar.exe\" --autostart");
    app.RunCommand(CMD_AUTOSTART);
    // The command is a toggle: the second call removes the value. The test deletes it beforehand
    // so that the first call switches it on.
    EXPECT_EQ(RunValue(), "<none>");

    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, MAX_PATH);
    // The full path in the system directory is expected, so the launch does not depend on a search
    // for the bare name.
    const std::string rundll = std::string(system) + "\\rundll32.exe";
    app.RunCommand(CMD_DATE_TIME);
    ::SendMessageA(clock, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    // One launch from the menu command and one from the double click; both must be the same.
    ASSERT_EQ(g_launches.size(), 2u);
    for (const Launch& launch : g_launches) {
        EXPECT_EQ(launch.file, rundll);
        EXPECT_EQ(launch.parameters, "shell32.dll,Control_RunDLL TimeDate.cpl");
    }

    // Options: a new format, applied with OK, shows and is stored.
    dialogs_tests::ModalDriver driver;
    // The options dialog is modal, so RunCommand does not return until it closes. The driver
    // therefore runs the script on the open dialog, and OK is posted so that the script can finish
    // first.
    driver.Run("Tickvane Options", [&] { app.RunCommand(CMD_OPTIONS); },
               [](HWND dlg) {
                   ::SetDlgItemTextA(dlg, IDC_FORMAT, "%H.%M");
                   ::PostMessageA(dlg, WM_COMMAND, IDOK, 0);
               });
    EXPECT_TRUE(driver.ScriptRan());
    EXPECT_EQ(app.Settings().Format, "%H.%M");
    // The dot stands in the new format and not in the old one, so finding it shows that the
    // visible text was rebuilt.
    EXPECT_NE(app.Text().find('.'), std::string::npos);
    ClockSettings stored;
    LoadSettings(stored);
    EXPECT_EQ(stored.Format, "%H.%M");

    // Exit closes every window and saves.
    testsupport::DeleteSettingsKey();
    // The stored settings were deleted just before, so the offset read below can only have been
    // written by the exit.
    app.RunCommand(CMD_EXIT);
    // The app object outlives its windows here, which allows the test to ask it whether it has
    // closed.
    EXPECT_TRUE(PumpUntil([&] { return app.Closed(); }));
    EXPECT_TRUE(ClockWindows().empty());
    EXPECT_FALSE(::IsWindow(app.GetSafeHwnd()));
    int offset = -1;
    EXPECT_TRUE(testsupport::ReadStoredInt("", "TaskbarClockOffset", &offset));
    LoadSettings(stored);
    EXPECT_EQ(stored.Format, "%H.%M");
}

TEST_F(TaskbarAppTest, HoldAndPauseItemsChangeTheirStateAndOnlyTheHoldIsStored) {
    MakeTaskbar({0, H - 40, W, H});
    CTaskbarClockApp& app = StartApp();
    EXPECT_TRUE(app.HoldRemindersInFullScreen());
    app.RunCommand(CMD_HOLD_IN_FULL_SCREEN);
    EXPECT_FALSE(app.HoldRemindersInFullScreen());
    // Starts at a value the program does not store, so a failed read cannot pass for 0 or 1.
    int stored = -1;
    EXPECT_TRUE(testsupport::ReadStoredInt("", "HoldReminderInFullScreen", &stored));
    EXPECT_EQ(stored, 0);
    app.RunCommand(CMD_HOLD_IN_FULL_SCREEN);
    EXPECT_TRUE(testsupport::ReadStoredInt("", "HoldReminderInFullScreen", &stored));
    // Both directions are written at once, without waiting for the exit.
    EXPECT_EQ(stored, 1);

    EXPECT_FALSE(app.RemindersPaused());
    app.RunCommand(CMD_PAUSE_REMINDERS);
    EXPECT_TRUE(app.RemindersPaused());
    app.RunCommand(CMD_PAUSE_REMINDERS);
    EXPECT_FALSE(app.RemindersPaused());
    app.RunCommand(CMD_PAUSE_REMINDERS);
    // The pause is left on, so the old program ends while paused and the new one has something it
    // could wrongly take over.
    m_app.reset();
    // A pause is not stored: a new start resumes.
    EXPECT_FALSE(StartApp().RemindersPaused());
}

// A working limit below the period's length: the reminder is due at every check.
void SaveDueAtOnce() {
    ClockSettings settings;
    settings.Format = "%H:%M";
    // Even a period of 0 seconds is above -1.
    settings.WorkingSecondsThreshold = -1;
    SaveSettings(settings);
}

TEST_F(TaskbarAppTest, DueReminderWaitsForTheFullScreenToEndThenOpensOnce) {
    SaveDueAtOnce();
    MakeTaskbar({0, H - 40, W, H});
    RegisterTestClass("TickvaneTestFullScreen", static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const HWND full = ::CreateWindowExA(WS_EX_TOPMOST, "TickvaneTestFullScreen", "full",
                                        WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
    // Registered for TearDown in case an ASSERT ends the test before the window is destroyed
    // below.
    m_windows.push_back(full);
    ::SetForegroundWindow(full);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == full; }));

    remindertest::CPopupDriver driver;  // closes each popup as soon as it shows
    // Busy input keeps the working period running, and TestNow lets the test decide how long it
    // has lasted. The period starts here, at the first check.
    CTaskbarClockApp& app = StartApp(&g_busy, &TestNow);
    for (int tick = 0; tick < 3; ++tick) {
        // One minute for each tick, so three minutes have passed after the loop.
        g_now.days += 60.0 / 86400.0;
        app.Tick();
        // Without this an empty popup list could also mean that the reminder was not due for
        // another reason.
        EXPECT_TRUE(app.FullScreen());
    }
    EXPECT_TRUE(driver.Seen().empty()) << "opened over the full-screen window";
    EXPECT_EQ(TimeStatus::Valid, app.WorkStart().status) << "the period goes on";

    ::DestroyWindow(full);
    g_now.days += 60.0 / 86400.0;
    app.Tick();
    // One popup for the whole wait: the three held checks do not pile up.
    ASSERT_EQ(driver.Seen().size(), 1u);
    // Started at the first check, four minutes before.
    EXPECT_EQ(driver.Seen()[0].text,
              "You have been working without a break for 4 minutes.\r\n"
              "Please take a short break and relax.");
    EXPECT_FALSE(driver.TimedOut());
}

TEST_F(TaskbarAppTest, WithoutTheHoldTheReminderOpensInFullScreen) {
    SaveDueAtOnce();
    testsupport::StoreInt("", "HoldReminderInFullScreen", 0);
    MakeTaskbar({0, H - 40, W, H});
    // No window covers the screen here; the shell's answer alone stands for full screen.
    g_state = QUNS_PRESENTATION_MODE;
    remindertest::CPopupDriver driver;
    CTaskbarClockApp& app = StartApp(&g_busy, &TestNow);
    g_now.days += 60.0 / 86400.0;
    app.Tick();
    // Shows that the reminder opened during full screen and not because full screen went
    // unnoticed.
    EXPECT_TRUE(app.FullScreen());
    EXPECT_EQ(driver.Seen().size(), 1u);
    g_state = QUNS_ACCEPTS_NOTIFICATIONS;
}

TEST_F(TaskbarAppTest, PauseHoldsTheReminderForAnHourByTheClocksTime) {
    SaveDueAtOnce();
    MakeTaskbar({0, H - 40, W, H});
    remindertest::CPopupDriver driver;
    CTaskbarClockApp& app = StartApp(&g_busy, &TestNow);
    // The pause begins at the current g_now, so its end lies 60 minutes later on the test's clock.
    app.RunCommand(CMD_PAUSE_REMINDERS);
    // Checks at 10, 20, 30, 40 and 50 minutes, all within the hour. Hardly any real time passes,
    // so a pause measured with the system's clock would not end in this test.
    for (int minutes = 10; minutes <= 50; minutes += 10) {
        g_now.days += 10 * 60.0 / 86400.0;
        app.Tick();
    }
    EXPECT_TRUE(driver.Seen().empty()) << "opened during the pause";
    EXPECT_TRUE(app.RemindersPaused());
    g_now.days += 10 * 60.0 / 86400.0;  // an hour since the pause
    app.Tick();
    // The same tick that ends the pause also opens the reminder that was due all along.
    EXPECT_FALSE(app.RemindersPaused());
    EXPECT_EQ(driver.Seen().size(), 1u);
}

TEST_F(TaskbarAppTest, TheBandsWindowInsideTheTaskbarIsRecognised) {
    const HWND taskbar = MakeTaskbar({0, H - 40, W, H});
    EXPECT_FALSE(IsBandShownIn(taskbar));
    // An ordinary visible child must not be taken for the band.
    MakeWindow("STATIC", {0, 0, 50, 40}, taskbar);
    EXPECT_FALSE(IsBandShownIn(taskbar));

    // The band's own window, a few levels down as in a rebar.
    const HWND rebar = MakeWindow("STATIC", {100, 0, 400, 40}, taskbar);
    CWnd parent;
    // Wraps the existing window so that the dialog can be given a CWnd as its parent. The band
    // then sits two levels below the taskbar, so a look at the direct children alone would miss
    // it.
    parent.Attach(rebar);
    {
        CTickvaneDlg band(nullptr, &parent);
        ASSERT_TRUE(band.Create(IDD_TICKVANE_DIALOG, &parent));
        EXPECT_FALSE(IsBandShownIn(taskbar));  // created hidden, as the shell does
        band.ShowWindow(SW_SHOW);
        // Between this check and the one before only the visibility changed, so a hidden band does
        // not count as shown.
        EXPECT_TRUE(IsBandShownIn(taskbar));
        band.DestroyWindow();
        // With the band gone, its empty rebar does not count either.
        EXPECT_FALSE(IsBandShownIn(taskbar));
    }
    // Gives the window back unharmed, as its handle is in m_windows and TearDown destroys it.
    parent.Detach();
}

}  // namespace
