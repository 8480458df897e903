/*
 * Watches and steers the popups of the current thread from a repeating timer, which keeps firing
 * inside a popup's own modal loop. Each tick first records the popups it has not seen before. It
 * then cancels them all if the deadline has passed, closes the front one if no steps were given,
 * or runs the current step. The timer callback finds its driver through a global, so one driver
 * may live at a time.
 */
#include "reminder/tests/PopupDriver.h"

#include <algorithm>

namespace remindertest {

namespace {

CPopupDriver* g_pDriver = nullptr;

BOOL CALLBACK CollectPopup(HWND hwnd, LPARAM lParam) {
    char className[16] = {};
    ::GetClassNameA(hwnd, className, sizeof(className));
    // A class name longer than 15 characters arrives cut, but still cannot equal this one.
    if (std::string(className) == "#32770" && ::IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

std::string WindowText(HWND hwnd) {
    char text[512] = {};
    ::GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

}  // namespace

std::vector<HWND> VisiblePopups() {
    std::vector<HWND> popups;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectPopup, reinterpret_cast<LPARAM>(&popups));
    return popups;
}

CPopupDriver::CPopupDriver(std::vector<CPopupDriver::Step> steps, DWORD timeoutMs)
    : m_steps(std::move(steps)), m_dwDeadline(::GetTickCount() + timeoutMs) {
    g_pDriver = this;
    m_idTimer = ::SetTimer(nullptr, 0, 20, &CPopupDriver::OnTimer);
}

CPopupDriver::~CPopupDriver() {
    ::KillTimer(nullptr, m_idTimer);
    g_pDriver = nullptr;
}

void CALLBACK CPopupDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_pDriver)
        g_pDriver->RunStep();
}

void CPopupDriver::RunStep() {
    const std::vector<HWND> popups = VisiblePopups();
    m_nMostAtOnce = std::max(m_nMostAtOnce, static_cast<int>(popups.size()));
    for (HWND popup : popups) {
        const bool known = std::any_of(m_seen.begin(), m_seen.end(),
                                       [popup](const SeenPopup& s) { return s.hwnd == popup; });
        if (known)
            continue;
        // Recorded at first sight, before a step can move the popup, so rect is where it opened.
        SeenPopup seen;
        seen.hwnd = popup;
        seen.title = WindowText(popup);
        seen.text = WindowText(::GetDlgItem(popup, 208));
        seen.owner = ::GetWindow(popup, GW_OWNER);
        seen.ownerEnabled = seen.owner && ::IsWindowEnabled(seen.owner);
        ::GetWindowRect(popup, &seen.rect);
        m_seen.push_back(seen);
    }
    const HWND popup = popups.empty() ? nullptr : popups.front();

    // The difference read as signed survives a wrap of the tick count: deadline 0xFFFFFFF0 and now
    // 0x10 give 32, which is past.
    if (static_cast<LONG>(::GetTickCount() - m_dwDeadline) > 0) {
        m_bTimedOut = true;
        for (HWND p : popups)
            ::PostMessageA(p, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (m_steps.empty()) {
        if (popup)
            ::PostMessageA(popup, WM_KEYUP, VK_SPACE, 0xC0000001);
        return;
    }
    // A step that returns false runs again on the next tick.
    if (!Finished() && m_steps[m_nextStep](popup))
        ++m_nextStep;
}

}  // namespace remindertest
