#pragma once
// Whether a reminder that is due may open now: held while a full-screen program is in the
// foreground (it opens on the first tick after that, with the minutes worked until then),
// and not at all while the user has paused reminders. The tracker goes on counting either
// way: an idle pause still ends the period, and then nothing opens.

#include "clock/DateTime.h"

class CReminderGate {
public:
    // How long a pause lasts, by the clock's own time (a sleeping machine counts).
    static constexpr int PAUSE_MINUTES = 60;

    // No reminder for the next hour from now.
    void Pause(const DateTime& now);
    // Reminders as usual again.
    void Resume();
    // Whether a pause is in force at now; a pause that has run out ends here.
    bool IsPaused(const DateTime& now);

    // A due reminder: may it open at now? heldForFullScreen: a full-screen program is in the
    // foreground and the user asked to hold reminders then.
    bool MayOpen(const DateTime& now, bool heldForFullScreen);

private:
    bool m_bPaused = false;
    DateTime m_dtPauseStart;
};
