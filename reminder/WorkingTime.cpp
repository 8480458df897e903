#include <climits>
#include <cstdio>

#include "reminder/PendingDeletion.h"
#include "reminder/TooltipDlg.h"
#include "window/TickvaneDlg.h"

namespace {

constexpr char REMINDER_TITLE[] = "Tickvane";
constexpr DWORD MILLISECONDS_PER_SECOND = 1000;

// The difference of two tick counts as a signed 32-bit value: 2^31 ms and more read as
// negative, so an idle time that long never counts as idle.
int SignedTickDifference(DWORD later, DWORD earlier) {
    const DWORD difference = later - earlier;
    if (difference <= static_cast<DWORD>(INT_MAX))
        return static_cast<int>(difference);
    return -static_cast<int>(~difference) - 1;
}

std::string BreakMessage(int minutes) {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "You have been working without a break for %d minute%s.\r\n"
                  "Please take a short break and relax.",
                  minutes, minutes == 1 ? "" : "s");
    return text;
}

}  // namespace

void CTickvaneDlg::ResetWorkingTime() { m_dtWorkStart.status = TimeStatus::Invalid; }

void CTickvaneDlg::CheckWorkingTime() {
    if (!m_settings.TrackWorkingTime)
        return;

    LASTINPUTINFO lii = {};
    lii.cbSize = sizeof(lii);
    if (!m_pInputClock->GetLastInputInfo(&lii))
        return;
    const DWORD now = m_pInputClock->GetTickCount();
    // The tick count wrapped and no input has come since.
    if (now < lii.dwTime)
        return;
    const int idleSeconds =
        SignedTickDifference(now, lii.dwTime) / static_cast<int>(MILLISECONDS_PER_SECOND);
    if (idleSeconds > m_settings.IdleSecondsThreshold) {
        ResetWorkingTime();
        return;
    }

    if (m_dtWorkStart.status == TimeStatus::Invalid) {
        // An invalid time leaves the period not started; the next tick tries again.
        m_dtWorkStart = m_pfnNow();
        return;
    }

    const DateTime current = m_pfnNow();
    if (current.status == TimeStatus::Invalid)
        return;
    const DateTimeSpan elapsed = current - m_dtWorkStart;
    // Compared in 64 bits: a clock set decades ahead must not wrap into a negative count.
    if (elapsed.TotalSeconds() > m_settings.WorkingSecondsThreshold)
        ShowBreakWarning(elapsed);
}

void CTickvaneDlg::ShowBreakWarning(const DateTimeSpan& elapsed) {
    // Ticks keep arriving inside the popup's modal loop: one popup at a time. A window that its
    // band object let go of opens none: its deletion may come while a popup would be open.
    if (m_bInReminder || m_bReleasedWhileReminding)
        return;
    m_bInReminder = true;
    try {
        const std::string message = BreakMessage(static_cast<int>(elapsed.TotalMinutes()));
        CTooltipDlg popup(this);
        m_pReminder = &popup;
        popup.ShowModal(REMINDER_TITLE, message);
    } catch (...) {
        // Out of memory: counts as dismissed.
    }
    m_pReminder = nullptr;
    m_bInReminder = false;

    if (m_bReleasedWhileReminding) {
        // The calls still on the stack must not find the object gone: it goes from the loop.
        CPendingDeletion::Schedule(this);
        return;
    }
    if (m_settings.ClearWorkingTimeAfterWarning)
        ResetWorkingTime();
}

bool CTickvaneDlg::ReleaseWhileReminding() {
    if (!m_bInReminder)
        return false;
    if (!m_bReleasedWhileReminding) {
        m_bReleasedWhileReminding = true;
        // Without a record the object is never deleted, which beats deleting it too early.
        (void)CPendingDeletion::Hold(this);
        m_pBand = nullptr;
        if (m_pReminder) {
            m_pReminder->EndDialog(IDCANCEL);
            // Wakes the modal loop should it be waiting with an empty queue.
            (void)m_pReminder->PostMessageA(WM_NULL);
        }
        DestroyWindow();
    }
    return true;
}
