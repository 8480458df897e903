#include "reminder/WorkingTimeTracker.h"

#include <climits>

namespace {

constexpr DWORD MILLISECONDS_PER_SECOND = 1000;

// The difference of two tick counts as a signed 32-bit value: 2^31 ms and more read as
// negative, so an idle time that long never counts as idle.
int SignedTickDifference(DWORD later, DWORD earlier) {
    const DWORD difference = later - earlier;
    if (difference <= static_cast<DWORD>(INT_MAX))
        return static_cast<int>(difference);
    return -static_cast<int>(~difference) - 1;
}

}  // namespace

CWorkingTimeTracker::CWorkingTimeTracker(IInputClock& inputClock, NowFunction pfnNow)
    : m_pInputClock(&inputClock), m_pfnNow(pfnNow) {
    Reset();
}

void CWorkingTimeTracker::SetRules(const ClockSettings& settings) {
    m_bTrack = settings.TrackWorkingTime;
    m_nIdleSeconds = settings.IdleSecondsThreshold;
    m_nWorkingSeconds = settings.WorkingSecondsThreshold;
    m_bClearAfterWarning = settings.ClearWorkingTimeAfterWarning;
}

void CWorkingTimeTracker::Reset() { m_dtWorkStart.status = TimeStatus::Invalid; }

bool CWorkingTimeTracker::Check(DateTimeSpan& elapsed) {
    if (!m_bTrack)
        return false;

    LASTINPUTINFO lii = {};
    lii.cbSize = sizeof(lii);
    if (!m_pInputClock->GetLastInputInfo(&lii))
        return false;
    const DWORD now = m_pInputClock->GetTickCount();
    // The tick count wrapped and no input has come since.
    if (now < lii.dwTime)
        return false;
    const int idleSeconds =
        SignedTickDifference(now, lii.dwTime) / static_cast<int>(MILLISECONDS_PER_SECOND);
    if (idleSeconds > m_nIdleSeconds) {
        Reset();
        return false;
    }

    if (m_dtWorkStart.status == TimeStatus::Invalid) {
        // An invalid time leaves the period not started; the next tick tries again.
        m_dtWorkStart = m_pfnNow();
        return false;
    }

    const DateTime current = m_pfnNow();
    if (current.status == TimeStatus::Invalid)
        return false;
    elapsed = current - m_dtWorkStart;
    // Compared in 64 bits: a clock set decades ahead must not wrap into a negative count.
    return elapsed.TotalSeconds() > m_nWorkingSeconds;
}

void CWorkingTimeTracker::Reminded() {
    if (m_bClearAfterWarning)
        Reset();
}
