#pragma once
// The band window: the modeless child dialog in the taskbar that shows the clock text, ticks
// once a second and measures working time.

#include <windows.h>

#include <memory>
#include <string>

#include "clock/DateTime.h"
#include "reminder/BreakReminder.h"
#include "reminder/InputClock.h"
#include "reminder/WorkingTimeTracker.h"
#include "settings/ClockSettings.h"
#include "uiframework/Dialog.h"
#include "uiframework/Font.h"
#include "window/BandCallbacks.h"
#include "window/ThemeApi.h"
#include "window/ThemeHandle.h"

inline constexpr UINT_PTR CLOCK_TIMER_ID = 666;

class CTickvaneDlg : public CDialog {
public:
    using NowFunction = DateTime (*)();

    // Loads the settings; creates no window (the band object calls Create(IDD_TICKVANE_DIALOG,
    // pParent)). pBand may be null.
    CTickvaneDlg(CBandCallbacks* pBand, CWnd* pParent);
    // Saves the settings, changed or not.
    ~CTickvaneDlg() override;

    // Formats the current time into the clock text; invalidates when force is set or the text
    // changed since the previous call.
    void UpdateClockText(bool force);
    void SetFormat(const std::string& format);
    std::string GetFormat() const;
    // The options dialog's values (format, alignment, bold, shadow, tracking and its limit):
    // stores and saves them, repaints, checks the working time.
    void ApplySettings(const ClockSettings& settings);

    // Draws the band into hdc as WM_PAINT does (WM_PRINTCLIENT uses it too).
    void Paint(HDC hdc);
    void RebuildFont();
    void RefreshTheme(bool open);
    void ReleaseFont();

    // Working-time tracker.
    void ResetWorkingTime();
    void CheckWorkingTime();
    void ShowBreakWarning(const DateTimeSpan& elapsed);
    // The band object lets go of the window. False: no reminder is open; destroy and delete
    // as usual. True: the popup was told to close, the window is destroyed and the band object
    // forgotten; the object deletes itself (saving the settings) once the reminder has
    // returned, keeping keepAlive until then, so the caller must release it without deleting
    // it.
    [[nodiscard]] bool ReleaseWhileReminding(std::shared_ptr<void> keepAlive);

    const ClockSettings& Settings() const { return m_settings; }
    // The smallest size that shows the text whole, as the last paint measured it.
    SIZE MinimumSize() const { return m_minimumSize; }
    const std::string& Text() const { return m_strText; }
    bool IsMultiLine() const { return m_bMultiLine; }
    COLORREF TextColor() const { return m_crText; }
    HFONT Font() const { return m_pFont ? m_pFont->GetSafeHandle() : nullptr; }
    HTHEME Theme() const { return m_hTheme.get(); }
    int ForcedTicksLeft() const { return m_nForceTicks; }
    bool InReminder() const { return m_reminder.IsOpen(); }
    const DateTime& WorkStart() const { return m_tracker.WorkStart(); }

    // The clock's source of the current time; tests set their own.
    void SetNowFunction(NowFunction pfnNow);
    // The visual-style calls; tests set their own before the window is created.
    void SetThemeApi(IThemeApi& themeApi) { m_pThemeApi = &themeApi; }
    // The last-input time and tick count for idle detection; tests set their own.
    void SetInputClock(IInputClock& inputClock) { m_tracker.SetInputClock(inputClock); }

protected:
    BOOL OnInitDialog() override;

    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnWinIniChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::string m_strPrevText;
    CBandCallbacks* m_pBand;
    CThemeHandle m_hTheme;
    std::string m_strText;
    std::unique_ptr<CFont> m_pFont;
    COLORREF m_crText = 0;
    ClockSettings m_settings;
    bool m_bMultiLine = false;
    int m_nForceTicks = 10;
    SIZE m_minimumSize;
    NowFunction m_pfnNow = &GetCurrentDateTime;
    IThemeApi* m_pThemeApi = &SystemThemeApi();
    CWorkingTimeTracker m_tracker;
    CBreakReminder m_reminder;
    bool m_bReleasedWhileReminding = false;
};
