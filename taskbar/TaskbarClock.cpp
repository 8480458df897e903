/*
 * Shows the clock as a layered window owned by one taskbar. Dock reads the taskbar's state,
 * measures the text, places the window and paints it into a bitmap, which Present hands to the
 * system together with position and size. Refresh renews monitor, font and colour first and then
 * docks. Text, settings and the saved offset belong to the application; a drag moves only this
 * window until it ends, and then the application stores the offset and docks every clock.
 */
#include "taskbar/TaskbarClock.h"

#include <windowsx.h>

#include <algorithm>

#include "taskbar/AlphaTextPainter.h"
#include "taskbar/ClockFont.h"
#include "taskbar/TaskbarApp.h"
#include "taskbar/TaskbarLocator.h"
#include "taskbar/TaskbarTheme.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

bool RegisterClockClass() {
    static const bool registered = [] {
        WNDCLASSA wc = {};
        // Without this style the window gets no WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = CLOCK_WINDOW_CLASS;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTaskbarClock, CWnd)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
    ON_MESSAGE(WM_RBUTTONUP, OnRButtonUp)
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

bool CTaskbarClock::TaskbarState::operator==(const TaskbarState& other) const {
    // Everything read from the taskbar that decides the clock's place; one difference is enough
    // for a new docking.
    return ::EqualRect(&rcTaskbar, &other.rcTaskbar) && ::EqualRect(&rcNotify, &other.rcNotify) &&
           visible == other.visible;
}

CTaskbarClock::CTaskbarClock(CTaskbarClockApp& app, HWND hwndTaskbar, bool primary)
    : m_app(app), m_hwndTaskbar(hwndTaskbar), m_bPrimary(primary) {}

CTaskbarClock::~CTaskbarClock() {
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

bool CTaskbarClock::Create() {
    if (!RegisterClockClass() || !::IsWindow(m_hwndTaskbar))
        return false;
    // Owned by the taskbar: an owned window stays above its owner when the owner is activated.
    const HWND hwnd = ::CreateWindowExA(CLOCK_WINDOW_EX_STYLE, CLOCK_WINDOW_CLASS, "Tickvane",
                                        CLOCK_WINDOW_STYLE, 0, 0, 0, 0, m_hwndTaskbar, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
    if (!hwnd)
        return false;
    SubclassCreated(hwnd);
    m_bCreated = true;
    // One pixel is enough for now: measuring needs the scratch bitmap's device context before the
    // clock's size is known.
    m_bitmap.Resize(1, 1);
    m_scratch.Resize(1, 1);

    // Where the clock will sit, before it shows: the taskbar's own pixels there.
    m_taskbar = ReadTaskbar();
    // Finds the clock's place while ShouldShow still refuses to show it, so that the brightness
    // read next is that of the taskbar and not of the clock itself.
    Refresh();
    m_nBrightness = ScreenBrightness(m_dock.rc);
    m_crText = TaskbarTextColor(m_app.LightTheme(), m_nBrightness);
    // Paints again in the colour just chosen; from here on the window may show.
    Repaint();
    return true;
}

CTaskbarClock::TaskbarState CTaskbarClock::ReadTaskbar() const {
    TaskbarState state;
    ::GetWindowRect(m_hwndTaskbar, &state.rcTaskbar);
    state.rcNotify = NotificationArea(m_hwndTaskbar);
    state.visible = ::IsWindowVisible(m_hwndTaskbar) != FALSE;
    return state;
}

// Compares with what the last Dock stored, so a docking settles the difference until the taskbar
// changes again.
bool CTaskbarClock::TaskbarChanged() const { return !(ReadTaskbar() == m_taskbar); }

// Works as a pair with Dock: Dock comes here when the monitor's DPI is not the font's, and this
// stores the new DPI before docking again, so the inner Dock finds them equal and goes on.
void CTaskbarClock::Refresh() {
    m_hMonitor = ::MonitorFromRect(&m_taskbar.rcTaskbar, MONITOR_DEFAULTTONEAREST);
    const UINT dpi = MonitorDpi(m_hMonitor);
    const bool bold = m_app.Settings().BoldText;
    if (!m_hFont || dpi != m_nDpi || bold != m_bFontBold) {
        m_hFont = CreateClockFont(dpi, bold);
        m_nDpi = dpi;
        m_bFontBold = bold;
    }
    // Before Create has taken the brightness there is nothing to choose a colour by.
    if (m_nBrightness >= 0)
        m_crText = TaskbarTextColor(m_app.LightTheme(), m_nBrightness);
    Dock();
}

void CTaskbarClock::Dock() {
    if (!m_hWnd)
        return;
    m_taskbar = ReadTaskbar();
    m_hMonitor = ::MonitorFromRect(&m_taskbar.rcTaskbar, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    m_rcMonitor = ::GetMonitorInfoA(m_hMonitor, &info) ? info.rcMonitor : RECT{};
    if (MonitorDpi(m_hMonitor) != m_nDpi || !m_hFont) {
        Refresh();  // docks again at the new DPI
        return;
    }
    // The size comes first, since the place depends on it, and the place before the painting,
    // which fills exactly the docked rectangle.
    Measure();
    Place(ScaleFrom96(m_app.ClockOffset96(), m_nDpi));
    Repaint();
    // Once per docking, never on a timer: asserting it again and again pushes the shell's
    // own menus and flyouts behind the clock.
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Only the minimum size is used; the probe rectangle is that of the last docking, empty at first.
void CTaskbarClock::Measure() {
    const RECT rcProbe = {0, 0, m_dock.rc.right - m_dock.rc.left, m_dock.rc.bottom - m_dock.rc.top};
    m_textSize =
        LayOutClockText(m_scratch.Dc(), m_hFont.get(), m_app.Text(), m_app.Settings(), rcProbe)
            .minimum;
}

void CTaskbarClock::Place(int offsetPx) {
    DockInput input;
    input.rcTaskbar = m_taskbar.rcTaskbar;
    input.rcNotify = m_taskbar.rcNotify;
    input.rcMonitor = m_rcMonitor;
    input.clockSize = m_textSize;
    input.offset = offsetPx;
    input.taskbarVisible = m_taskbar.visible;
    m_dock = PlaceClock(input);
    // Keeps the offset that was really reached: with a maximum of 300, 500 becomes 300 and -20
    // becomes 0. A drag therefore saves no place beyond the taskbar, while the application's own
    // value stays as it is.
    m_nOffsetPx = std::min(std::max(offsetPx, 0), m_dock.maxOffset);
}

void CTaskbarClock::Repaint() {
    if (!m_hWnd)
        return;
    const std::string& text = m_app.Text();
    const ClockSettings& settings = m_app.Settings();
    RECT rcClient = {0, 0, m_dock.rc.right - m_dock.rc.left, m_dock.rc.bottom - m_dock.rc.top};
    m_layout = LayOutClockText(m_scratch.Dc(), m_hFont.get(), text, settings, rcClient);
    if (m_layout.minimum.cx != m_textSize.cx || m_layout.minimum.cy != m_textSize.cy) {
        // The text grew or shrank: the window follows, as the band's minimum size does.
        m_textSize = m_layout.minimum;
        // During a drag the offset under the mouse counts, not the saved one, or a text that
        // changes width would throw the clock back.
        Place(m_bDragging ? m_nOffsetPx : ScaleFrom96(m_app.ClockOffset96(), m_nDpi));
        rcClient = {0, 0, m_dock.rc.right - m_dock.rc.left, m_dock.rc.bottom - m_dock.rc.top};
        m_layout = LayOutClockText(m_scratch.Dc(), m_hFont.get(), text, settings, rcClient);
    }
    if (rcClient.right <= 0 || rcClient.bottom <= 0 ||
        !m_bitmap.Resize(rcClient.right, rcClient.bottom) ||
        !m_scratch.Resize(rcClient.right, rcClient.bottom)) {
        // No room or no bitmap means no new picture, but the visibility still has to follow the
        // docking.
        UpdateVisibility();
        return;
    }
    PaintAlphaClockText(m_bitmap, m_scratch, m_hFont.get(), text, m_layout, m_crText);
    Present();
    UpdateVisibility();
    m_app.OnClockPainted(*this);
}

void CTaskbarClock::Present() {
    POINT ptDst = {m_dock.rc.left, m_dock.rc.top};
    SIZE size = {m_bitmap.Width(), m_bitmap.Height()};
    POINT ptSrc = {0, 0};
    // Full constant alpha, so the bitmap's own premultiplied alpha alone decides what shows
    // through.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWnd, nullptr, &ptDst, &size, m_bitmap.Dc(), &ptSrc, 0, &blend,
                          ULW_ALPHA);
}

bool CTaskbarClock::ShouldShow() const {
    // Not before the taskbar's brightness under it has been taken.
    return m_nBrightness >= 0 && m_dock.visible && !m_bFullScreenHidden && !m_app.HidingClocks();
}

void CTaskbarClock::UpdateVisibility() {
    const bool show = ShouldShow();
    // ShowWindow runs only on a change, since each repaint comes through here.
    if (show == m_bShown || !m_hWnd)
        return;
    m_bShown = show;
    ::ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CTaskbarClock::SetFullScreenHidden(bool hidden) {
    m_bFullScreenHidden = hidden;
    UpdateVisibility();
}

LRESULT CTaskbarClock::OnLButtonDown(WPARAM, LPARAM) {
    ::SetCapture(m_hWnd);
    m_bDragging = true;
    m_bDragged = false;
    ::GetCursorPos(&m_ptDragStart);
    // The drag counts from the offset in use, which may be smaller than the saved one on a short
    // taskbar.
    m_nDragStartOffset = m_nOffsetPx;
    return 0;
}

LRESULT CTaskbarClock::OnMouseMove(WPARAM, LPARAM) {
    if (!m_bDragging)
        return Default();
    POINT pt = {};
    ::GetCursorPos(&pt);
    // Towards the taskbar's start is further from its end.
    const int moved = m_dock.vertical ? m_ptDragStart.y - pt.y : m_ptDragStart.x - pt.x;
    // A click without movement is no drag and saves nothing; once begun, a drag back to its start
    // still counts.
    if (moved == 0 && !m_bDragged)
        return 0;
    m_bDragged = true;
    // Measured from the start and not from the last move, so clamping adds up no error. On a
    // horizontal taskbar a start offset of 40 and a cursor going from x 1000 to 970 give 70.
    // Screen coordinates are needed because the window itself moves.
    Place(m_nDragStartOffset + moved);
    Present();
    return 0;
}

void CTaskbarClock::EndDrag(bool commit) {
    if (!m_bDragging)
        return;
    // Cleared before the application is told, for two reasons: the docking that follows must use
    // the saved offset, and a second EndDrag must find nothing to do.
    m_bDragging = false;
    if (commit && m_bDragged)
        m_app.OnClockDragged(ScaleTo96(m_nOffsetPx, m_nDpi));
    m_bDragged = false;
}

LRESULT CTaskbarClock::OnLButtonUp(WPARAM, LPARAM) {
    // Ends the drag before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls EndDrag once
    // more.
    EndDrag(true);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    return 0;
}

LRESULT CTaskbarClock::OnCaptureChanged(WPARAM, LPARAM) {
    // Capture taken away in mid-drag keeps the place reached so far.
    EndDrag(true);
    return 0;
}

LRESULT CTaskbarClock::OnLButtonDblClk(WPARAM, LPARAM) {
    (void)m_app.ShowDateTimeProperties();
    return 0;
}

LRESULT CTaskbarClock::OnRButtonUp(WPARAM, LPARAM lParam) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &pt);
    // The menu runs from the program's window: a clock may go while the menu is open.
    m_app.PostMessageA(WM_SHOW_CLOCK_MENU, 0, MAKELPARAM(pt.x, pt.y));
    return 0;
}

// A click reaches the clock without taking the activation from the program in front.
LRESULT CTaskbarClock::OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }

LRESULT CTaskbarClock::OnDpiChanged(WPARAM, LPARAM) {
    // The suggested rectangle is for a window that keeps its place; the clock has its own.
    Refresh();
    return 0;
}

// Also runs when the taskbar is destroyed and takes its owned windows along; the object itself
// lives on until the application prunes it.
void CTaskbarClock::PostNcDestroy() { m_app.OnClockGone(); }
