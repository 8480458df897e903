/*
 * Finds a monitor's DPI and builds the clock's font for it, falling back step by step where the
 * system lacks a function or a call fails. Lookup resolves the newer functions at run time, since
 * a static import would keep the program from loading without them. Each result, found or null, is
 * kept in a function-local static, so the search happens once.
 */
#include "taskbar/ClockFont.h"

#include "winhandle/WindowDC.h"

namespace {

// Newer than the oldest system the program runs on: looked up at run time.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
constexpr int MDT_EFFECTIVE_DPI_VALUE = 0;

template <typename F>
F Lookup(const char* module, const char* name) {
    // Loads from the system directory only, and only when the module is not in the process yet.
    // The module is not freed, because the callers keep the function pointer.
    HMODULE hModule = ::GetModuleHandleA(module);
    if (!hModule)
        hModule = ::LoadLibraryExA(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return hModule ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(hModule, name)))
                   : nullptr;
}

UINT ScreenDpi() {
    const winhandle::WindowDC screen(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT MonitorDpi(HMONITOR hMonitor) {
    static const auto pfnGetDpiForMonitor =
        Lookup<GetDpiForMonitorFunction>("shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0, dpiY = 0;
    if (pfnGetDpiForMonitor && hMonitor &&
        SUCCEEDED(pfnGetDpiForMonitor(hMonitor, MDT_EFFECTIVE_DPI_VALUE, &dpiX, &dpiY)) && dpiY)
        return dpiY;
    // Also reached for a null monitor, a failed call or a reported DPI of zero.
    return ScreenDpi();
}

winhandle::UniqueHFont CreateClockFont(UINT dpi, bool bold) {
    static const auto pfnForDpi = Lookup<SystemParametersInfoForDpiFunction>(
        "user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    bool ok = pfnForDpi &&
              pfnForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE;
    if (!ok) {
        metrics = {};
        metrics.cbSize = sizeof metrics;
        ok = ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
        if (!ok) {
            // Without iPaddedBorderWidth, as older systems want it.
            metrics.cbSize = sizeof metrics - sizeof(int);
            ok = ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) !=
                 FALSE;
        }
        // These metrics are for the system DPI, so the height is rescaled: -12 at 96 becomes -18
        // at 144.
        const UINT systemDpi = ScreenDpi();
        if (ok && systemDpi != dpi)
            metrics.lfMenuFont.lfHeight = ::MulDiv(metrics.lfMenuFont.lfHeight,
                                                   static_cast<int>(dpi),
                                                   static_cast<int>(systemDpi));
    }
    LOGFONTW font = metrics.lfMenuFont;
    if (!ok) {
        font = {};
        // Nine points in pixels, 9 * 96 / 72 = 12 at 96 DPI; the negative sign asks for character
        // height, not cell height.
        font.lfHeight = -::MulDiv(9, static_cast<int>(dpi), 72);
        lstrcpyW(font.lfFaceName, L"Segoe UI");
    }
    // Set last, so weight and antialiasing hold whichever source the font came from.
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfQuality = ANTIALIASED_QUALITY;
    return winhandle::UniqueHFont(::CreateFontIndirectW(&font));
}
