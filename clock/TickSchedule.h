#pragma once
// When a clock's next tick is due: just after the next whole second of the system clock, so
// that the text changes when the second does instead of drifting with a free-running timer.

// Past the boundary, so that a timer that fires a little early still lands in the new second.
inline constexpr unsigned TICK_MARGIN_MS = 10;

// The wait from a point msIntoSecond milliseconds into a second.
constexpr unsigned MillisecondsToNextTick(unsigned msIntoSecond) {
    return 1000 - msIntoSecond % 1000 + TICK_MARGIN_MS;
}

// The wait from now, by the system clock. Local time changes its second with it: zones are
// whole minutes apart.
unsigned MillisecondsToNextTick();
