// The clock text into a kept string allocates nothing once the string has room for 255 bytes:
// a clock formats once a second for as long as it runs. Counted by a replaced operator new,
// which is why these cases have a program of their own.
#include "clock/ClockText.h"
#include "clock/DateTime.h"
#include "clock/TimeFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

long g_allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

DateTime At(int hour) {
    CalendarTime c;
    c.year = 2009;
    c.month = 3;
    c.day = 3;
    c.hour = static_cast<std::uint16_t>(hour);
    c.minute = 5;
    c.second = 7;
    return FromCalendarTime(c);
}

TEST(KeptClockText, NoAllocationOnceTheStringHasRoom) {
    // Texts past the standard string's inline storage, of every kind the overloads give.
    const std::string longest(255, 'x');
    const struct {
        int line;
        DateTime value;
        std::string format;
    } rows[] = {
        {__LINE__, At(9), "%a %#m/%#d\\n%#I:%M %p"},
        {__LINE__, At(21), "%A, %B %d, %Y %H:%M:%S"},
        {__LINE__, At(9), longest},
        {__LINE__, At(9), longest + "x"},  // too long: "Bad Format"
        {__LINE__, At(9), "%Q"},
        {__LINE__, DateTime{0.0, TimeStatus::Invalid}, "%H"},
        {__LINE__, DateTime{0.0, TimeStatus::Null}, "%H"},
    };
    std::string text;
    text.reserve(TIME_TEXT_BUFFER_SIZE - 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const long before = g_allocations;
        FormatClockText(row.value, row.format, text);
        DisplayedClockText(row.value, row.format, text);
        EXPECT_EQ(g_allocations, before);
    }
    // The counter counts: the returning form allocates for a text this long.
    const long before = g_allocations;
    EXPECT_EQ(FormatClockText(At(9), longest).size(), 255u);
    EXPECT_GT(g_allocations, before);
}

} // namespace
