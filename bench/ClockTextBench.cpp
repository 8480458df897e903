// The clock text against glibc's strftime on the same tm and on the same whole job (value to
// text in a kept string), and the cost of reading the clock. Allocations are counted by a
// replaced global operator new and shown per iteration ("allocs").
#include "clock/ClockText.h"
#include "clock/DateTime.h"
#include "clock/TimeFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace {

// Times the clock's formatting functions and their strftime counterparts with Google Benchmark, on
// one fixed sample time. Many of the BM_ functions just pick a format and pass it to a Run helper.
// The setup comes first, then g_allocations is noted, the timed loop runs, and CountAllocations
// reports the difference; this order keeps the setup's allocations out of the figure. The strftime
// runs into a kept string also check, before timing, that their text equals the clock's.
long g_allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for a failure here, while operator new has
    // to give a non-null pointer even for size 0. So one byte is requested instead.
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

// The compiler may call this form when it knows the size. It must free in the same way as the
// plain one, since the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The clock drops leading zeros with %#, glibc with %-, hence two spellings of one format. The \\n
// is a backslash and an n in the text, not a line break, so for the sample time strftime gives Tue
// 3/3\n9:05 AM on a single line.
const std::string DEFAULT_FORMAT = "%a %#m/%#d\\n%#I:%M %p";
const char* const DEFAULT_FORMAT_GLIBC = "%a %-m/%-d\\n%-I:%M %p";
// No field here has a flag, so the same string can go to both the clock and strftime.
const std::string LONG_FORMAT = "%A, %B %d, %Y %H:%M:%S %p (day %j, weeks %U/%W, %a %b %y) %X %x";
const std::string SHORT_FORMAT = "%#I:%M %p";

DateTime Sample() {
    CalendarTime c;
    c.year = 2009;
    c.month = 3;
    c.day = 3;
    c.hour = 9;
    c.minute = 5;
    c.second = 7;
    return FromCalendarTime(c);
}

// The tm comes from Sample through the clock's own split, so FormatTime and strftime work on the
// same moment. A failed split aborts, since timings of an unset tm would mean nothing.
std::tm SampleTm() {
    CalendarTime c;
    if (!ToCalendarTime(Sample(), c)) {
        std::abort();
    }
    return ToTm(c);
}

// The kAvgIterations flag makes the library divide the total by the number of iterations: 2000
// allocations in 1000 iterations show as 2. The caller must read g_allocations right before its
// loop and call this right after it.
void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
}

void RunFormatClockText(benchmark::State& state, const std::string& format) {
    const DateTime value = Sample();
    const long before = g_allocations;
    for (auto _ : state) {
        // The string is built and destroyed within each pass, so its memory is part of both the
        // time and the count, unlike in RunFormatClockTextInto.
        std::string text = FormatClockText(value, format);
        benchmark::DoNotOptimize(text.data());
    }
    CountAllocations(state, before);
}

// The tm is made once, before the loop, so this measures formatting alone, without the split of
// the DateTime and without a string. RunStrftime is its counterpart.
void RunFormatTime(benchmark::State& state, const std::string& format) {
    const std::tm t = SampleTm();
    char buffer[TIME_TEXT_BUFFER_SIZE];
    const long before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatTime(t, format.c_str(), format.size(), buffer));
        // Nothing reads the buffer afterwards; this barrier keeps the compiler from treating the
        // writes to it as dead.
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

void RunStrftime(benchmark::State& state, const char* format) {
    const std::tm t = SampleTm();
    char buffer[TIME_TEXT_BUFFER_SIZE];
    const long before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strftime(buffer, sizeof buffer, format, &t));
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

// The whole job into a kept string, as a clock does on each tick: the overload against the C
// library doing the same (the value split into a tm, strftime into a buffer, the text copied
// into the kept string). Both start from the same DateTime and give the same text.
void RunFormatClockTextInto(benchmark::State& state, const std::string& format) {
    const DateTime value = Sample();
    std::string text;
    // Room for the longest text that fits the buffer, less its terminating zero. It is reserved
    // before the count starts, so storing a text of that length in the loop doesn't have to grow
    // the string.
    text.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    const long before = g_allocations;
    for (auto _ : state) {
        FormatClockText(value, format, text);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

void StrftimeInto(const DateTime& value, const char* format, std::string& text) {
    CalendarTime c;
    if (!ToCalendarTime(value, c)) {
        std::abort();
    }
    const std::tm t = ToTm(c);
    char buffer[TIME_TEXT_BUFFER_SIZE];
    // Both arguments are evaluated before assign reads the buffer, so the text is already in it.
    // strftime returns the length without the terminating zero, or 0 if the text doesn't fit,
    // which leaves the string empty.
    text.assign(buffer, std::strftime(buffer, sizeof buffer, format, &t));
}

void RunStrftimeInto(benchmark::State& state, const std::string& clockFormat,
                     const char* format) {
    const DateTime value = Sample();
    std::string text;
    text.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    StrftimeInto(value, format, text);
    // Two different texts would mean different work and a meaningless comparison, so a mismatch is
    // reported as an error and nothing is timed. The string made for the check is allocated before
    // the count starts.
    if (text != FormatClockText(value, clockFormat)) {
        state.SkipWithError("strftime gives another text than the clock");
        return;
    }
    const long before = g_allocations;
    for (auto _ : state) {
        StrftimeInto(value, format, text);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

// The C library doing all of it: the value as a time_t (its fields, read as UTC), gmtime_r's
// split, strftime, the copy into the kept string.
void StrftimeFromTimeInto(const DateTime& value, const char* format, std::string& text) {
    const double day = std::floor(value.days);
    const double fraction = std::fabs(value.days - std::trunc(value.days));
    // 25569 is the day number of 1970-01-01 on the DateTime scale. A value of 25570.25 gives 1 *
    // 86400 + 21600 = 108000, which is 06:00 on January 2, 1970. The 0.5 rounds to the nearest
    // second: most times of day have no exact binary fraction, and cutting off could turn 9:05:07
    // into 9:05:06.
    const auto seconds = static_cast<std::time_t>(day - 25569.0) * 86400 +
                         static_cast<std::time_t>(fraction * 86400.0 + 0.5);
    std::tm t;
    gmtime_r(&seconds, &t);
    char buffer[TIME_TEXT_BUFFER_SIZE];
    text.assign(buffer, std::strftime(buffer, sizeof buffer, format, &t));
}

void BM_WholeJob_GmtimeStrftimeInto_Default(benchmark::State& state) {
    const DateTime value = Sample();
    std::string text;
    text.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    StrftimeFromTimeInto(value, DEFAULT_FORMAT_GLIBC, text);
    if (text != FormatClockText(value, DEFAULT_FORMAT)) {
        state.SkipWithError("gmtime and strftime give another text than the clock");
        return;
    }
    const long before = g_allocations;
    for (auto _ : state) {
        StrftimeFromTimeInto(value, DEFAULT_FORMAT_GLIBC, text);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

void BM_WholeJob_FormatClockTextInto_Default(benchmark::State& state) {
    RunFormatClockTextInto(state, DEFAULT_FORMAT);
}
void BM_WholeJob_StrftimeInto_Default(benchmark::State& state) {
    RunStrftimeInto(state, DEFAULT_FORMAT, DEFAULT_FORMAT_GLIBC);
}
void BM_WholeJob_FormatClockTextInto_Long(benchmark::State& state) {
    RunFormatClockTextInto(state, LONG_FORMAT);
}
void BM_WholeJob_StrftimeInto_Long(benchmark::State& state) {
    RunStrftimeInto(state, LONG_FORMAT, LONG_FORMAT.c_str());
}
// The same loop as RunFormatClockTextInto with DisplayedClockText as the call, so the two results
// can be compared directly.
void BM_WholeJob_DisplayedClockTextInto_Default(benchmark::State& state) {
    const DateTime value = Sample();
    std::string text;
    text.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    const long before = g_allocations;
    for (auto _ : state) {
        DisplayedClockText(value, DEFAULT_FORMAT, text);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}

// strftime doing the same whole job as FormatClockText: the split, the text, the string.
void BM_StrftimeToString_Default(benchmark::State& state) {
    const DateTime value = Sample();
    const long before = g_allocations;
    for (auto _ : state) {
        // The split is inside the loop, whereas BM_Strftime_Default has its tm ready beforehand.
        // With a new string per pass as well, the counterpart is BM_FormatClockText_Default.
        CalendarTime c;
        benchmark::DoNotOptimize(ToCalendarTime(value, c));
        const std::tm t = ToTm(c);
        char buffer[TIME_TEXT_BUFFER_SIZE];
        std::string text(buffer, std::strftime(buffer, sizeof buffer, DEFAULT_FORMAT_GLIBC, &t));
        benchmark::DoNotOptimize(text.data());
    }
    CountAllocations(state, before);
}

void BM_FormatClockText_Default(benchmark::State& state) {
    RunFormatClockText(state, DEFAULT_FORMAT);
}
void BM_FormatTime_Default(benchmark::State& state) {
    RunFormatTime(state, DEFAULT_FORMAT);
}
void BM_Strftime_Default(benchmark::State& state) {
    RunStrftime(state, DEFAULT_FORMAT_GLIBC);
}
void BM_FormatClockText_Long(benchmark::State& state) {
    RunFormatClockText(state, LONG_FORMAT);
}
void BM_FormatTime_Long(benchmark::State& state) {
    RunFormatTime(state, LONG_FORMAT);
}
void BM_Strftime_Long(benchmark::State& state) {
    RunStrftime(state, LONG_FORMAT.c_str());
}
void BM_FormatClockText_Short(benchmark::State& state) {
    RunFormatClockText(state, SHORT_FORMAT);
}

// What the band does on a tick with the default format: the text, then its line breaks.
void BM_ClockTextWithLineBreaks_Default(benchmark::State& state) {
    const DateTime value = Sample();
    const long before = g_allocations;
    for (auto _ : state) {
        // Both the formatted text and the expanded one live within the pass, so what either
        // allocates is counted.
        std::string text = ExpandLineBreaks(FormatClockText(value, DEFAULT_FORMAT));
        benchmark::DoNotOptimize(text.data());
    }
    CountAllocations(state, before);
}

void BM_GetCurrentDateTime(benchmark::State& state) {
    const long before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetCurrentDateTime());
    }
    CountAllocations(state, before);
}

} // namespace

// Benchmarks run and are listed in the order they are registered: the whole jobs first, then the
// separate steps, with the strftime rows close to the clock's rows they are compared with.
BENCHMARK(BM_WholeJob_FormatClockTextInto_Default);
BENCHMARK(BM_WholeJob_StrftimeInto_Default);
BENCHMARK(BM_WholeJob_GmtimeStrftimeInto_Default);
BENCHMARK(BM_WholeJob_FormatClockTextInto_Long);
BENCHMARK(BM_WholeJob_StrftimeInto_Long);
BENCHMARK(BM_WholeJob_DisplayedClockTextInto_Default);
BENCHMARK(BM_FormatClockText_Default);
BENCHMARK(BM_FormatTime_Default);
BENCHMARK(BM_Strftime_Default);
BENCHMARK(BM_StrftimeToString_Default);
BENCHMARK(BM_FormatClockText_Long);
BENCHMARK(BM_FormatTime_Long);
BENCHMARK(BM_Strftime_Long);
BENCHMARK(BM_FormatClockText_Short);
BENCHMARK(BM_ClockTextWithLineBreaks_Default);
BENCHMARK(BM_GetCurrentDateTime);

BENCHMARK_MAIN();
