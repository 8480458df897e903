// The reminder's hold in full screen and its pause for an hour, as timelines over the tracker:
// each row is one tick with its input, wall clock, full-screen state and menu choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reminder/InputClock.h"
#include "reminder/ReminderGate.h"
#include "reminder/WorkingTimeTracker.h"

namespace {

constexpr double BASE_DAYS = 46000.5;
constexpr DWORD T = 5000000;  // a tick count far from the wrap

DateTime g_now;
DateTime TestNow() { return g_now; }

class CScriptedInputClock final : public IInputClock {
public:
    bool GetLastInputInfo(LASTINPUTINFO* plii) override {
        plii->dwTime = lastInput;
        return true;
    }
    DWORD GetTickCount() override { return tick; }
    DWORD lastInput = 0;
    DWORD tick = 0;
};

enum class Choice { None, Pause, Resume };
constexpr int NOTHING = -1;

struct Tick {
    double seconds;      // wall clock, from the timeline's start
    double idleSeconds;  // since the last input
    bool fullScreen;
    Choice choice;       // made in the menu just before the tick
    int opened;          // minutes of a reminder that opens, or NOTHING
};

struct Timeline {
    const char* name;
    bool hold;
    std::vector<Tick> ticks;
};

const Timeline TIMELINES[] = {
    {"DueInFullScreenOpensOnTheFirstTickAfterIt", true, {
        {0, 0, false, Choice::None, NOTHING},
        {1801, 0, true, Choice::None, NOTHING},
        {1900, 1, true, Choice::None, NOTHING},
        {2000, 0, false, Choice::None, 33},
        {2001, 0, false, Choice::None, NOTHING},  // the period was cleared
    }},
    {"IdlePauseInFullScreenEndsThePeriodAndNothingOpens", true, {
        {0, 0, false, Choice::None, NOTHING},
        {1801, 0, true, Choice::None, NOTHING},
        {1900, 45, true, Choice::None, NOTHING},  // a film: no input for 45 s
        {2000, 0, false, Choice::None, NOTHING},  // a new period starts
        {2100, 0, false, Choice::None, NOTHING},
    }},
    {"WithoutHoldItOpensAtOnceInFullScreen", false, {
        {0, 0, false, Choice::None, NOTHING},
        {1801, 0, true, Choice::None, 30},
    }},
    {"PauseHoldsForAnHourThenTheUsualRule", true, {
        {0, 0, false, Choice::None, NOTHING},
        {100, 0, false, Choice::Pause, NOTHING},
        {1801, 0, false, Choice::None, NOTHING},
        {3000, 0, false, Choice::None, NOTHING},
        {3699, 0, false, Choice::None, NOTHING},
        {3700, 0, false, Choice::None, 61},  // the period kept counting
    }},
    {"PauseEndsWhenTheClockIsSetForwardPastIt", true, {
        {0, 0, false, Choice::None, NOTHING},
        {100, 0, false, Choice::Pause, NOTHING},
        {1801, 0, false, Choice::None, NOTHING},
        {10000, 0, false, Choice::None, 166},
    }},
    {"ResumeEndsThePauseEarly", true, {
        {0, 0, false, Choice::None, NOTHING},
        {100, 0, false, Choice::Pause, NOTHING},
        {1801, 0, false, Choice::None, NOTHING},
        {1900, 0, false, Choice::Resume, 31},
    }},
    {"AfterAPauseFullScreenStillHolds", true, {
        {0, 0, false, Choice::None, NOTHING},
        {100, 0, false, Choice::Pause, NOTHING},
        {3700, 0, true, Choice::None, NOTHING},
        {3800, 0, false, Choice::None, 63},
    }},
};

class ReminderGateTimeline : public ::testing::TestWithParam<Timeline> {};

TEST_P(ReminderGateTimeline, FollowsTheRows) {
    const Timeline& timeline = GetParam();
    CScriptedInputClock clock;
    CWorkingTimeTracker tracker(clock, &TestNow);
    ClockSettings rules;  // 30 s idle, 1800 s of work, cleared after a reminder
    tracker.SetRules(rules);
    CReminderGate gate;

    for (size_t row = 0; row < timeline.ticks.size(); ++row) {
        const Tick& tick = timeline.ticks[row];
        SCOPED_TRACE("row " + std::to_string(row));
        g_now = DateTime{BASE_DAYS + tick.seconds / 86400.0, TimeStatus::Valid};
        clock.tick = T + static_cast<DWORD>(tick.seconds * 1000);
        clock.lastInput = clock.tick - static_cast<DWORD>(tick.idleSeconds * 1000);
        if (tick.choice == Choice::Pause)
            gate.Pause(g_now);
        else if (tick.choice == Choice::Resume)
            gate.Resume();

        // The taskbar program's tick.
        int opened = NOTHING;
        DateTimeSpan elapsed;
        if (tracker.Check(elapsed) && gate.MayOpen(g_now, tick.fullScreen && timeline.hold)) {
            opened = static_cast<int>(elapsed.TotalMinutes());
            tracker.Reminded();
        }
        EXPECT_EQ(tick.opened, opened);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReminderGateTimeline, ::testing::ValuesIn(TIMELINES),
                         [](const ::testing::TestParamInfo<Timeline>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReminderGate, PauseIsReportedUntilItRunsOutOrAClockSetBack) {
    CReminderGate gate;
    const DateTime start{BASE_DAYS, TimeStatus::Valid};
    EXPECT_FALSE(gate.IsPaused(start));
    gate.Pause(start);
    EXPECT_TRUE(gate.IsPaused(DateTime{BASE_DAYS + 3599.0 / 86400.0, TimeStatus::Valid}));
    EXPECT_TRUE(gate.IsPaused(DateTime{0, TimeStatus::Invalid}));
    EXPECT_FALSE(gate.IsPaused(DateTime{BASE_DAYS - 1.0 / 86400.0, TimeStatus::Valid}));
    EXPECT_FALSE(gate.IsPaused(start)) << "the pause ended for good";
    gate.Pause(DateTime{0, TimeStatus::Invalid});
    EXPECT_FALSE(gate.IsPaused(start)) << "no pause without a time to count from";
}

}  // namespace
