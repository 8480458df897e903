// How late after each whole second the band window's text changes, with the real clock and
// the real timer: the window ticks on its own inside an ordinary message loop. Its clock is
// the system's, read through a now-function that notes the system time (ms) of each read.
// When the text changes, the delay is that read's time after the boundary of the second it
// returned. Over 60 changes: median, mean, worst. The format shows seconds, so every tick that
// lands in a new second changes the text.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clock/DateTime.h"
#include "reminder/InputClock.h"
#include "resources/resource.h"
#include "testsupport/PrivateRegistry.h"
#include "window/TickvaneDlg.h"

namespace {

constexpr char SECONDS_FORMAT[] = "%#I:%M:%S %p";
constexpr int CHANGES = 60;
constexpr ULONGLONG GIVE_UP_MS = 180000;

using PreciseTimeFunction = VOID(WINAPI*)(LPFILETIME);

// Milliseconds since 1601 by the system clock, precisely where Windows can (8 and later).
long long SystemMilliseconds() {
    static const auto precise = reinterpret_cast<PreciseTimeFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME ft;
    if (precise)
        precise(&ft);
    else
        ::GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return static_cast<long long>(t.QuadPart / 10000);
}

struct Read {
    long long ms = 0;      // when the clock was read
    int second = -1;       // the second of the minute it returned
};
Read g_lastRead;

DateTime RecordingNow() {
    const DateTime now = GetCurrentDateTime();
    g_lastRead.ms = SystemMilliseconds();
    CalendarTime c;
    g_lastRead.second = ToCalendarTime(now, c) ? c.second : -1;
    return now;
}

// The read's delay after the start of the second it returned: zones are whole minutes apart,
// so the local second changes with the system clock's.
long long DelayAfterBoundary(const Read& read) {
    long long second = read.ms / 1000;
    if (second % 60 != read.second)
        --second;  // the second changed between the read and the note of its time
    return read.ms - second * 1000;
}

class IdleInputClock : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = 0;
        return true;
    }
    DWORD GetTickCount() override { return 0x10000000; }
};

LRESULT CALLBACK ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

int main() {
    // The band window saves its settings when it goes: into scratch keys, not the prefix's.
    testsupport::PrivateRegistry registry;
    if (!registry.Active()) {
        std::fprintf(stderr, "no private registry\n");
        return 1;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TickvaneLatenessParent";
    ::RegisterClassA(&wc);
    const HWND hWndParent = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0,
                                              0, 400, 60, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd parent;
    parent.Attach(hWndParent);

    IdleInputClock idle;
    auto dlg = std::make_unique<CTickvaneDlg>(nullptr, &parent);
    dlg->SetInputClock(idle);
    dlg->SetNowFunction(&RecordingNow);
    dlg->SetFormat(SECONDS_FORMAT);
    dlg->Create(IDD_TICKVANE_DIALOG, &parent);
    dlg->SetWindowPos(nullptr, 0, 0, 160, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg->ShowWindow(SW_SHOWNA);

    // Wakes the loop now and then, so that a band that stopped ticking cannot hang the bench.
    const UINT_PTR watchdog = ::SetTimer(nullptr, 0, 250, nullptr);
    const ULONGLONG start = ::GetTickCount64();
    std::vector<long long> delays;
    std::string shown = dlg->Text();
    int unchangedTicks = 0;
    bool first = true;
    MSG msg;
    while (static_cast<int>(delays.size()) < CHANGES && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        const bool clockTick = msg.hwnd == dlg->GetSafeHwnd() && msg.message == WM_TIMER &&
                               msg.wParam == CLOCK_TIMER_ID;
        ::DispatchMessageA(&msg);
        if (dlg->Text() != shown) {
            shown = dlg->Text();
            // The first change ends the second the window was made in: not on the schedule.
            if (!first)
                delays.push_back(DelayAfterBoundary(g_lastRead));
            first = false;
        } else if (clockTick) {
            ++unchangedTicks;
        }
        if (::GetTickCount64() - start > GIVE_UP_MS) {
            std::fprintf(stderr, "gave up: %zu changes in %llu ms\n", delays.size(),
                         static_cast<unsigned long long>(GIVE_UP_MS));
            return 1;
        }
    }
    ::KillTimer(nullptr, watchdog);
    const ULONGLONG elapsed = ::GetTickCount64() - start;

    std::vector<long long> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    long long sum = 0;
    for (long long d : sorted)
        sum += d;
    const std::size_t n = sorted.size();
    const double median =
        n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    std::printf("text changes after the second boundary, %zu changes in %llu ms:\n"
                "  median %.1f ms, mean %.1f ms, best %lld ms, worst %lld ms\n"
                "  clock ticks that left the text as it was: %d\n  each:",
                n, static_cast<unsigned long long>(elapsed), median,
                static_cast<double>(sum) / static_cast<double>(n), sorted.front(), sorted.back(),
                unchangedTicks);
    for (long long d : delays)
        std::printf(" %lld", d);
    std::printf("\n");

    dlg->DestroyWindow();
    dlg.reset();
    parent.Detach();
    ::DestroyWindow(hWndParent);
    return 0;
}
