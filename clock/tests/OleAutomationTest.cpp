// Our calendar arithmetic must give the values and fields of oleaut32's conversions exactly.
#include "clock/DateTime.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <cstring>

namespace {

// Copies just the six fields that the back-conversion compares; the weekday and milliseconds stay
// zero from the initializer.
SYSTEMTIME ToSystemTime(const CalendarTime& c) {
    SYSTEMTIME st{};
    st.wYear = c.year;
    st.wMonth = c.month;
    st.wDay = c.day;
    st.wHour = c.hour;
    st.wMinute = c.minute;
    st.wSecond = c.second;
    return st;
}

// What the system's own conversions make of calendar fields: the encoding, then the
// back-conversion test on the six fields.
DateTime OleFromCalendarTime(const CalendarTime& c) {
    DateTime result;
    SYSTEMTIME st = ToSystemTime(c);
    double days = 0.0;
    if (!SystemTimeToVariantTime(&st, &days)) {
        result.status = TimeStatus::Invalid;
        return result;
    }
    result.days = days;
    SYSTEMTIME back{};
    // The encoder may accept a date that does not exist and carry it forward: 29 February 2009
    // becomes 1 March, and a year below 100 is read as a two-digit year. Converting back exposes
    // the change, since the fields then differ from the input. The days already stored stay in the
    // result and appear in the failure message.
    if (!VariantTimeToSystemTime(days, &back) || back.wYear != c.year || back.wMonth != c.month ||
        back.wDay != c.day || back.wHour != c.hour || back.wMinute != c.minute ||
        back.wSecond != c.second) {
        result.status = TimeStatus::Invalid;
    }
    return result;
}

::testing::AssertionResult SameSplit(double days) {
    DateTime value;
    value.days = days;
    CalendarTime ours;
    const bool ourOk = ToCalendarTime(value, ours);
    UDATE ole{};
    // VarUdateFromDate is used here because UDATE also holds the day of the year, which SYSTEMTIME
    // lacks.
    const bool oleOk = SUCCEEDED(VarUdateFromDate(days, 0, &ole));
    if (ourOk != oleOk) {
        return ::testing::AssertionFailure() << days << ": ours " << ourOk << ", oleaut " << oleOk;
    }
    // Both sides refused, which counts as agreement; there are no fields to compare.
    if (!ourOk) {
        return ::testing::AssertionSuccess();
    }
    const SYSTEMTIME& st = ole.st;
    if (ours.year != st.wYear || ours.month != st.wMonth || ours.day != st.wDay ||
        ours.hour != st.wHour || ours.minute != st.wMinute || ours.second != st.wSecond ||
        ours.dayOfWeek != st.wDayOfWeek || ours.dayOfYear != ole.wDayOfYear) {
        return ::testing::AssertionFailure()
               << days << ": ours " << ours.year << "-" << ours.month << "-" << ours.day << " "
               << ours.hour << ":" << ours.minute << ":" << ours.second << " wd "
               << ours.dayOfWeek << " yd " << ours.dayOfYear << ", oleaut " << st.wYear << "-"
               << st.wMonth << "-" << st.wDay << " " << st.wHour << ":" << st.wMinute << ":"
               << st.wSecond << " wd " << st.wDayOfWeek << " yd " << ole.wDayOfYear;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameEncoding(const CalendarTime& c) {
    const DateTime ours = FromCalendarTime(c);
    const DateTime ole = OleFromCalendarTime(c);
    // The days count only when both sides are Valid. memcmp compares bits, so a difference in the
    // last place fails, and so does 0.0 against -0.0, which == would accept.
    if (ours.status != ole.status ||
        (ours.status == TimeStatus::Valid && std::memcmp(&ours.days, &ole.days, sizeof(double)))) {
        return ::testing::AssertionFailure()
               << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
               << ":" << c.second << ": ours " << static_cast<int>(ours.status) << " "
               << ours.days << ", oleaut " << static_cast<int>(ole.status) << " " << ole.days;
    }
    return ::testing::AssertionSuccess();
}

// Every day from 1 January 100 to 31 December 9999, each with a different time of day, so
// negative dates are met with fractions too.
TEST(OleAutomation, EveryDayOfTheRange) {
    int failures = 0;
    for (long day = -657434; day <= 2958465 && failures < 10; ++day) {
        if (!SameSplit(static_cast<double>(day))) {
            // The second call only rebuilds the message; the day is then skipped, since the steps
            // below start from its split fields.
            ADD_FAILURE() << SameSplit(static_cast<double>(day)).message();
            ++failures;
            continue;
        }
        DateTime midnight;
        midnight.days = static_cast<double>(day);
        CalendarTime c;
        ASSERT_TRUE(ToCalendarTime(midnight, c));
        const long secondOfDay = (day * 7919L % 86400 + 86400) % 86400;
        c.hour = static_cast<std::uint16_t>(secondOfDay / 3600);
        c.minute = static_cast<std::uint16_t>(secondOfDay / 60 % 60);
        c.second = static_cast<std::uint16_t>(secondOfDay % 60);
        const ::testing::AssertionResult encoded = SameEncoding(c);
        // Splits the value just encoded. Both results exist before either is tested, so one report
        // can show both; a passing one adds an empty message.
        const ::testing::AssertionResult split = SameSplit(FromCalendarTime(c).days);
        if (!encoded || !split) {
            ADD_FAILURE() << encoded.message() << split.message();
            ++failures;
        }
    }
}

// Every second of a day on either side of the epoch and at both ends of the range.
TEST(OleAutomation, EverySecondOfBoundaryDays) {
    // In these initializers the third number is the weekday and the fourth the day of the month,
    // the order SYSTEMTIME uses: {1899, 12, 0, 29} is 29 December.
    const CalendarTime days[] = {
        {100, 1, 0, 1, 0, 0, 0, 0, 0},    {1899, 12, 0, 29, 0, 0, 0, 0, 0},
        {1899, 12, 0, 30, 0, 0, 0, 0, 0}, {1899, 12, 0, 31, 0, 0, 0, 0, 0},
        {9999, 12, 0, 31, 0, 0, 0, 0, 0},
    };
    for (CalendarTime c : days) {
        // The count starts afresh for each day, so five failures on one day do not hide those of
        // the next.
        int failures = 0;
        for (int s = 0; s < 86400 && failures < 5; ++s) {
            // For example, s = 45296 gives 12:34:56. A double near 657434 keeps fewer bits for the
            // fraction than one near 1, so passing on one day does not prove another.
            c.hour = static_cast<std::uint16_t>(s / 3600);
            c.minute = static_cast<std::uint16_t>(s / 60 % 60);
            c.second = static_cast<std::uint16_t>(s % 60);
            const ::testing::AssertionResult encoded = SameEncoding(c);
            const ::testing::AssertionResult split = SameSplit(FromCalendarTime(c).days);
            if (!encoded || !split) {
                ADD_FAILURE() << encoded.message() << split.message();
                ++failures;
            }
        }
    }
}

// The test asks for agreement, not refusal, so rows that both sides should accept belong here too,
// such as 29 February 2008 and the last second of 9999. Year 29 matters because the system's
// encoder takes it for 2029; the round trip in OleFromCalendarTime turns that into a refusal.
TEST(OleAutomation, RefusedFieldsAgree) {
    struct Row {
        int line;
        CalendarTime c;
    } rows[] = {
        {__LINE__, {2009, 2, 0, 29, 0, 0, 0, 0, 0}},   {__LINE__, {2008, 2, 0, 29, 0, 0, 0, 0, 0}},
        {__LINE__, {1900, 2, 0, 29, 0, 0, 0, 0, 0}},   {__LINE__, {2000, 2, 0, 29, 0, 0, 0, 0, 0}},
        {__LINE__, {2009, 4, 0, 31, 0, 0, 0, 0, 0}},   {__LINE__, {2009, 2, 0, 31, 0, 0, 0, 0, 0}},
        {__LINE__, {99, 12, 0, 31, 0, 0, 0, 0, 0}},    {__LINE__, {10000, 1, 0, 1, 0, 0, 0, 0, 0}},
        {__LINE__, {0, 1, 0, 1, 0, 0, 0, 0, 0}},       {__LINE__, {29, 1, 0, 1, 0, 0, 0, 0, 0}},
        {__LINE__, {2009, 0, 0, 1, 0, 0, 0, 0, 0}},    {__LINE__, {2009, 13, 0, 1, 0, 0, 0, 0, 0}},
        {__LINE__, {2009, 1, 0, 0, 0, 0, 0, 0, 0}},    {__LINE__, {2009, 1, 0, 32, 0, 0, 0, 0, 0}},
        {__LINE__, {2009, 1, 0, 1, 24, 0, 0, 0, 0}},   {__LINE__, {2009, 1, 0, 1, 0, 60, 0, 0, 0}},
        {__LINE__, {2009, 1, 0, 1, 0, 0, 60, 0, 0}},   {__LINE__, {9999, 12, 0, 31, 23, 59, 60, 0, 0}},
        {__LINE__, {100, 1, 0, 1, 0, 0, 0, 0, 0}},     {__LINE__, {9999, 12, 0, 31, 23, 59, 59, 0, 0}},
        {__LINE__, {1995, 3, 5, 14, 12, 41, 29, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_TRUE(SameEncoding(row.c));
    }
}

TEST(OleAutomation, SplitsAtAndBeyondTheLimits) {
    // Values close to each limit show where a day ends: -657434.9999 still belongs to 1 January
    // 100, as its fraction is time after midnight, while -657435.0 is a day too early. 1e12 does
    // not fit 32 bits, so the range has to be judged before any narrowing.
    const double values[] = {-657435.0, -657434.9999, -657434.5,   -657434.0,  -1.5,
                             -1.25,     -1.0,         -0.5,        -0.25,      0.0,
                             0.25,      1.0,          2958465.0,   2958465.5,  2958465.9999,
                             2958466.0, 1e12,         -1e12,       -109511.75, 36585.5};
    for (double v : values) {
        EXPECT_TRUE(SameSplit(v));
    }
}

} // namespace
