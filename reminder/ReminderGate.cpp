#include "reminder/ReminderGate.h"

void CReminderGate::Pause(const DateTime& now) {
    if (now.status != TimeStatus::Valid)
        return;
    m_bPaused = true;
    m_dtPauseStart = now;
}

void CReminderGate::Resume() { m_bPaused = false; }

bool CReminderGate::IsPaused(const DateTime& now) {
    if (!m_bPaused)
        return false;
    if (now.status != TimeStatus::Valid)
        return true;  // no time to tell by: the pause holds
    const std::int64_t seconds = (now - m_dtPauseStart).TotalSeconds();
    // A clock set back before the pause began ends it too, rather than stretching it.
    if (seconds < 0 || seconds >= static_cast<std::int64_t>(PAUSE_MINUTES) * 60)
        m_bPaused = false;
    return m_bPaused;
}

bool CReminderGate::MayOpen(const DateTime& now, bool heldForFullScreen) {
    return !IsPaused(now) && !heldForFullScreen;
}
