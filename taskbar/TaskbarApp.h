#pragma once
// The taskbar program: one clock window per taskbar over one clock core. It owns the hidden
// control window (the one timer, the system's broadcasts), the settings, the text, the
// working-time tracker and the break reminder, and follows the taskbars as they come, go,
// move and change.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "clock/DateTime.h"
#include "dialogs/ClockOptionsTarget.h"
#include "reminder/BreakReminder.h"
#include "reminder/InputClock.h"
#include "reminder/ReminderGate.h"
#include "reminder/WorkingTimeTracker.h"
#include "settings/ClockSettings.h"
#include "settings/TaskbarSettings.h"
#include "taskbar/FullScreen.h"
#include "taskbar/TaskbarClock.h"
#include "taskbar/TaskbarLocator.h"
#include "uiframework/Wnd.h"
#include "window/DateTimeProperties.h"
#include "winhandle/UniqueHandle.h"

class CClockOptionsDlg;

inline constexpr char CONTROL_WINDOW_CLASS[] = "TickvaneTaskbarControl";
inline constexpr UINT_PTR TICK_TIMER_ID = 666;
// Posted by a clock window: lParam holds the screen point of the right click.
inline constexpr UINT WM_SHOW_CLOCK_MENU = WM_APP + 2;

// What the program takes from the system, each replaceable by a test.
struct TaskbarAppSeams {
    IsShellProcessFunction pfnIsShell = &IsExplorerProcess;
    DateTime (*pfnNow)() = &GetCurrentDateTime;
    IInputClock* pInputClock = nullptr;  // the system's when null
    ShellExecuteFunction pfnShellExecute = &::ShellExecuteA;
    QueryNotificationStateFunction pfnQueryNotificationState = nullptr;  // the shell's
    std::string programPath;  // for "Start with Windows"; this program's when empty
};

class CTaskbarClockApp : public CWnd, public IClockOptionsTarget {
public:
    explicit CTaskbarClockApp(TaskbarAppSeams seams = {});
    ~CTaskbarClockApp() override;
    CTaskbarClockApp(const CTaskbarClockApp&) = delete;
    CTaskbarClockApp& operator=(const CTaskbarClockApp&) = delete;

    // Loads the settings, creates the control window, docks on the taskbars, starts the
    // timer and the taskbar event hook. False when the control window cannot be made.
    bool Start();
    // Saves the settings and destroys every window; then runs the closed callback (the
    // program's: the end of its message loop). An open popup or dialog is closed first.
    void Close();
    void SetOnClosed(void (*pfnOnClosed)()) { m_pfnOnClosed = pfnOnClosed; }

    // One tick: the text, taskbars that changed, full screen, the working time.
    void Tick();
    // Finds the taskbars again: a clock for each new one, none left for one that is gone.
    void Redock();
    // A taskbar event from the shell's process (the WinEvent hook's callback).
    void OnTaskbarEvent(DWORD event, HWND hwnd);

    // IClockOptionsTarget: stores, saves and shows the settings, checks the working time.
    void ApplySettings(const ClockSettings& settings) override;

    // The menu's commands (ClockMenu.h).
    void RunCommand(UINT command);
    void ShowMenu(POINT ptScreen);
    bool ShowDateTimeProperties();
    void ShowOptions();

    // From the clock windows.
    void OnClockDragged(int offset96);
    void OnClockGone();
    void OnClockPainted(CTaskbarClock& clock);

    // --dump-bitmap: the primary clock's first picture goes to path (and its rectangle to
    // path + ".txt"); the clocks hide afterwards.
    void SetDumpBitmap(const std::string& path) { m_strDumpPath = path; }
    bool HidingClocks() const { return m_bHideClocks; }

    const std::string& Text() const { return m_strText; }
    const ClockSettings& Settings() const { return m_settings; }
    int ClockOffset96() const { return m_taskbarSettings.TaskbarClockOffset; }
    int LightTheme() const { return m_nLightTheme; }
    const std::vector<std::unique_ptr<CTaskbarClock>>& Clocks() const { return m_clocks; }
    CTaskbarClock* ClockOn(HWND hwndTaskbar) const;
    bool InReminder() const { return m_reminder.IsOpen(); }
    CClockOptionsDlg* OptionsDialog() const { return m_pOptionsDlg; }
    const DateTime& WorkStart() const { return m_tracker.WorkStart(); }
    bool HoldRemindersInFullScreen() const { return m_taskbarSettings.HoldReminderInFullScreen; }
    bool RemindersPaused() { return m_gate.IsPaused(m_seams.pfnNow()); }
    // What the last tick found in the foreground: a full-screen program or not.
    bool FullScreen() const { return m_bFullScreen; }
    UINT TaskbarCreatedMessage() const { return m_nTaskbarCreated; }
    bool Closed() const { return m_bClosed; }
    const std::string& ProgramPathForAutoStart() const { return m_seams.programPath; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrune(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowMenu(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateText(bool force);
    void Prune();
    void CheckFullScreen();
    void CheckWorkingTime();
    void Hook(HWND hwndPrimary);
    void Unhook();
    void Shutdown();
    void DumpBitmap(const CTaskbarClock& clock);

    TaskbarAppSeams m_seams;
    ClockSettings m_settings;
    TaskbarSettings m_taskbarSettings;
    std::string m_strText;
    std::string m_strPrevText;
    int m_nLightTheme = -1;
    std::vector<std::unique_ptr<CTaskbarClock>> m_clocks;
    CWorkingTimeTracker m_tracker;
    CBreakReminder m_reminder;
    CReminderGate m_gate;
    bool m_bFullScreen = false;
    CClockOptionsDlg* m_pOptionsDlg = nullptr;
    UINT m_nTaskbarCreated = 0;
    winhandle::UniqueWinEventHook m_hCreateHook;
    winhandle::UniqueWinEventHook m_hLocationHook;
    DWORD m_nHookedProcess = 0;
    bool m_bStarted = false;
    bool m_bClosed = false;
    bool m_bPrunePosted = false;
    void (*m_pfnOnClosed)() = nullptr;
    std::string m_strDumpPath;
    bool m_bDumped = false;
    bool m_bHideClocks = false;
};
