/*
 * Runs the clocks from one hidden window: Start loads the settings, makes the text, docks a clock
 * on each taskbar found and arms a timer that every tick sets anew. A tick prunes, re-docks what
 * moved, renews the text, then checks full screen and the working time, in that order because
 * later steps use what earlier ones found. Between ticks, window events of the taskbar's process
 * arrive through a hook on the same thread and dock or prune sooner. Clock windows read the shared
 * text and settings from here and report drags, painting and their own end. Work that would delete
 * a clock or end the program from inside a handler is posted instead.
 */
#include "taskbar/TaskbarApp.h"

#include <algorithm>
#include <cstdio>

#include "clock/ClockText.h"
#include "clock/TickSchedule.h"
#include "clock/TimeFormat.h"
#include "dialogs/ClockOptionsDlg.h"
#include "taskbar/AutoStart.h"
#include "taskbar/ClockMenu.h"
#include "taskbar/TaskbarTheme.h"
#include "tools/bandhost/PngWriter.h"

namespace {

// Posted, not called: a clock reports its end from its own window's last message, and erasing it
// there would delete an object whose method is still running.
constexpr UINT WM_PRUNE_CLOCKS = WM_APP + 1;

// The hook's callback has no context of its own; the program has one application.
CTaskbarClockApp* g_pHookedApp = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                         DWORD, DWORD) {
    // Only events about a window itself count, not those about its caret, scroll bars or child
    // elements.
    if (!g_pHookedApp || !hwnd || idObject != OBJID_WINDOW || idChild != CHILDID_SELF)
        return;
    // Called by the system: nothing may leave it. A failed re-dock waits for the next tick.
    try {
        g_pHookedApp->OnTaskbarEvent(event, hwnd);
    } catch (...) {
    }
}

bool RegisterControlClass() {
    // The static runs the registration once per process; a class that exists already is as good as
    // a new one.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = CONTROL_WINDOW_CLASS;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTaskbarClockApp, CWnd)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
    ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_PRUNE_CLOCKS, OnPrune)
    ON_MESSAGE(WM_SHOW_CLOCK_MENU, OnShowMenu)
END_MESSAGE_MAP()

CTaskbarClockApp::CTaskbarClockApp(TaskbarAppSeams seams)
    : m_seams(std::move(seams)),
      m_tracker(m_seams.pInputClock ? *m_seams.pInputClock : SystemInputClock(), m_seams.pfnNow) {
    if (m_seams.programPath.empty())
        m_seams.programPath = ProgramPath();
    // Room for the longest text: a tick then allocates nothing.
    m_strText.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    // Both strings need the room, since UpdateText swaps them on each call.
    m_strPrevText.reserve(TIME_TEXT_BUFFER_SIZE - 1);
}

CTaskbarClockApp::~CTaskbarClockApp() {
    Shutdown();
    if (m_hWnd)
        DestroyWindow();
}

bool CTaskbarClockApp::Start() {
    if (m_bStarted)
        return true;
    if (!RegisterControlClass())
        return false;
    // Hidden but top-level, not message-only: the system's broadcasts reach it.
    const HWND hwnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, CONTROL_WINDOW_CLASS, "Tickvane",
                                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
    if (!hwnd)
        return false;
    SubclassCreated(hwnd);
    // Set before the first Redock, which does nothing while the flag is false.
    m_bStarted = true;
    m_nTaskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");

    LoadSettings(m_settings);
    m_tracker.SetRules(m_settings);
    m_tracker.Reset();
    m_nLightTheme = ReadSystemUsesLightTheme();
    // The text and the theme come before Redock, because a new clock measures the one and picks
    // its colour by the other while it is being created.
    UpdateText(true);
    Redock();
    SetTimer(TICK_TIMER_ID, MillisecondsToNextTick());
    CheckWorkingTime();
    return true;
}

void CTaskbarClockApp::Shutdown() {
    if (!m_bStarted)
        return;
    // Dropped first: a tick, a re-dock or a taskbar event that still arrives then returns at once,
    // and a second Shutdown, as from the destructor after Close, saves nothing again.
    m_bStarted = false;
    Unhook();
    if (m_hWnd)
        KillTimer(TICK_TIMER_ID);
    m_clocks.clear();
    SaveSettings(m_settings);
    SaveTaskbarClockOffset(m_taskbarSettings);
}

void CTaskbarClockApp::Close() {
    // A modal run on the stack ends first; the close comes again from the loop.
    if (m_reminder.IsOpen()) {
        m_reminder.Close();
        PostMessageA(WM_CLOSE);
        return;
    }
    if (m_pOptionsDlg) {
        m_pOptionsDlg->ReleaseBand();
        PostMessageA(WM_CLOSE);
        return;
    }
    // Several closes may be queued by the reposting above; the closed callback runs for the first
    // that gets here.
    if (m_bClosed)
        return;
    Shutdown();
    m_bClosed = true;
    if (m_hWnd)
        DestroyWindow();
    if (m_pfnOnClosed)
        m_pfnOnClosed();
}

// The number of TaskbarCreated is known only at run time, so it is compared here and not in the
// message map. The test against 0 matters because 0 is WM_NULL, which ShowMenu posts: a failed
// registration would otherwise turn each of those into a re-dock.
LRESULT CTaskbarClockApp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Explorer started again: its taskbars are new windows.
    if (message == m_nTaskbarCreated && m_nTaskbarCreated != 0) {
        Redock();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CTaskbarClockApp::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == TICK_TIMER_ID)
        Tick();
    return 0;
}

LRESULT CTaskbarClockApp::OnSettingChange(WPARAM, LPARAM) {
    // Light or dark, fonts, sizes: all of it is cheap to take again, and rare.
    m_nLightTheme = ReadSystemUsesLightTheme();
    for (const auto& clock : m_clocks)
        clock->Refresh();
    return 0;
}

LRESULT CTaskbarClockApp::OnDisplayChange(WPARAM, LPARAM) {
    Redock();
    return 0;
}

LRESULT CTaskbarClockApp::OnClose(WPARAM, LPARAM) {
    Close();
    return 0;
}

LRESULT CTaskbarClockApp::OnPrune(WPARAM, LPARAM) {
    // Cleared before pruning, so that a clock that goes from here on can post again.
    m_bPrunePosted = false;
    Prune();
    return 0;
}

// Makes the text for now and repaints only when it differs from the one shown. After the swap
// m_strPrevText holds the shown text and m_strText the one before it, which is overwritten. When
// the text has no seconds, most ticks end at the comparison; force skips it.
void CTaskbarClockApp::UpdateText(bool force) {
    // The two strings trade places, each keeping its storage.
    m_strText.swap(m_strPrevText);
    DisplayedClockText(m_seams.pfnNow(), m_settings.Format, m_strText);
    if (!force && m_strText == m_strPrevText)
        return;
    for (const auto& clock : m_clocks)
        clock->Repaint();
}

void CTaskbarClockApp::Tick() {
    if (!m_bStarted)
        return;
    // Set again for just after the next whole second: a free-running period drifts.
    SetTimer(TICK_TIMER_ID, MillisecondsToNextTick());
    // Clocks whose taskbar is gone leave first, so the loop below reads only taskbars that were
    // still windows a moment ago.
    Prune();
    // The shell's events cover moves on Windows; the tick catches what a system does not
    // report (Wine sends no location changes), at the cost of reading a rectangle.
    for (const auto& clock : m_clocks)
        if (clock->TaskbarChanged())
            clock->Dock();
    UpdateText(false);
    // Before the working time, which reads m_bFullScreen to decide whether a reminder is held.
    CheckFullScreen();
    CheckWorkingTime();
}

// Answers two questions. Each clock hides when the shell reports full screen or the foreground
// window covers that clock's own monitor; m_bFullScreen asks the same of whichever monitor the
// foreground window is on. A film covering the second monitor, unreported by the shell, hides only
// the clock there, yet can hold the reminder.
void CTaskbarClockApp::CheckFullScreen() {
    const bool busy = ShellReportsFullScreen(m_seams.pfnQueryNotificationState);
    const HWND foreground = ::GetForegroundWindow();
    for (const auto& clock : m_clocks)
        clock->SetFullScreenHidden(busy || CoversMonitor(foreground, clock->Monitor()));
    m_bFullScreen =
        busy || (foreground && CoversMonitor(foreground, ::MonitorFromWindow(
                                                             foreground, MONITOR_DEFAULTTONULL)));
}

void CTaskbarClockApp::CheckWorkingTime() {
    DateTimeSpan elapsed;
    if (!m_tracker.Check(elapsed))
        return;
    // Held in full screen or paused: the tracker keeps counting and asks again next tick.
    if (!m_gate.MayOpen(m_seams.pfnNow(),
                        m_bFullScreen && m_taskbarSettings.HoldReminderInFullScreen))
        return;
    // The tracker is told only when the reminder was really shown; otherwise the next check asks
    // again.
    if (m_reminder.Show(this, elapsed))
        m_tracker.Reminded();
}

// Drops clocks whose window has gone or whose taskbar is no longer a window. Erasing deletes the
// objects, so this must not run from inside a clock's own method.
void CTaskbarClockApp::Prune() {
    m_clocks.erase(std::remove_if(m_clocks.begin(), m_clocks.end(),
                                  [](const std::unique_ptr<CTaskbarClock>& clock) {
                                      return clock->Gone() || !::IsWindow(clock->Taskbar());
                                  }),
                   m_clocks.end());
}

// Matches the taskbar's own handle, not its children. The pointer is borrowed from m_clocks and
// ends with the next prune or re-dock that drops the clock.
CTaskbarClock* CTaskbarClockApp::ClockOn(HWND hwndTaskbar) const {
    for (const auto& clock : m_clocks)
        if (clock->Taskbar() == hwndTaskbar)
            return clock.get();
    return nullptr;
}

// Brings m_clocks in line with the taskbars that exist now. With clocks on B and C and taskbars A
// and B found, C is erased, B docks again and A gets a new clock. The taskbar settings are read
// again first, so the choice of one or all taskbars is current.
void CTaskbarClockApp::Redock() {
    if (!m_bStarted)
        return;
    LoadTaskbarSettings(m_taskbarSettings);
    const std::vector<TaskbarWindow> taskbars =
        FindTaskbars(m_taskbarSettings.ShowOnAllTaskbars, m_seams.pfnIsShell);
    m_clocks.erase(std::remove_if(m_clocks.begin(), m_clocks.end(),
                                  [&](const std::unique_ptr<CTaskbarClock>& clock) {
                                      return clock->Gone() ||
                                             std::none_of(taskbars.begin(), taskbars.end(),
                                                          [&](const TaskbarWindow& t) {
                                                              return t.hwnd == clock->Taskbar();
                                                          });
                                  }),
                   m_clocks.end());
    HWND hwndPrimary = nullptr;
    for (const TaskbarWindow& taskbar : taskbars) {
        if (taskbar.primary)
            hwndPrimary = taskbar.hwnd;
        if (CTaskbarClock* clock = ClockOn(taskbar.hwnd)) {
            clock->Dock();
            continue;
        }
        auto clock = std::make_unique<CTaskbarClock>(*this, taskbar.hwnd, taskbar.primary);
        // A clock that could not make its window is not kept; the next Redock tries that taskbar
        // again.
        if (clock->Create())
            m_clocks.push_back(std::move(clock));
    }
    Hook(hwndPrimary ? hwndPrimary : taskbars.empty() ? nullptr : taskbars.front().hwnd);
    // New clocks learn at once whether to hide, instead of showing over a full-screen program
    // until the next tick.
    CheckFullScreen();
}

// Hooks belong to one process, so the same process with a live location hook keeps them. A
// restarted Explorer has a new process id, which replaces both; no taskbar at all gives 0, which
// only unhooks. A location hook that failed is tried again at the next Redock.
void CTaskbarClockApp::Hook(HWND hwndTaskbar) {
    DWORD processId = 0;
    if (hwndTaskbar)
        ::GetWindowThreadProcessId(hwndTaskbar, &processId);
    if (processId == m_nHookedProcess && (m_hLocationHook || !processId))
        return;
    Unhook();
    if (!processId)
        return;
    // Out of context: the callback runs on this thread from its message loop.
    m_hCreateHook.reset(::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE, nullptr,
                                          &OnWinEvent, processId, 0, WINEVENT_OUTOFCONTEXT));
    // A hook of its own: one range stretching from create to location change would also deliver
    // focus, selection and state events.
    m_hLocationHook.reset(::SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE,
                                            EVENT_OBJECT_LOCATIONCHANGE, nullptr, &OnWinEvent,
                                            processId, 0, WINEVENT_OUTOFCONTEXT));
    m_nHookedProcess = processId;
    g_pHookedApp = this;
}

void CTaskbarClockApp::Unhook() {
    m_hCreateHook.reset();
    m_hLocationHook.reset();
    m_nHookedProcess = 0;
    // Another application object may have hooked since; its pointer stays.
    if (g_pHookedApp == this)
        g_pHookedApp = nullptr;
}

void CTaskbarClockApp::OnTaskbarEvent(DWORD event, HWND hwnd) {
    if (!m_bStarted)
        return;
    // An event counts for a clock when it comes from the clock's taskbar or a direct child of it.
    CTaskbarClock* clock = ClockOn(hwnd);
    if (!clock) {
        // The notification area moving moves the clock beside it.
        const HWND parent = ::GetAncestor(hwnd, GA_PARENT);
        if (parent && parent != ::GetDesktopWindow())
            clock = ClockOn(parent);
    }
    switch (event) {
    case EVENT_OBJECT_DESTROY:
        // Only the taskbar's own end matters here, not that of a child. The erase is posted, and
        // the flag keeps it to one message however many events ask.
        if (clock && clock->Taskbar() == hwnd && !m_bPrunePosted)
            m_bPrunePosted = PostMessageA(WM_PRUNE_CLOCKS) != FALSE;
        break;
    case EVENT_OBJECT_CREATE:
    case EVENT_OBJECT_SHOW:
        // A secondary taskbar for a monitor that came.
        if (!clock && IsTaskbarClass(hwnd)) {
            Redock();
            break;
        }
        [[fallthrough]];
    default:
        // Also reached by a child of the taskbar that was created or shown, since it may take room
        // beside the clock.
        if (clock)
            clock->Dock();
        break;
    }
}

void CTaskbarClockApp::ApplySettings(const ClockSettings& settings) {
    TakeEditedSettings(settings, m_settings);
    m_tracker.SetRules(m_settings);
    SaveSettings(m_settings);
    // The new text is made before the clocks refresh, because they measure and paint whatever
    // m_strText holds. Refresh repaints in any case, so no comparison is needed.
    DisplayedClockText(m_seams.pfnNow(), m_settings.Format, m_strText);
    for (const auto& clock : m_clocks)
        clock->Refresh();
    CheckWorkingTime();
}

// One offset in 96-DPI units serves the clocks on all taskbars, so a drag on one moves the others
// too. Negative values are stored as 0.
void CTaskbarClockApp::OnClockDragged(int offset96) {
    m_taskbarSettings.TaskbarClockOffset = std::max(0, offset96);
    SaveTaskbarClockOffset(m_taskbarSettings);
    for (const auto& clock : m_clocks)
        clock->Dock();
}

void CTaskbarClockApp::OnClockGone() {
    if (!m_bPrunePosted && m_hWnd)
        m_bPrunePosted = PostMessageA(WM_PRUNE_CLOCKS) != FALSE;
}

bool CTaskbarClockApp::ShowDateTimeProperties() {
    return LaunchDateTimeProperties(m_hWnd, m_seams.pfnShellExecute);
}

// While a dialog is open, a second request only brings it to the front.
void CTaskbarClockApp::ShowOptions() {
    if (m_pOptionsDlg) {
        ::SetForegroundWindow(m_pOptionsDlg->GetSafeHwnd());
        return;
    }
    CClockOptionsDlg::Run(this, m_settings, this, m_pOptionsDlg);
}

void CTaskbarClockApp::RunCommand(UINT command) {
    switch (command) {
    case CMD_DATE_TIME:
        (void)ShowDateTimeProperties();
        break;
    case CMD_OPTIONS:
        ShowOptions();
        break;
    case CMD_AUTOSTART:
        (void)SetAutoStart(m_seams.programPath, !IsAutoStartOn(m_seams.programPath));
        break;
    case CMD_HOLD_IN_FULL_SCREEN:
        m_taskbarSettings.HoldReminderInFullScreen = !m_taskbarSettings.HoldReminderInFullScreen;
        SaveHoldReminderInFullScreen(m_taskbarSettings);
        break;
    case CMD_PAUSE_REMINDERS: {
        // Read once, so that the test and the pause use the same moment.
        const DateTime now = m_seams.pfnNow();
        if (m_gate.IsPaused(now))
            m_gate.Resume();
        else
            m_gate.Pause(now);
        break;
    }
    case CMD_EXIT:
        // Posted, so that ShowMenu and its menu handle are off the stack before the windows are
        // destroyed.
        PostMessageA(WM_CLOSE);
        break;
    default:
        break;
    }
}

LRESULT CTaskbarClockApp::OnShowMenu(WPARAM, LPARAM lParam) {
    // The casts keep the sign: on a monitor left of the primary one, x = -100 arrives as 65436 and
    // becomes -100 again.
    ShowMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return 0;
}

void CTaskbarClockApp::ShowMenu(POINT ptScreen) {
    ClockMenuState state;
    state.autostartOn = IsAutoStartOn(m_seams.programPath);
    state.holdInFullScreen = m_taskbarSettings.HoldReminderInFullScreen;
    state.remindersPaused = m_gate.IsPaused(m_seams.pfnNow());
    const winhandle::UniqueHMenu menu = BuildClockMenu(state);
    if (!menu)
        return;
    // A menu closes when its owner is not the foreground window.
    ::SetForegroundWindow(m_hWnd);
    // With TPM_RETURNCMD the choice comes back as the result and not as WM_COMMAND; 0 means that
    // nothing was picked, so 0 must not be the number of a command.
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                           ptScreen.x, ptScreen.y, m_hWnd, nullptr));
    // Gives the owner's queue a turn after the menu, the usual companion of SetForegroundWindow
    // for a popup opened outside the foreground program.
    PostMessageA(WM_NULL);
    RunCommand(command);
}

// Dumps once, from the primary clock. A brightness below 0 marks the first painting during Create,
// whose text colour is not settled yet, so that picture is passed over.
void CTaskbarClockApp::OnClockPainted(CTaskbarClock& clock) {
    if (m_strDumpPath.empty() || m_bDumped || !clock.Primary() || clock.Brightness() < 0)
        return;
    m_bDumped = true;
    DumpBitmap(clock);
    m_bHideClocks = true;
    for (const auto& each : m_clocks)
        each->UpdateVisibility();
    // A clock painted from within Create is not in m_clocks yet, so the loop above misses it.
    clock.UpdateVisibility();
}

void CTaskbarClockApp::DumpBitmap(const CTaskbarClock& clock) {
    const CAlphaBitmap& bitmap = clock.Bitmap();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(bitmap.Width()) * bitmap.Height());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // PNG keeps straight alpha: undo the premultiplication.
        const std::uint32_t p = bitmap.Bits()[i];
        const std::uint32_t a = p >> 24;
        // Adding a / 2 rounds to the nearest value: alpha 128 with a stored 64 gives (16320 + 64)
        // / 128 = 128. Alpha 0 has no colour to recover and gives 0; the minimum keeps a channel
        // within its 8 bits.
        auto straight = [a](std::uint32_t c) { return a ? std::min(255u, (c * 255 + a / 2) / a) : 0u; };
        pixels[i] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) |
                    (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
    }
    (void)WritePngRgba(m_strDumpPath, bitmap.Width(), bitmap.Height(), pixels);
    const RECT& rc = clock.Docked().rc;
    // One line: left, top, width and height in screen pixels.
    if (FILE* file = std::fopen((m_strDumpPath + ".txt").c_str(), "w")) {
        std::fprintf(file, "%ld %ld %ld %ld\n", static_cast<long>(rc.left),
                     static_cast<long>(rc.top), static_cast<long>(rc.right - rc.left),
                     static_cast<long>(rc.bottom - rc.top));
        std::fclose(file);
    }
}
