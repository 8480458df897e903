// The tracker's timelines, without a window: each row is one check with the input clock and
// the wall clock the row gives, and says whether the reminder is due with how many minutes.
// The popup's text is shown by the real popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reminder/BreakReminder.h"
#include "reminder/InputClock.h"
#include "reminder/WorkingTimeTracker.h"
#include "reminder/tests/PopupDriver.h"

namespace {

using remindertest::CPopupDriver;

constexpr double BASE_DAYS = 46000.5;  // the timelines' second 0
constexpr double SECONDS_PER_DAY = 86400.0;

DateTime g_now;

DateTime TestNow() { return g_now; }

void SetNow(double seconds, bool valid = true) {
    g_now.days = BASE_DAYS + seconds / SECONDS_PER_DAY;
    g_now.status = valid ? TimeStatus::Valid : TimeStatus::Invalid;
}

class CScriptedInputClock final : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        cbSizeSeen = plii->cbSize;
        plii->dwTime = lastInput;
        return ok;
    }
    DWORD GetTickCount() override { return tick; }

    DWORD lastInput = 0;
    DWORD tick = 0;
    bool ok = true;
    UINT cbSizeSeen = 0;
};

constexpr int UNCHANGED = -99;

struct Check {
    DWORD tick;
    DWORD lastInput;
    double now;             // seconds after the timeline's start
    bool running;           // a period runs after the check
    double start;           // its start, in seconds, when running
    int minutes = UNCHANGED;  // the reminder is due at this check, with these minutes
    int track = UNCHANGED;  // TrackWorkingTime set before the check (0 or 1)
    bool inputOk = true;
    bool nowValid = true;
    int limitMinutes = UNCHANGED;  // the working limit set (in minutes) before the check
};

struct Timeline {
    const char* name;
    int idle;
    int working;
    bool clear;
    std::vector<Check> checks;
};

constexpr DWORD T = 5000000;  // some tick count far from the wrap

const Timeline TIMELINES[] = {
    {"IdleExactlyAtThresholdKeepsThePeriod", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 30999, T, 31, true, 0},   // 30.999 s truncates to 30
        {T + 31000, T, 32, false, 0},  // 31 s ends it
        {T + 31500, T + 31400, 33, true, 33},
    }},
    {"WorkingThresholdRoundsToTheNearestSecond", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 1000, T + 1000, 1800, true, 0},
        {T + 2000, T + 2000, 1800.4, true, 0},             // 1800 s: not over
        {T + 3000, T + 3000, 1800.6, false, 0, 30},        // 1801 s: reminds, then cleared
        {T + 4000, T + 4000, 1802, true, 1802},
    }},
    {"TickCountBelowLastInputDoesNothingUntilTheNextInput", 30, 1800, true, {
        {0xFFFFF000u, 0xFFFFF000u, 0, true, 0},
        {0x00100000u, 0xFFFFF000u, 10, true, 0},       // wrapped: idle is not measured
        {0x00200000u, 0xFFFFF000u, 2000, true, 0},     // nor is the period
        {0x00200000u, 0x00200000u, 2001, false, 0, 33},  // input came: checks resume
    }},
    {"IdleOfTwoToTheThirtyFirstMsReadsAsNegative", 30, 1800, true, {
        {T + 0x7FFFFFFFu, T, 0, false, 0},  // 2147483 s idle
        {T + 0x80000000u, T, 1, true, 1},   // negative: not idle
        {T + 0xFFFFFFFFu, T, 2, true, 1},
    }},
    {"ClockSetBackNeverReminds", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 1000, T + 1000, -3600, true, 0},
        {T + 2000, T + 2000, -1e6, true, 0},
        {T + 3000, T + 3000, 1801, false, 0, 30},
    }},
    {"LimitLoweredBelowThePeriodRemindsAtTheNextCheck", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 1000, T + 1000, 1000, true, 0},  // 1000 s of 1800: nothing
        {T + 1000, T + 1000, 1000, false, 0, 16, UNCHANGED, true, true, 10},
    }},
    {"ClockSetForwardRemindsAtOnce", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 1000, T + 1000, 7259, false, 0, 120},
    }},
    {"TrackingOffFreezesAndOnResumesFromTheOldStart", 30, 1800, true, {
        {T, T, 0, true, 0},
        {T + 100000, T, 100, true, 0, UNCHANGED, 0},   // off: an idle gap ends nothing
        {T + 200000, T + 200000, 2000, true, 0},       // and nothing reminds
        {T + 201000, T + 201000, 2001, false, 0, 33, 1},  // on: counts from second 0
    }},
    {"TrackingOffStartsNothing", 30, 1800, true, {
        {T, T, 0, false, 0, UNCHANGED, 0},
        {T + 1000, T + 1000, 1, true, 1, UNCHANGED, 1},
    }},
    {"WithoutClearingEveryCheckRemindsAgainUntilABreak", 30, 1800, false, {
        {T, T, 0, true, 0},
        {T + 1000, T + 1000, 1801, true, 0, 30},
        {T + 2000, T + 2000, 1802, true, 0, 30},
        {T + 3000, T + 3000, 1860, true, 0, 31},
        {T + 34000, T + 3000, 1891, false, 0},  // 31 s without input
        {T + 35000, T + 35000, 1892, true, 1892},
    }},
    {"ZeroWorkingThresholdRemindsOneSecondIn", 30, 0, true, {
        {T, T, 0, true, 0},
        {T + 100, T + 100, 0.4, true, 0},
        {T + 1000, T + 1000, 1, false, 0, 0},
    }},
    {"NegativeWorkingThresholdRemindsOnTheNextCheck", 30, -5, true, {
        {T, T, 0, true, 0},
        {T, T, 0, false, 0, 0},
    }},
    {"NegativeIdleThresholdNeverLetsAPeriodRun", -1, 0, true, {
        {T, T, 0, false, 0},
        {T + 1000, T + 1000, 5000, false, 0},
    }},
    {"FailuresMakeTheCheckANoOp", 30, 1800, true, {
        {T, T, 0, false, 0, UNCHANGED, UNCHANGED, false},  // no input information
        {T, T, 0, false, 0, UNCHANGED, UNCHANGED, true, false},  // no time: not started
        {T, T, 1, true, 1},
        {T + 1000, T + 1000, 5000, true, 1, UNCHANGED, UNCHANGED, true, false},
        {T + 1000, T + 100000, 5000, true, 1, UNCHANGED, UNCHANGED, false},
    }},
};

class WorkingTimeTimeline : public ::testing::TestWithParam<Timeline> {};

TEST_P(WorkingTimeTimeline, FollowsTheRows) {
    const Timeline& timeline = GetParam();
    CScriptedInputClock clock;
    CWorkingTimeTracker tracker(clock, &TestNow);
    ASSERT_EQ(TimeStatus::Invalid, tracker.WorkStart().status);  // constructed: not started
    ClockSettings rules;
    rules.IdleSecondsThreshold = timeline.idle;
    rules.WorkingSecondsThreshold = timeline.working;
    rules.ClearWorkingTimeAfterWarning = timeline.clear;
    tracker.SetRules(rules);

    for (size_t row = 0; row < timeline.checks.size(); ++row) {
        const Check& check = timeline.checks[row];
        SCOPED_TRACE("row " + std::to_string(row));
        if (check.track != UNCHANGED)
            rules.TrackWorkingTime = check.track != 0;
        if (check.limitMinutes != UNCHANGED)
            rules.WorkingSecondsThreshold = check.limitMinutes * 60;
        tracker.SetRules(rules);
        clock.tick = check.tick;
        clock.lastInput = check.lastInput;
        clock.ok = check.inputOk;
        SetNow(check.now, check.nowValid);

        DateTimeSpan elapsed;
        const bool due = tracker.Check(elapsed);
        EXPECT_EQ(check.minutes != UNCHANGED, due);
        if (due) {
            EXPECT_EQ(check.minutes, elapsed.TotalMinutes());
            tracker.Reminded();  // as when the popup has been dismissed
        }
        EXPECT_EQ(check.running, tracker.WorkStart().status == TimeStatus::Valid);
        if (check.running) {
            EXPECT_NEAR(BASE_DAYS + check.start / SECONDS_PER_DAY, tracker.WorkStart().days,
                        1e-9);
        }
    }
    if (clock.cbSizeSeen != 0) {
        EXPECT_EQ(8u, clock.cbSizeSeen);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WorkingTimeTimeline, ::testing::ValuesIn(TIMELINES),
                         [](const ::testing::TestParamInfo<Timeline>& info) {
                             return std::string(info.param.name);
                         });

struct MinutesRow {
    double seconds;
    const char* text;
};

const MinutesRow MINUTES_ROWS[] = {
    {90, "1 minute."},
    {40, "0 minutes."},
    {59.6, "1 minute."},  // rounds to 60 s first
    {119.4, "1 minute."},
    {120, "2 minutes."},
    {30 * 60 + 59, "30 minutes."},
    {-90, "-1 minutes."},
};

TEST(BreakWarning, ShowsTheWholeMinutesWithTheSingularOnlyForOne) {
    remindertest::DeleteSettingsKey();
    CPopupDriver driver;
    {
        CBreakReminder reminder;
        for (size_t row = 0; row < std::size(MINUTES_ROWS); ++row) {
            DateTimeSpan span;
            span.days = MINUTES_ROWS[row].seconds / SECONDS_PER_DAY;
            EXPECT_TRUE(reminder.Show(nullptr, span));
            EXPECT_FALSE(reminder.IsOpen());
            ASSERT_EQ(row + 1, driver.Seen().size());
            EXPECT_EQ("Tickvane", driver.Seen().back().title);
            EXPECT_EQ(std::string("You have been working without a break for ") +
                          MINUTES_ROWS[row].text + "\r\nPlease take a short break and relax.",
                      driver.Seen().back().text)
                << "row " << row;
        }
    }
    EXPECT_FALSE(driver.TimedOut());
    remindertest::DeleteSettingsKey();
}

}  // namespace
