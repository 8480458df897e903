#include "clock/TickSchedule.h"

#include <chrono>

unsigned MillisecondsToNextTick() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto ms = sinceEpoch.count() % 1000;
    return MillisecondsToNextTick(static_cast<unsigned>(ms < 0 ? ms + 1000 : ms));
}
