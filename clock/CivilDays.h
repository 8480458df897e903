#pragma once

#include <cstdint>

// Proleptic Gregorian calendar arithmetic on day numbers relative to 1 January 1970, after
// Howard Hinnant's days_from_civil / civil_from_days. Exact for every date the clock can hold
// (years 100..9999) and far beyond; negative day numbers use floor division written out.
namespace civil {

struct Date {
    std::int32_t year;
    std::uint32_t month; // 1..12
    std::uint32_t day;   // 1..31
};

constexpr bool IsLeapYear(std::int32_t y) {
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

constexpr std::uint32_t DaysInMonth(std::int32_t y, std::uint32_t m) {
    constexpr std::uint8_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29u : lengths[m - 1];
}

// m in 1..12, d in 1..DaysInMonth(y, m).
constexpr std::int64_t DaysFromCivil(std::int32_t year, std::uint32_t m, std::uint32_t d) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (m <= 2 ? 1 : 0); // March-based year
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<std::uint32_t>(y - era * 400);            // [0, 399]
    const std::uint32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // [0, 365]
    const std::uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;         // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// z within a few million years of 1970.
constexpr Date CivilFromDays(std::int64_t z) {
    z += 719468; // days since 1 March 0000
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<std::uint32_t>(z - era * 146097);                 // [0, 146096]
    const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);              // [0, 365]
    const std::uint32_t mp = (5 * doy + 2) / 153;                                    // [0, 11]
    const std::uint32_t d = doy - (153 * mp + 2) / 5 + 1;                            // [1, 31]
    const std::uint32_t m = mp < 10 ? mp + 3 : mp - 9;                               // [1, 12]
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return Date{static_cast<std::int32_t>(y), m, d};
}

// 1 = 1 January.
constexpr std::uint32_t DayOfYear(const Date& date) {
    constexpr std::uint16_t before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return before[date.month - 1] + date.day + (date.month > 2 && IsLeapYear(date.year) ? 1 : 0);
}

// 0 = Sunday. 1 January 1970 was a Thursday.
constexpr std::uint32_t WeekdayFromDays(std::int64_t z) {
    return static_cast<std::uint32_t>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

} // namespace civil
