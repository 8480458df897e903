/*
 * Plays the taskbar for the band. Create makes the window, loads the band through COM and starts
 * the timers; Run then pumps messages until the window is gone. WndProc finds the object through
 * the window's user data and passes messages to OnMessage, which lays out the band, opens the menu
 * or closes. COM has to be initialized on the thread before Create and stay so until the object is
 * destroyed, since the destructor may still release the band.
 */
#include "tools/bandhost/TaskbarWindow.h"

#include "band/Guids.h"
#include "tools/bandhost/PngWriter.h"
#include "tools/bandhost/WindowCapture.h"
#include "winhandle/UniqueHandle.h"

#include <algorithm>
#include <cstdio>

namespace {

const char TRAY_CLASS[] = "Shell_TrayWnd";
constexpr int BAR_THICKNESS = 40;
constexpr int VERTICAL_BAR_WIDTH = 120;
constexpr int BAND_MARGIN = 2;
constexpr UINT_PTR LAYOUT_TIMER = 1;
constexpr UINT_PTR CLOSE_TIMER = 2;
// The band gets the ids 100 to 0x7FFF and the host keeps 1 and 2, so an id returned by the menu
// tells whose command it is.
constexpr UINT FIRST_BAND_COMMAND = 100;
constexpr UINT LAST_BAND_COMMAND = 0x7FFF;
constexpr UINT HOST_SHOW_TITLE = 1;
constexpr UINT HOST_CLOSE = 2;

}  // namespace

CTaskbarWindow::CTaskbarWindow(const HostOptions& options) : m_options(options) {}

// After a normal WM_CLOSE both steps find nothing left to do. They matter when Create fails after
// the window exists, for example because the band is not registered.
CTaskbarWindow::~CTaskbarWindow() {
    CloseBand();
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

bool CTaskbarWindow::IsVertical() const {
    return m_options.edge == TaskbarEdge::Left || m_options.edge == TaskbarEdge::Right;
}

RECT CTaskbarWindow::BarRect() const {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    // On a 1920 x 1080 screen the bottom bar is {0, 1040, 1920, 1080} and the right one {1800, 0,
    // 1920, 1080}.
    switch (m_options.edge) {
    case TaskbarEdge::Top:
        return {0, 0, cx, BAR_THICKNESS};
    case TaskbarEdge::Left:
        return {0, 0, VERTICAL_BAR_WIDTH, cy};
    case TaskbarEdge::Right:
        return {cx - VERTICAL_BAR_WIDTH, 0, cx, cy};
    case TaskbarEdge::Bottom:
    default:
        return {0, cy - BAR_THICKNESS, cx, cy};
    }
}

bool CTaskbarWindow::Create() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CTaskbarWindow::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A class background may be a system colour index plus one instead of a brush handle, so there
    // is no brush to delete.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = TRAY_CLASS;
    if (!RegisterClassA(&wc)) {
        std::fprintf(stderr, "bandhost: cannot register the window class (error %lu)\n", GetLastError());
        return false;
    }
    RECT rc = BarRect();
    // Passing this as the creation parameter lets WndProc set m_hwnd during WM_NCCREATE, because
    // OnMessage already uses it before this call returns. WS_CLIPCHILDREN keeps the bar's
    // background from being erased over the band.
    m_hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TRAY_CLASS, "Tickvane", WS_POPUP | WS_CLIPCHILDREN,
                             rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                             GetModuleHandleA(nullptr), this);
    if (!m_hwnd) {
        std::fprintf(stderr, "bandhost: cannot create the taskbar window (error %lu)\n", GetLastError());
        return false;
    }
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hwnd);
    if (!LoadBand())
        return false;
    SetTimer(m_hwnd, LAYOUT_TIMER, 1000, nullptr);
    // ParseHostOptions caps seconds at 86400, so the product, at most 86400000, fits a UINT. With
    // 0 there is no close timer.
    if (m_options.seconds > 0)
        SetTimer(m_hwnd, CLOSE_TIMER, static_cast<UINT>(m_options.seconds) * 1000u, nullptr);
    return true;
}

bool CTaskbarWindow::LoadBand() {
    HRESULT hr = CoCreateInstance(CLSID_Tickvane, nullptr, CLSCTX_INPROC_SERVER, IID_IDeskBand, m_pBand.PutVoid());
    if (FAILED(hr)) {
        std::fprintf(stderr,
                     "bandhost: cannot create the band (0x%08lX); register it first: "
                     "regsvr32 TickvaneXP.dll\n",
                     static_cast<unsigned long>(hr));
        return false;
    }
    // CHostSite does not delete itself on its last Release, so it must outlive the band's
    // references. m_pSite is declared before m_pBand and is therefore destroyed after it.
    m_pSite = std::make_unique<CHostSite>(m_hwnd);
    comframework::ComPtr<IObjectWithSite> objectWithSite;
    hr = m_pBand->QueryInterface(IID_IObjectWithSite, objectWithSite.PutVoid());
    if (SUCCEEDED(hr))
        hr = objectWithSite->SetSite(static_cast<IOleWindow*>(m_pSite.get()));
    // Covers both a band without IObjectWithSite and a SetSite call that failed.
    if (FAILED(hr)) {
        std::fprintf(stderr, "bandhost: the band refused its site (0x%08lX)\n", static_cast<unsigned long>(hr));
        return false;
    }
    LayoutBand();
    m_pBand->ShowDW(TRUE);
    return true;
}

void CTaskbarWindow::LayoutBand() {
    // WM_SIZE can arrive while the window is being shown, before LoadBand has filled m_pBand.
    if (!m_pBand)
        return;
    DESKBANDINFO dbi = {};
    dbi.dwMask = DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_TITLE | DBIM_MODEFLAGS | DBIM_BKCOLOR;
    const DWORD viewMode = IsVertical() ? DBIF_VIEWMODE_VERTICAL : DBIF_VIEWMODE_NORMAL;
    if (FAILED(m_pBand->GetBandInfo(0, viewMode, &dbi)))
        return;
    HWND hwndBand = nullptr;
    if (FAILED(m_pBand->GetWindow(&hwndBand)) || !hwndBand)
        return;
    RECT client = {};
    GetClientRect(m_hwnd, &client);
    int x, y, cx, cy;
    if (IsVertical()) {
        cx = client.right - 2 * BAND_MARGIN;
        cy = std::max<int>(dbi.ptMinSize.y, BAR_THICKNESS);
        x = BAND_MARGIN;
        y = client.bottom - cy - BAND_MARGIN;
    } else {
        // In a 1920 x 40 bar a minimum width of 90 gives cx = 90, cy = 36, x = 1828 and y = 2. A
        // minimum below 70 is raised to 70.
        cx = std::max<int>(dbi.ptMinSize.x, 70);
        cy = client.bottom - 2 * BAND_MARGIN;
        x = client.right - cx - BAND_MARGIN;
        y = BAND_MARGIN;
    }
    RECT current = {};
    GetWindowRect(hwndBand, &current);
    // GetWindowRect answers in screen coordinates while a child window is placed in its parent's,
    // so both corners are converted before the comparison.
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&current), 2);
    // Moving only on a difference spares the band a repositioning at each tick of the layout
    // timer.
    if (current.left != x || current.top != y || current.right - current.left != cx ||
        current.bottom - current.top != cy)
        SetWindowPos(hwndBand, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTaskbarWindow::OnContextMenu(int x, int y) {
    winhandle::UniqueHMenu menu(CreatePopupMenu());
    if (!menu)
        return;
    AppendMenuA(menu.get(), MF_STRING, HOST_SHOW_TITLE, "Sho&w Title");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu.get(), MF_STRING, HOST_CLOSE, "&Close Tickvane host");

    comframework::ComPtr<IContextMenu> bandMenu;
    UINT bandCommands = 0;
    if (m_pBand && SUCCEEDED(m_pBand->QueryInterface(IID_IContextMenu, bandMenu.PutVoid()))) {
        // Index 0 puts the band's items above the host's own.
        HRESULT hr = bandMenu->QueryContextMenu(menu.get(), 0, FIRST_BAND_COMMAND, LAST_BAND_COMMAND, CMF_NORMAL);
        // On success the code part of hr is the highest id offset used plus one: 3 means that the
        // ids 100 to 102 are the band's.
        if (SUCCEEDED(hr))
            bandCommands = HRESULT_CODE(hr);
    }
    if (x == -1 && y == -1) {  // from the keyboard
        RECT rc = {};
        GetWindowRect(m_hwnd, &rc);
        x = rc.right - 10;
        y = rc.top;
    }
    // A popup menu whose owner is not the foreground window does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(m_hwnd);
    UINT command = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x,
                                                    y, 0, m_hwnd, nullptr));
    // bandCommands stays 0 when the band offered no menu, which makes this range empty and keeps
    // bandMenu from being used while null. A dismissed menu returns 0 and matches neither branch.
    if (command >= FIRST_BAND_COMMAND && command < FIRST_BAND_COMMAND + bandCommands) {
        CMINVOKECOMMANDINFO ici = {};
        ici.cbSize = sizeof(ici);
        ici.hwnd = m_hwnd;
        // The band expects the offset from its first id, not the id itself: 102 is passed as 2.
        ici.lpVerb = MAKEINTRESOURCEA(command - FIRST_BAND_COMMAND);
        ici.nShow = SW_SHOWNORMAL;
        bandMenu->InvokeCommand(&ici);
    } else if (command == HOST_CLOSE) {
        // Posted rather than sent, so that closing starts from the message loop after this handler
        // has returned.
        PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
    }
}

// A failure sets the exit code to 2 but does not stop the closing that called this.
void CTaskbarWindow::WriteScreenshot() {
    if (m_options.screenshot.empty())
        return;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    if (!CaptureWindow(m_hwnd, width, height, pixels)) {
        std::fprintf(stderr, "bandhost: cannot capture the taskbar window\n");
        m_nExitCode = 2;
        return;
    }
    if (!WritePng(m_options.screenshot, width, height, pixels)) {
        std::fprintf(stderr, "bandhost: cannot write %s\n", m_options.screenshot.c_str());
        m_nExitCode = 2;
        return;
    }
    std::printf("bandhost: screenshot written to %s (%dx%d)\n", m_options.screenshot.c_str(), width, height);
}

// A second call returns at once, because the first leaves m_pBand empty; WM_CLOSE and the
// destructor can both call it.
void CTaskbarWindow::CloseBand() {
    if (!m_pBand)
        return;
    m_pBand->ShowDW(FALSE);
    m_pBand->CloseDW(0);
    comframework::ComPtr<IObjectWithSite> objectWithSite;
    if (SUCCEEDED(m_pBand->QueryInterface(IID_IObjectWithSite, objectWithSite.PutVoid())))
        objectWithSite->SetSite(nullptr);
    // These references have to go before CoFreeUnusedLibraries, as a DLL agrees to unload only
    // when none of its objects are in use.
    objectWithSite.Reset();
    m_pBand.Reset();
    CoFreeUnusedLibraries();
}

int CTaskbarWindow::Run() {
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on error, and both end the loop. The exit code
    // comes from m_nExitCode, not from the quit message, which is posted with 0.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return m_nExitCode;
}

LRESULT CALLBACK CTaskbarWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before this one find no user data and get the default handling below.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<CTaskbarWindow*>(create->lpCreateParams)->m_hwnd = hwnd;
    }
    auto* self = reinterpret_cast<CTaskbarWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // An exception must not travel through the system code that called the window procedure. After
    // one in WM_CLOSE the default handling still destroys the window, and the destructor then
    // releases the band.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CTaskbarWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        // The shell asks for the band's sizes when it lays out; so does the host, once a second.
        if (wParam == LAYOUT_TIMER)
            LayoutBand();
        else if (wParam == CLOSE_TIMER)
            PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SIZE:
        LayoutBand();
        return 0;
    case WM_CONTEXTMENU:
        // The casts to short keep the sign, for monitors left of or above the primary one and for
        // the keyboard case, where 0xFFFF must become -1.
        OnContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_CLOSE:
        // Timers stop first because CaptureWindow dispatches messages, and new ticks could move
        // the band meanwhile. The screenshot comes before CloseBand, which hides the band.
        KillTimer(m_hwnd, LAYOUT_TIMER);
        KillTimer(m_hwnd, CLOSE_TIMER);
        WriteScreenshot();
        CloseBand();
        DestroyWindow(m_hwnd);
        return 0;
    case WM_DESTROY:
        // Tells the destructor that the window is already gone.
        m_hwnd = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}
