// The taskbar program's costs, on a taskbar window of its own: a tick that repaints nothing,
// a repaint through UpdateLayeredWindow, the allocations of a steady tick, and the private
// bytes and GDI objects across an hour of ticks with a simulated clock. Run by hand:
//   cmake/wine-run build/win64 build/win64/bench/win64/taskbar_clock_bench.exe

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "settings/ClockSettings.h"
#include "taskbar/TaskbarApp.h"
#include "uiframework/tests/UiTestSupport.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Day 45000 at 12:00. Only RunHour changes it, and it is not set back, so each simulated hour
// continues where the last one ended.
double g_days = 45000.5;
DateTime SimulatedNow() { return {g_days, TimeStatus::Valid}; }

class IdleInput : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = 0;
        return true;
    }
    DWORD GetTickCount() override { return 0x10000000; }
};

// The taskbar window of this bench belongs to the bench's own process, so that is the process the
// shell check has to accept.
bool OwnProcess(DWORD processId) { return processId == ::GetCurrentProcessId(); }

template <typename F>
double MicrosecondsPerCall(int iterations, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        body();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / iterations;
}

SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    // The function is declared for the shorter PROCESS_MEMORY_COUNTERS; the size tells it that the
    // extended struct with PrivateUsage was passed.
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    // Wine leaves PrivateUsage at 0; its PagefileUsage is the private committed memory.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// PeekMessage returns as soon as the queue is empty, where GetMessage would wait. main has no
// message loop, so it must call this wherever queued messages are to be handled.
void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// An hour of ticks, one simulated second apart; each minute changes the default text.
void RunHour(CTaskbarClockApp& app) {
    for (int second = 0; second < 3600; ++second) {
        // 3600 steps of 1/86400 day add up to 1/24 day: the first call goes from 45000.5 to about
        // 45000.5417, from 12:00 to 13:00.
        g_days += 1.0 / 86400;
        app.Tick();
        PumpPending();
    }
}

}  // namespace

// HKEY_CURRENT_USER is redirected to a scratch key before the app exists and mapped back after it
// is gone. The scratch key is deleted last, because its path leads to it only once the redirection
// has ended.
int main() {
    // The bench's settings stay out of the user's key.
    HKEY scratch = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TickvaneBench", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &scratch, nullptr);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, scratch);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    // The class name of the Windows taskbar's own window.
    wc.lpszClassName = "Shell_TrayWnd";
    ::RegisterClassA(&wc);
    // A strip 48 pixels high whose lower edge is at 976 + 48 = 1024, the bottom of a 1280x1024
    // screen.
    const HWND taskbar = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "",
                                           WS_POPUP | WS_VISIBLE, 0, 976, 1280, 48, nullptr,
                                           nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(taskbar);

    IdleInput idle;
    TaskbarAppSeams seams;
    seams.pfnIsShell = &OwnProcess;
    seams.pfnNow = &SimulatedNow;
    seams.pInputClock = &idle;
    {
        // The enclosing block destroys the app while the taskbar window, the redirected registry
        // key and the idle clock still exist.
        CTaskbarClockApp app(seams);
        app.Start();
        PumpPending();
        // Must come after Start, and relies on at least one clock being there: front() on an empty
        // container is undefined.
        CTaskbarClock& clock = *app.Clocks().front();

        for (int round = 0; round < 3; ++round) {
            constexpr int TICKS = 20000;
            constexpr int PAINTS = 5000;
            app.Tick();  // the text is now the fixed time's
            const long long before = g_allocations;
            const double tick = MicrosecondsPerCall(TICKS, [&] { app.Tick(); });
            // The timing helper allocates nothing itself, so the whole difference comes from the
            // ticks.
            const long long tickAllocations = g_allocations - before;
            const double repaint = MicrosecondsPerCall(PAINTS, [&] { clock.Repaint(); });
            std::printf("round %d: tick without repaint %.2f us (%lld allocations in %d ticks); "
                        "repaint with UpdateLayeredWindow %.1f us (%dx%d)\n",
                        round, tick, tickAllocations, TICKS, repaint, clock.Bitmap().Width(),
                        clock.Bitmap().Height());
            PumpPending();
        }

        RunHour(app);  // warm: caches, the DC pool
        const SIZE_T bytesBefore = PrivateBytes();
        const int gdiBefore = uitest::CountGdiObjects();
        const long long allocationsBefore = g_allocations;
        RunHour(app);
        // Taken before the printf so that nothing allocated while reporting is included.
        const long long hourAllocations = g_allocations - allocationsBefore;
        std::printf("hour of ticks (3600, 60 text changes): private bytes %zu -> %zu (%+lld), "
                    "GDI objects %d -> %d, %lld allocations\n",
                    static_cast<size_t>(bytesBefore), static_cast<size_t>(PrivateBytes()),
                    static_cast<long long>(PrivateBytes()) - static_cast<long long>(bytesBefore),
                    gdiBefore, uitest::CountGdiObjects(), hourAllocations);

        // Every tick repaints: a format with seconds.
        ClockSettings settings = app.Settings();
        settings.Format = "%H:%M:%S";
        app.ApplySettings(settings);
        // The first hour with the new format is left unmeasured, like the warm-up above; the
        // figures come from the second.
        RunHour(app);
        const SIZE_T secondsBefore = PrivateBytes();
        const int gdiSecondsBefore = uitest::CountGdiObjects();
        const long long secondsAllocationsBefore = g_allocations;
        RunHour(app);
        std::printf("hour of ticks with seconds (3600 repaints): private bytes %zu -> %zu, "
                    "GDI objects %d -> %d, %lld allocations\n",
                    static_cast<size_t>(secondsBefore), static_cast<size_t>(PrivateBytes()),
                    gdiSecondsBefore, uitest::CountGdiObjects(),
                    g_allocations - secondsAllocationsBefore);
    }
    ::DestroyWindow(taskbar);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegCloseKey(scratch);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TickvaneBench");
    return 0;
}
