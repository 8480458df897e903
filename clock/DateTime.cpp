#include "clock/DateTime.h"

#include "clock/CivilDays.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace {

// Day numbers of the OLE Automation date relative to 1970: its epoch 30 December 1899, and the
// first and last representable days, 1 January 100 and 31 December 9999.
constexpr std::int64_t OLE_EPOCH = civil::DaysFromCivil(1899, 12, 30);
constexpr std::int64_t FIRST_DAY = civil::DaysFromCivil(100, 1, 1) - OLE_EPOCH;
constexpr std::int64_t LAST_DAY = civil::DaysFromCivil(9999, 12, 31) - OLE_EPOCH;
static_assert(FIRST_DAY == -657434 && LAST_DAY == 2958465, "OLE date range");

constexpr double MAX_SPAN_DAYS = 3615897.0;
constexpr double HALF_SECOND_DAYS = 5.787037037037037e-06;

bool IsValidCalendar(const CalendarTime& c) {
    return c.year >= 100 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= civil::DaysInMonth(c.year, c.month) && c.hour <= 23 && c.minute <= 59 &&
           c.second <= 59;
}

// Truncation toward zero that stays defined for every double (NaN and overflow included).
std::int64_t TruncateToInt64(double v) {
    constexpr double LIMIT = 9223372036854775807.0; // 2^63
    if (!(v == v)) {
        return 0;
    }
    if (v >= LIMIT) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (v <= -LIMIT) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(v);
}

double Continuous(double days) {
    if (days >= 0.0) {
        return days;
    }
    const double whole = std::ceil(days);
    return whole - (days - whole);
}

} // namespace

DateTime FromCalendarTime(const CalendarTime& c) {
    DateTime result;
    if (!IsValidCalendar(c)) {
        result.status = TimeStatus::Invalid;
        return result;
    }
    const std::int64_t dayNumber = civil::DaysFromCivil(c.year, c.month, c.day) - OLE_EPOCH;
    // The time of day goes away from zero, added term by term in the order oleaut32 uses, so
    // the bits agree with SystemTimeToVariantTime.
    const double sign = dayNumber < 0 ? -1.0 : 1.0;
    double days = static_cast<double>(dayNumber);
    days += c.hour / 24.0 * sign;
    days += c.minute / 1440.0 * sign;
    days += c.second / 86400.0 * sign;
    result.days = days;

    CalendarTime back;
    if (!ToCalendarTime(result, back) || back.year != c.year || back.month != c.month ||
        back.day != c.day || back.hour != c.hour || back.minute != c.minute ||
        back.second != c.second) {
        result.status = TimeStatus::Invalid;
    }
    return result;
}

bool ToCalendarTime(const DateTime& value, CalendarTime& c) {
    const double days = value.days;
    // The open interval oleaut32 accepts; written so that NaN fails too.
    if (!(days > static_cast<double>(FIRST_DAY - 1) && days < static_cast<double>(LAST_DAY + 1))) {
        return false;
    }
    // In range, the conversion truncates toward zero as the encoding wants.
    std::int64_t dayNumber = static_cast<std::int64_t>(days);
    auto seconds =
        static_cast<std::int32_t>(std::fabs(days - static_cast<double>(dayNumber)) * 86400.0 + 0.5);
    if (seconds >= 86400) {
        // Rounded up to midnight: the next calendar day.
        seconds = 0;
        ++dayNumber;
        if (dayNumber > LAST_DAY) {
            return false;
        }
    }
    const civil::Day day = civil::DayFromDays(static_cast<std::int32_t>(dayNumber + OLE_EPOCH));
    c.year = static_cast<std::uint16_t>(day.date.year);
    c.month = static_cast<std::uint16_t>(day.date.month);
    c.day = static_cast<std::uint16_t>(day.date.day);
    c.dayOfWeek = static_cast<std::uint16_t>(day.weekday);
    c.dayOfYear = static_cast<std::uint16_t>(day.dayOfYear);
    c.hour = static_cast<std::uint16_t>(seconds / 3600);
    c.minute = static_cast<std::uint16_t>(seconds / 60 % 60);
    c.second = static_cast<std::uint16_t>(seconds % 60);
    c.milliseconds = 0;
    return true;
}

DateTime GetCurrentDateTime() {
    DateTime result;
    std::tm local{};
#ifdef _WIN32
    _tzset();
    const __time64_t now = _time64(nullptr);
    const bool converted = _localtime64_s(&local, &now) == 0;
#else
    tzset();
    const std::time_t now = std::time(nullptr);
    const bool converted = localtime_r(&now, &local) != nullptr;
#endif
    if (!converted) {
        result.status = TimeStatus::Invalid;
        return result;
    }
    CalendarTime c;
    c.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    c.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    c.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    c.day = static_cast<std::uint16_t>(local.tm_mday);
    c.hour = static_cast<std::uint16_t>(local.tm_hour);
    c.minute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second (60) fails the range test and shows as an invalid value for that second.
    c.second = static_cast<std::uint16_t>(local.tm_sec);
    return FromCalendarTime(c);
}

DateTimeSpan operator-(const DateTime& later, const DateTime& earlier) {
    DateTimeSpan span;
    span.days = Continuous(later.days) - Continuous(earlier.days);
    if (!(span.days >= -MAX_SPAN_DAYS && span.days <= MAX_SPAN_DAYS)) {
        span.status = TimeStatus::Invalid;
    }
    return span;
}

std::int64_t DateTimeSpan::TotalSeconds() const {
    const double offset = days >= 0.0 ? HALF_SECOND_DAYS : -HALF_SECOND_DAYS;
    return TruncateToInt64((days + offset) * 86400.0);
}

std::int64_t DateTimeSpan::TotalMinutes() const {
    const double offset = days >= 0.0 ? HALF_SECOND_DAYS : -HALF_SECOND_DAYS;
    return TruncateToInt64((days + offset) * 1440.0);
}
