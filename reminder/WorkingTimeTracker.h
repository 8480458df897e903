#pragma once
// The working-time tracker: how long input has kept coming without a pause, and whether that
// period has run past its limit. It opens nothing itself: each tick asks it one question, and
// the face that asked opens the reminder.

#include <windows.h>

#include "clock/DateTime.h"
#include "reminder/InputClock.h"
#include "settings/ClockSettings.h"

class CWorkingTimeTracker {
public:
    using NowFunction = DateTime (*)();

    // The input clock and the time source default to the system's; tests replay their own.
    explicit CWorkingTimeTracker(IInputClock& inputClock = SystemInputClock(),
                                 NowFunction pfnNow = &GetCurrentDateTime);

    // Takes the thresholds and switches from the settings record.
    void SetRules(const ClockSettings& settings);

    // Ends the working period: the next check with recent input starts a new one.
    void Reset();
    // One check: true when the reminder is due now, with the period's length in elapsed.
    [[nodiscard]] bool Check(DateTimeSpan& elapsed);
    // The reminder has been dismissed: the period ends when the settings say so.
    void Reminded();

    // The period's start; its status is Invalid while no period runs.
    const DateTime& WorkStart() const { return m_dtWorkStart; }

    void SetInputClock(IInputClock& inputClock) { m_pInputClock = &inputClock; }
    void SetNowFunction(NowFunction pfnNow) { m_pfnNow = pfnNow; }

private:
    IInputClock* m_pInputClock;
    NowFunction m_pfnNow;
    DateTime m_dtWorkStart;
    bool m_bTrack = true;
    int m_nIdleSeconds = 30;
    int m_nWorkingSeconds = 1800;
    bool m_bClearAfterWarning = true;
};
