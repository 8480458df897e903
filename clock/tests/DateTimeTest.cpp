/*
 * Pins how calendar fields map to a count of days from 30 December 1899 and back, how two counts
 * subtract and round, and how long a clock waits for its next tick. Compile-time assertions cover
 * the day arithmetic, and the tests then exercise the conversions and spans built on such counts.
 * Several tests walk tables whose rows carry their own source line, which SCOPED_TRACE prints, so
 * a failure inside a shared loop names its row.
 */
#include "clock/CivilDays.h"
#include "clock/DateTime.h"
#include "clock/TickSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Takes int so that rows can be written with plain literals; each value must fit 16 bits or the
// cast wraps it.
CalendarTime Calendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    CalendarTime c;
    c.year = static_cast<std::uint16_t>(year);
    c.month = static_cast<std::uint16_t>(month);
    c.day = static_cast<std::uint16_t>(day);
    c.hour = static_cast<std::uint16_t>(hour);
    c.minute = static_cast<std::uint16_t>(minute);
    c.second = static_cast<std::uint16_t>(second);
    return c;
}

DateTime Value(double days, TimeStatus status = TimeStatus::Valid) {
    DateTime v;
    v.days = days;
    v.status = status;
    return v;
}

// This arithmetic counts from 1 January 1970, while DateTime counts from 30 December 1899; 25569
// days separate the two.
static_assert(civil::DaysFromCivil(1970, 1, 1) == 0, "");
static_assert(civil::DaysFromCivil(1899, 12, 30) == -25569, "");
static_assert(civil::DayFromDays(-25569).date.year == 1899, "");
static_assert(civil::DayFromDays(-25569).dayOfYear == 364, "");
static_assert(civil::DayFromDays(0).weekday == 4, "1970-01-01 was a Thursday");
static_assert(civil::DayFromDays(-25569).weekday == 6, "1899-12-30 was a Saturday");
static_assert(civil::DayFromDays(-719468).date.month == 3, "the first day it takes");

TEST(DateTime, DefaultIsEpochAndValid) {
    const DateTime v;
    EXPECT_EQ(v.days, 0.0);
    EXPECT_EQ(v.status, TimeStatus::Valid);
    EXPECT_EQ(static_cast<int>(TimeStatus::Invalid), 1);
    EXPECT_EQ(static_cast<int>(TimeStatus::Null), 2);
}

struct EncodingRow {
    int line;
    int year, month, day, hour, minute, second;
    double days;
};

// Values that must come out exactly, at the ends of the range and around the epoch.
const EncodingRow ENCODINGS[] = {
    {__LINE__, 1899, 12, 30, 0, 0, 0, 0.0},
    {__LINE__, 1900, 1, 1, 6, 0, 0, 2.25},
    {__LINE__, 1899, 12, 29, 6, 0, 0, -1.25},
    {__LINE__, 1899, 12, 29, 12, 0, 0, -1.5},
    {__LINE__, 1899, 12, 31, 0, 0, 0, 1.0},
    {__LINE__, 100, 1, 1, 0, 0, 0, -657434.0},
    {__LINE__, 9999, 12, 31, 0, 0, 0, 2958465.0},
    {__LINE__, 2009, 1, 1, 0, 0, 0, 39814.0},
    {__LINE__, 1600, 3, 1, 18, 0, 0, -109511.75},
    {__LINE__, 2000, 2, 29, 12, 0, 0, 36585.5},
};

// Below zero the whole part counts days backwards while the fraction still runs forward from
// midnight: 29 December 1899 at 06:00 is day -1 and a quarter, written -1.25 and not -0.75.
TEST(DateTime, EncodesKnownValues) {
    for (const EncodingRow& row : ENCODINGS) {
        SCOPED_TRACE(row.line);
        const DateTime v = FromCalendarTime(
            Calendar(row.year, row.month, row.day, row.hour, row.minute, row.second));
        EXPECT_EQ(v.status, TimeStatus::Valid);
        // Exact equality is fair because the fractions are halves and quarters, which a double
        // holds without rounding.
        EXPECT_EQ(v.days, row.days);
    }
}

TEST(DateTime, RoundTripGivesWeekdayAndDayOfYear) {
    // A Tuesday, given the wrong weekday 5: the split must answer 2, with Sunday as 0, and day 31
    // + 28 + 14 = 73.
    CalendarTime in = Calendar(1995, 3, 14, 12, 41, 29);
    in.dayOfWeek = 5; // ignored on the way in
    const DateTime v = FromCalendarTime(in);
    ASSERT_EQ(v.status, TimeStatus::Valid);
    CalendarTime out;
    ASSERT_TRUE(ToCalendarTime(v, out));
    EXPECT_EQ(out.year, 1995);
    EXPECT_EQ(out.month, 3);
    EXPECT_EQ(out.day, 14);
    EXPECT_EQ(out.hour, 12);
    EXPECT_EQ(out.minute, 41);
    EXPECT_EQ(out.second, 29);
    EXPECT_EQ(out.milliseconds, 0);
    EXPECT_EQ(out.dayOfWeek, 2);
    EXPECT_EQ(out.dayOfYear, 73);
}

struct RefusedRow {
    int line;
    CalendarTime calendar;
};

const RefusedRow REFUSED[] = {
    {__LINE__, Calendar(2009, 2, 29)},  {__LINE__, Calendar(1900, 2, 29)},
    {__LINE__, Calendar(2009, 2, 31)},  {__LINE__, Calendar(2009, 4, 31)},
    {__LINE__, Calendar(99, 12, 31)},   {__LINE__, Calendar(10000, 1, 1)},
    {__LINE__, Calendar(0, 1, 1)},      {__LINE__, Calendar(2009, 0, 1)},
    {__LINE__, Calendar(2009, 13, 1)},  {__LINE__, Calendar(2009, 1, 0)},
    {__LINE__, Calendar(2009, 1, 32)},  {__LINE__, Calendar(2009, 1, 1, 24)},
    {__LINE__, Calendar(2009, 1, 1, 0, 60)}, {__LINE__, Calendar(2009, 1, 1, 0, 0, 60)},
    {__LINE__, Calendar(65535, 65535, 65535, 65535, 65535, 65535)},
};

TEST(DateTime, RefusesFieldsOutOfRange) {
    for (const RefusedRow& row : REFUSED) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FromCalendarTime(row.calendar).status, TimeStatus::Invalid);
    }
    // The accepted neighbours of refused rows: 2000 is a leap year because 400 divides it, while
    // 1900 is not, and years 100 and 9999 are the outermost ones.
    EXPECT_EQ(FromCalendarTime(Calendar(2008, 2, 29)).status, TimeStatus::Valid);
    EXPECT_EQ(FromCalendarTime(Calendar(2000, 2, 29)).status, TimeStatus::Valid);
    EXPECT_EQ(FromCalendarTime(Calendar(100, 1, 1)).status, TimeStatus::Valid);
    EXPECT_EQ(FromCalendarTime(Calendar(9999, 12, 31, 23, 59, 59)).status, TimeStatus::Valid);
}

// Every day of the range: the split walks the calendar one day at a time, and each day's
// fields, with a time of day on either side of the epoch, make the value back.
TEST(DateTime, EveryDayOfTheRangeRoundTrips) {
    CalendarTime previous;
    // The first day seeds the comparison, one whole day inside the refused -657435, so the loop
    // starts at the second day.
    ASSERT_TRUE(ToCalendarTime(Value(-657435.0 + 1.0), previous));
    EXPECT_EQ(previous.year, 100);
    EXPECT_EQ(previous.dayOfYear, 1);
    int failures = 0;
    for (long day = -657433; day <= 2958465 && failures < 10; ++day) {
        CalendarTime c;
        if (!ToCalendarTime(Value(static_cast<double>(day)), c)) {
            ADD_FAILURE() << "day " << day;
            ++failures;
            continue;
        }
        // The day after is 1 January of the next year, the first of the next month, or the next
        // day of the same month. A repeated date fits none of these, and the day of the year must
        // advance as well.
        const bool newYear = c.year == previous.year + 1 && c.month == 1 && c.day == 1;
        const bool newMonth = c.year == previous.year && c.month == previous.month + 1 &&
                              c.day == 1;
        const bool nextDay = c.year == previous.year && c.month == previous.month &&
                             c.day == previous.day + 1;
        const bool ok = (newYear || newMonth || nextDay) &&
                        c.dayOfWeek == (previous.dayOfWeek + 1) % 7 &&
                        c.dayOfYear == (newYear ? 1 : previous.dayOfYear + 1) && c.hour == 0 &&
                        c.minute == 0 && c.second == 0;
        CalendarTime timed = c;
        timed.hour = 17;
        timed.minute = 59;
        timed.second = 1;
        const DateTime back = FromCalendarTime(timed);
        // 17:59:01 is 64741 seconds, about 0.749 of a day, and moves the value away from zero on
        // both sides: day 10 becomes 10.749 and day -10 becomes -10.749. The tolerance of 1e-9
        // days is under a tenth of a millisecond.
        const double expected = day + (day < 0 ? -1.0 : 1.0) * (17 * 3600 + 59 * 60 + 1) / 86400.0;
        if (!ok || back.status != TimeStatus::Valid || std::fabs(back.days - expected) > 1e-9) {
            ADD_FAILURE() << "day " << day << ": " << c.year << "-" << c.month << "-" << c.day;
            ++failures;
        }
        previous = c;
    }
    EXPECT_EQ(previous.year, 9999);
    EXPECT_EQ(previous.month, 12);
    EXPECT_EQ(previous.day, 31);
}

struct SplitRow {
    int line;
    double days;
    bool ok;
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

const SplitRow SPLITS[] = {
    {__LINE__, 0.0, true, 1899, 12, 30, 0, 0, 0, 6, 364},
    {__LINE__, -1.25, true, 1899, 12, 29, 6, 0, 0, 5, 363},
    {__LINE__, -0.25, true, 1899, 12, 30, 6, 0, 0, 6, 364},
    {__LINE__, 2.25, true, 1900, 1, 1, 6, 0, 0, 1, 1},
    {__LINE__, -657434.0, true, 100, 1, 1, 0, 0, 0, 5, 1},
    {__LINE__, -657434.5, true, 100, 1, 1, 12, 0, 0, 5, 1},
    {__LINE__, -657434.99, true, 100, 1, 1, 23, 45, 36, 5, 1},
    {__LINE__, -657435.0, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, 2958465.0, true, 9999, 12, 31, 0, 0, 0, 5, 365},
    {__LINE__, 2958465.99, true, 9999, 12, 31, 23, 45, 36, 5, 365},
    {__LINE__, 2958466.0, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, 2958465.99999999, false, 0, 0, 0, 0, 0, 0, 0, 0}, // rounds past the last day
    {__LINE__, 1e300, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, -1e300, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, NaN, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, INF, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, -INF, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {__LINE__, 39875.999999999, true, 2009, 3, 4, 0, 0, 0, 3, 63}, // midnight by rounding
};

TEST(DateTime, SplitsBoundariesAndRefusesOutsideTheRange) {
    for (const SplitRow& row : SPLITS) {
        SCOPED_TRACE(row.line);
        CalendarTime c;
        // The Invalid status must not matter: success depends on the number alone. A mismatch ends
        // the test, since the fields of c would mean nothing.
        ASSERT_EQ(ToCalendarTime(Value(row.days, TimeStatus::Invalid), c), row.ok);
        if (!row.ok) {
            continue;
        }
        EXPECT_EQ(c.year, row.year);
        EXPECT_EQ(c.month, row.month);
        EXPECT_EQ(c.day, row.day);
        EXPECT_EQ(c.hour, row.hour);
        EXPECT_EQ(c.minute, row.minute);
        EXPECT_EQ(c.second, row.second);
        EXPECT_EQ(c.dayOfWeek, row.dayOfWeek);
        EXPECT_EQ(c.dayOfYear, row.dayOfYear);
    }
}

struct SubtractionRow {
    int line;
    double later, earlier;
    double days;
    TimeStatus status;
};

// Operands are taken on a continuous scale, where -1.25 becomes -1 + 0.25 = -0.75; 0.0 minus that
// is 0.75, where plain subtraction would give 1.25. Beyond 3615897 days either way the span is
// Invalid but still carries the difference.
const SubtractionRow SUBTRACTIONS[] = {
    {__LINE__, 2.25, 0.0, 2.25, TimeStatus::Valid},
    {__LINE__, 0.0, -1.25, 0.75, TimeStatus::Valid},
    {__LINE__, 0.0, -1.5, 0.5, TimeStatus::Valid},
    {__LINE__, -1.25, 0.0, -0.75, TimeStatus::Valid},
    {__LINE__, 0.0, 39814.0, -39814.0, TimeStatus::Valid},
    {__LINE__, 3615897.0, 0.0, 3615897.0, TimeStatus::Valid},
    {__LINE__, 0.0, 3615897.0, -3615897.0, TimeStatus::Valid},
    {__LINE__, 3615897.5, 0.0, 3615897.5, TimeStatus::Invalid},
    {__LINE__, 0.0, 3615897.5, -3615897.5, TimeStatus::Invalid},
};

TEST(DateTimeSpan, SubtractionMapsNegativeDatesToContinuousDays) {
    for (const SubtractionRow& row : SUBTRACTIONS) {
        SCOPED_TRACE(row.line);
        // The operands' statuses take no part.
        const DateTimeSpan span = Value(row.later, TimeStatus::Invalid) - Value(row.earlier);
        EXPECT_EQ(span.days, row.days);
        EXPECT_EQ(span.status, row.status);
    }
    EXPECT_EQ((Value(NaN) - Value(0.0)).status, TimeStatus::Invalid);
}

struct RoundingRow {
    int line;
    double seconds;
    std::int64_t totalSeconds, totalMinutes;
};

// Minutes drop the remainder of the rounded seconds, not of the raw span: 1799.6 rounds to 1800
// seconds and gives 30 minutes, while 1780 gives 29, and -0.6 gives -1 second but 0 minutes.
const RoundingRow ROUNDINGS[] = {
    {__LINE__, 1799.6, 1800, 30}, {__LINE__, 1799.4, 1799, 29}, {__LINE__, 1800.0, 1800, 30},
    {__LINE__, -0.6, -1, 0},      {__LINE__, 59.6, 60, 1},      {__LINE__, 59.4, 59, 0},
    {__LINE__, 119.4, 119, 1},    {__LINE__, 119.6, 120, 2},    {__LINE__, 1780.0, 1780, 29},
    {__LINE__, 59.5, 59, 0},      {__LINE__, 0.0, 0, 0},        {__LINE__, -1800.0, -1800, -30},
};

TEST(DateTimeSpan, RoundsToTheNearestSecondAwayFromZero) {
    for (const RoundingRow& row : ROUNDINGS) {
        SCOPED_TRACE(row.line);
        DateTimeSpan span;
        span.days = row.seconds / 86400.0;
        span.status = TimeStatus::Invalid; // not consulted
        EXPECT_EQ(span.TotalSeconds(), row.totalSeconds);
        EXPECT_EQ(span.TotalMinutes(), row.totalMinutes);
    }
    const DateTimeSpan fromEpoch = Value(0.0, TimeStatus::Invalid) - Value(39814.0);
    // 39814 days of 86400 seconds do not fit 32 bits, so the total must be 64 bits wide.
    EXPECT_EQ(fromEpoch.TotalSeconds(), -3439929600LL);
}

// Converting an infinity or NaN to an integer is undefined in C++, so such spans need fixed
// answers: the 64-bit limits and zero.
TEST(DateTimeSpan, TotalsOfUnboundedSpansStayDefined) {
    DateTimeSpan span;
    span.days = INF;
    EXPECT_EQ(span.TotalSeconds(), std::numeric_limits<std::int64_t>::max());
    span.days = -INF;
    EXPECT_EQ(span.TotalMinutes(), std::numeric_limits<std::int64_t>::min());
    span.days = NaN;
    EXPECT_EQ(span.TotalSeconds(), 0);
}

TEST(DateTime, CurrentTimeIsValidAndWhole) {
    const DateTime now = GetCurrentDateTime();
    ASSERT_EQ(now.status, TimeStatus::Valid);
    CalendarTime c;
    ASSERT_TRUE(ToCalendarTime(now, c));
    EXPECT_GE(c.year, 2020);
    // Equality after a trip through the split fields shows that the clock value carries no
    // fraction of a second.
    EXPECT_EQ(FromCalendarTime(c).days, now.days);
}

} // namespace

// The wait ends 10 ms past the next whole second: at 990 ms into one, 10 ms remain and the answer
// is 20. Only the position within the second counts, so 1500 gives 510 just as 500 does.
TEST(TickSchedule, NextTickJustAfterTheNextWholeSecond) {
    const struct {
        unsigned msIntoSecond;
        unsigned wait;
    } rows[] = {
        {0, 1010}, {1, 1009}, {500, 510}, {990, 20}, {999, 11}, {1000, 1010}, {1500, 510},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MillisecondsToNextTick(row.msIntoSecond), row.wait) << row.msIntoSecond;
    }
    // The position within the second is not known here, so only the extremes are checked: 1010 -
    // 999 = 11 and 1010 - 0 = 1010.
    const unsigned now = MillisecondsToNextTick();
    EXPECT_GE(now, 11u);
    EXPECT_LE(now, 1010u);
}
