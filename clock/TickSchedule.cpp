#include "clock/TickSchedule.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

unsigned MillisecondsToNextTick() {
#ifdef _WIN32
    // The clock the C runtime's time reads: the tick then lands in the second that the text,
    // read from it, shows. 1601 and 1970 are whole seconds apart.
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return MillisecondsToNextTick(static_cast<unsigned>(t.QuadPart / 10000 % 1000));
#else
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto ms = sinceEpoch.count() % 1000;
    return MillisecondsToNextTick(static_cast<unsigned>(ms < 0 ? ms + 1000 : ms));
#endif
}
