// Cost of the band window's tick without a repaint, and of one repaint of the default text,
// under the real window, timer message and paint path; and the heap allocations of a tick,
// counted by a replaced global operator new.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "reminder/InputClock.h"
#include "winhandle/SelectedObject.h"
#include "resources/resource.h"
#include "window/TickvaneDlg.h"

namespace {

// Creates the band window under a popup parent and drives it with timer messages and forced
// paints, for three rounds. Within a round the order matters: the real clock is timed first, then
// g_fixed supplies the time, first standing still and then alternating, and is set back before
// drawing and repainting are timed. Pending paints are validated away between these phases so that
// one doesn't pay for another. Allocations are differences of g_allocations around a loop.
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    // Relaxed order is enough, as the counter is only a total and no other data depends on when a
    // thread sees it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

DateTime g_fixed{45000.5, TimeStatus::Valid};
DateTime FixedNow() { return g_fixed; }

// Reports the last input at 0 and the present at 0x10000000 ms, which is about 74.6 hours without
// input. Both values stand still, so using the mouse or keyboard during a run doesn't change what
// the band is told.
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

template <typename F>
double AllocationsPerCall(int iterations, F&& body) {
    const long before = g_allocations.load();
    for (int i = 0; i < iterations; ++i)
        body();
    // The division is done in double so that rare allocations still show: 50 in 100000 ticks give
    // 0.0005.
    return static_cast<double>(g_allocations.load() - before) / iterations;
}

// Takes the time around the whole loop and divides, so the cost of the two clock reads is spread
// over all iterations instead of being added to each call.
template <typename F>
double MicrosecondsPerCall(int iterations, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i)
        body();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / iterations;
}

}  // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TickvaneBenchParent";
    ::RegisterClassA(&wc);
    const HWND hWndParent = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0,
                                              0, 400, 60, nullptr, nullptr, wc.hInstance, nullptr);
    CWnd parent;
    parent.Attach(hWndParent);

    IdleInputClock idle;
    const long beforeCreation = g_allocations.load();
    auto dlg = std::make_unique<CTickvaneDlg>(nullptr, &parent);
    // The dialog is given the clock by reference. It is declared before dlg and therefore outlives
    // it; keep that order.
    dlg->SetInputClock(idle);
    dlg->Create(IDD_TICKVANE_DIALOG, &parent);
    ClockSettings settings = dlg->Settings();
    // All figures below are for a band with working time tracking off.
    settings.TrackWorkingTime = false;
    dlg->ApplySettings(settings);
    dlg->SetWindowPos(nullptr, 0, 0, 120, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg->ShowWindow(SW_SHOWNA);
    dlg->UpdateWindow();
    const HWND hWnd = dlg->GetSafeHwnd();
    // The counter at work: creating the window allocates (the object, its strings, settings).
    std::printf("heap allocations while creating the band window: %ld\n",
                g_allocations.load() - beforeCreation);
    for (int tick = 0; tick < 10; ++tick)  // past the ticks that always repaint
        ::SendMessageA(hWnd, WM_TIMER, CLOCK_TIMER_ID, 0);

    winhandle::UniqueHdc memoryDc(::CreateCompatibleDC(nullptr));
    // A new memory DC starts with a 1x1 monochrome bitmap, so Paint needs a real one to draw on.
    // Its 120x40 is the size given to the window above; change both together.
    winhandle::UniqueHBitmap bitmap(::CreateBitmap(120, 40, 1, 32, nullptr));
    const winhandle::SelectedObject selected(memoryDc.get(), bitmap.get());

    constexpr int TICKS = 100000;
    constexpr int PAINTS = 20000;
    for (int round = 0; round < 3; ++round) {
        // The real clock: the default text changes once a minute, so almost no tick repaints.
        dlg->SetNowFunction(&GetCurrentDateTime);
        const double tickReal = MicrosecondsPerCall(TICKS, [&] {
            ::SendMessageA(hWnd, WM_TIMER, CLOCK_TIMER_ID, 0);
        });
        ::ValidateRect(hWnd, nullptr);
        dlg->SetNowFunction(&FixedNow);
        // Brings the text to the fixed time before timing starts. Otherwise the first timed tick
        // would find a changed text and repaint.
        dlg->UpdateClockText(false);
        ::ValidateRect(hWnd, nullptr);
        const double tickFixed = MicrosecondsPerCall(TICKS, [&] {
            ::SendMessageA(hWnd, WM_TIMER, CLOCK_TIMER_ID, 0);
        });
        // Steady state: the text stays; a fixed clock's tick, then ticks whose text changes
        // each time (two values taking turns), which repaint.
        const double allocsFixed = AllocationsPerCall(TICKS, [&] {
            ::SendMessageA(hWnd, WM_TIMER, CLOCK_TIMER_ID, 0);
        });
        const double allocsChanging = AllocationsPerCall(PAINTS, [&] {
            // Switches between 12:00 and 18:00 of the same day, so the default text differs on
            // each tick. Both fractions are exact in binary, which makes the == comparison
            // reliable.
            g_fixed.days = g_fixed.days == 45000.5 ? 45000.75 : 45000.5;
            ::SendMessageA(hWnd, WM_TIMER, CLOCK_TIMER_ID, 0);
            ::UpdateWindow(hWnd);
        });
        // Makes the state after the loop independent of whether PAINTS is even or odd.
        g_fixed.days = 45000.5;
        dlg->UpdateClockText(false);
        ::ValidateRect(hWnd, nullptr);
        // Paint is called directly, with no invalid region or paint message involved; the gap to
        // the repaint figure is what the window path adds.
        const double drawing = MicrosecondsPerCall(PAINTS, [&] { dlg->Paint(memoryDc.get()); });
        const double repaint = MicrosecondsPerCall(PAINTS, [&] {
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        });
        // A blank text: what the repaint costs without our drawing.
        const std::string format = dlg->GetFormat();
        dlg->SetFormat(" ");
        dlg->UpdateClockText(false);
        const double emptyRepaint = MicrosecondsPerCall(PAINTS, [&] {
            ::InvalidateRect(hWnd, nullptr, TRUE);
            ::UpdateWindow(hWnd);
        });
        // The format has to be back before the printf, which reads it from the dialog, and before
        // the next round, which measures it again.
        dlg->SetFormat(format);
        dlg->UpdateClockText(false);
        std::printf("round %d, format \"%s\":\n"
                    "  tick without repaint: %.2f us with the real clock, %.2f us with a fixed time\n"
                    "  drawing the text into a memory DC: %.1f us\n"
                    "  repaint (InvalidateRect + UpdateWindow): %.1f us; of a blank text: %.1f us\n"
                    "  heap allocations per tick: %.4f with a fixed time, %.4f when the text "
                    "changes (with its repaint)\n",
                    round, dlg->GetFormat().c_str(), tickReal, tickFixed, drawing, repaint,
                    emptyRepaint, allocsFixed, allocsChanging);
    }

    // Taken down from the inside out: the band window, its object, then the parent, which is
    // detached from the CWnd before its handle is destroyed.
    dlg->DestroyWindow();
    dlg.reset();
    parent.Detach();
    ::DestroyWindow(hWndParent);
    return 0;
}
