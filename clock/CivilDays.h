#pragma once

#include <cstdint>

// Proleptic Gregorian calendar arithmetic on day numbers relative to 1 January 1970. Exact for
// every date the clock can hold (years 100..9999) and far beyond.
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

// m in 1..12, d in 1..DaysInMonth(y, m). After Howard Hinnant's days_from_civil; negative day
// numbers use floor division written out.
constexpr std::int64_t DaysFromCivil(std::int32_t year, std::uint32_t m, std::uint32_t d) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (m <= 2 ? 1 : 0); // March-based year
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<std::uint32_t>(y - era * 400);            // [0, 399]
    const std::uint32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // [0, 365]
    const std::uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;         // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A day's date with its weekday (0 = Sunday) and its day of the year (1 = 1 January).
struct Day {
    Date date;
    std::uint32_t weekday;
    std::uint32_t dayOfYear;
};

// The day z, from 1 March 0000 on (z >= -719468) to far past the year 9999, in 32-bit unsigned
// arithmetic: the short chain of multiplications of Neri and Schneider's Euclidean affine
// functions ("Euclidean affine functions and their application to calendar algorithms", 2022).
constexpr Day DayFromDays(std::int32_t z) {
    const auto n = static_cast<std::uint32_t>(z + 719468); // days since 1 March 0000
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t dayOfCentury = n1 % 146097 / 4;
    const std::uint64_t p2 = std::uint64_t{2939745} * (4 * dayOfCentury + 3);
    const auto yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
    // The day of the March-based year, [0, 365].
    const std::uint32_t doy = static_cast<std::uint32_t>(p2) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * doy + 197913;
    const bool januaryOrFebruary = doy >= 306;
    Day day{};
    day.date.year = static_cast<std::int32_t>(100 * century + yearOfCentury + januaryOrFebruary);
    day.date.month = januaryOrFebruary ? n3 / 65536 - 12 : n3 / 65536;
    day.date.day = n3 % 65536 / 2141 + 1;
    day.weekday = (n + 3) % 7; // 1 March 0000 was a Wednesday
    day.dayOfYear = januaryOrFebruary ? doy - 305 : doy + 60 + IsLeapYear(day.date.year);
    return day;
}

} // namespace civil
