#pragma once

#include <cstdint>

// A local date and time as an OLE Automation date: days since 30 December 1899 00:00, the time
// of day as the fraction, added away from zero (-1.25 is 29 December 1899 06:00).
enum class TimeStatus : std::int32_t {
    Valid = 0,
    Invalid = 1,
    Null = 2,
};

struct DateTime {
    double days = 0.0;
    TimeStatus status = TimeStatus::Valid;
};

// A difference of two DateTime values: a continuous, signed number of days.
struct DateTimeSpan {
    double days = 0.0;
    TimeStatus status = TimeStatus::Valid;

    // Rounded to the nearest second away from zero; TotalMinutes then cuts down to whole minutes.
    std::int64_t TotalSeconds() const;
    std::int64_t TotalMinutes() const;
};

// SYSTEMTIME's fields in its order, plus the day of the year (1 = 1 January).
struct CalendarTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
    std::uint16_t dayOfYear = 0;
};

// The current local time to the whole second; refreshes the C runtime's time-zone state first.
DateTime GetCurrentDateTime();

// Invalid when a field is out of range or the date does not exist (31 February).
DateTime FromCalendarTime(const CalendarTime& calendar);

// False only outside 1 January 100 .. 31 December 9999; the status is not consulted.
[[nodiscard]] bool ToCalendarTime(const DateTime& value, CalendarTime& calendar);

DateTimeSpan operator-(const DateTime& later, const DateTime& earlier);
