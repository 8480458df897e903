#pragma once
// The band window: the modeless child dialog in the taskbar that shows the clock text, ticks
// once a second and measures working time.

#include <windows.h>

#include <memory>
#include <string>

#include "clock/DateTime.h"
#include "reminder/InputClock.h"
#include "settings/ClockSettings.h"
#include "uiframework/Dialog.h"
#include "uiframework/Font.h"
#include "window/BandCallbacks.h"
#include "window/ThemeApi.h"
#include "window/ThemeHandle.h"

inline constexpr UINT_PTR CLOCK_TIMER_ID = 666;

class CTooltipDlg;

class CTickvaneDlg : public CDialog {
public:
    using NowFunction = DateTime (*)();

    // Loads the settings; creates no window (the band object calls Create(IDD_TICKVANE_DIALOG,
    // pParent)). pBand may be null.
    CTickvaneDlg(CBandCallbacks* pBand, CWnd* pParent);
    // Saves the settings, changed or not.
    ~CTickvaneDlg() override;

    // Formats the current time into m_strText; invalidates when force is set or the text
    // changed since the previous call.
    void UpdateClockText(bool force);
    void SetFormat(const std::string& format);
    std::string GetFormat() const;
    // The options dialog's values: stores and saves them, repaints, checks the working time.
    void ApplySettings(const std::string& format, int alignment, int trackWorkingTime,
                       int maxMinutes, bool bold, bool shadow);

    // Draws the band into hdc as WM_PAINT does (WM_PRINTCLIENT uses it too).
    void Paint(HDC hdc);
    void UpdateMinimumSize(const RECT& rect);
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
    // returned, so the caller must release it without deleting it.
    [[nodiscard]] bool ReleaseWhileReminding();

    std::string m_strPrevText;
    CBandCallbacks* m_pBand;
    CThemeHandle m_hTheme;
    std::string m_strText;
    std::unique_ptr<CFont> m_pFont;
    COLORREF m_crText = 0;
    ClockSettings m_settings;
    bool m_bMultiLine = false;
    int m_nForceTicks = 10;
    int m_nMinWidth = 70;
    int m_nMinHeight = 16;
    DateTime m_dtWorkStart;
    bool m_bInReminder = false;

    // The clock's source of the current time; tests set their own.
    NowFunction m_pfnNow = &GetCurrentDateTime;
    // The visual-style calls; tests set their own before the window is created.
    IThemeApi* m_pThemeApi = &SystemThemeApi();
    // The last-input time and tick count for idle detection; tests set their own.
    IInputClock* m_pInputClock = &SystemInputClock();
    CTooltipDlg* m_pReminder = nullptr;  // the open popup, while m_bInReminder
    bool m_bReleasedWhileReminding = false;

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
};
