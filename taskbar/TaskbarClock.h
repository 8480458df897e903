#pragma once
// One clock window on one taskbar: a layered, topmost, never-activated popup owned by the
// taskbar, drawn from a premultiplied bitmap. The program (CTaskbarClockApp) gives it the
// text and settings and takes its clicks.

#include <windows.h>

#include "taskbar/AlphaBitmap.h"
#include "taskbar/ClockPlacement.h"
#include "uiframework/Wnd.h"
#include "window/TextLayout.h"
#include "winhandle/UniqueHandle.h"

inline constexpr char CLOCK_WINDOW_CLASS[] = "TickvaneTaskbarClock";
inline constexpr DWORD CLOCK_WINDOW_STYLE = WS_POPUP;
inline constexpr DWORD CLOCK_WINDOW_EX_STYLE =
    WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;

class CTaskbarClockApp;

class CTaskbarClock : public CWnd {
public:
    CTaskbarClock(CTaskbarClockApp& app, HWND hwndTaskbar, bool primary);
    ~CTaskbarClock() override;

    // Creates the window (hidden), takes the taskbar's brightness where it will sit, docks.
    bool Create();
    // Reads the taskbar again, places, paints and asserts topmost once.
    void Dock();
    // The taskbar's rectangle, visibility or notification area differ from the last Dock.
    bool TaskbarChanged() const;
    // Lays out and paints the current text; moves the window when its size changes.
    void Repaint();
    // Font and colour again (system settings, bold), then a Dock.
    void Refresh();
    void SetFullScreenHidden(bool hidden);
    // Shows or hides the window as ShouldShow says.
    void UpdateVisibility();

    HWND Taskbar() const { return m_hwndTaskbar; }
    bool Primary() const { return m_bPrimary; }
    // The window went away with its taskbar.
    bool Gone() const { return m_bCreated && !m_hWnd; }
    HMONITOR Monitor() const { return m_hMonitor; }
    UINT Dpi() const { return m_nDpi; }
    COLORREF TextColor() const { return m_crText; }
    const ClockDock& Docked() const { return m_dock; }
    const TextLayout& Layout() const { return m_layout; }
    const CAlphaBitmap& Bitmap() const { return m_bitmap; }
    HFONT Font() const { return m_hFont.get(); }
    int Brightness() const { return m_nBrightness; }
    bool ShouldShow() const;

protected:
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    struct TaskbarState {
        RECT rcTaskbar = {};
        RECT rcNotify = {};
        bool visible = false;
        bool operator==(const TaskbarState& other) const;
    };
    TaskbarState ReadTaskbar() const;
    void Place(int offsetPx);
    void Measure();
    void Present();
    void EndDrag(bool commit);

    CTaskbarClockApp& m_app;
    HWND m_hwndTaskbar;
    bool m_bPrimary;
    bool m_bCreated = false;
    TaskbarState m_taskbar;
    HMONITOR m_hMonitor = nullptr;
    RECT m_rcMonitor = {};
    UINT m_nDpi = 0;
    bool m_bFontBold = false;
    winhandle::UniqueHFont m_hFont;
    COLORREF m_crText = 0;
    int m_nBrightness = -1;
    SIZE m_textSize = {MIN_CLOCK_WIDTH, MIN_CLOCK_HEIGHT};
    ClockDock m_dock;
    int m_nOffsetPx = 0;
    TextLayout m_layout;
    CAlphaBitmap m_bitmap;
    CAlphaBitmap m_scratch;
    bool m_bFullScreenHidden = false;
    bool m_bShown = false;
    bool m_bDragging = false;
    bool m_bDragged = false;
    POINT m_ptDragStart = {};
    int m_nDragStartOffset = 0;
};
