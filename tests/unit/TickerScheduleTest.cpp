/*
 * Checks TickerSchedule, which on each Tick turns the strip's state and the clock into decisions:
 * blink the busy indicator, start a sponsor fetch, start an update pass, or report a new
 * time-of-day band. ScheduleNextCheck sets when the next update falls due, and that time moves
 * only when it is called again, so an update keeps being asked for until a pass reschedules it.
 * Times are built as minutes after a fixed morning start.
 */
#include "session/TickerSchedule.h"

#include <gtest/gtest.h>

namespace {

const DateTime kStart = DateTime::FromFields(2006, 1, 10, 9, 0, 0);

DateTime Minutes(int m) {
    // AddDays takes fractions of a day: 15 minutes is 15/1440, about 0.0104 days, after 09:00.
    return kStart.AddDays(m / 1440.0);
}

// Precedence the cases show: a running worker only blinks, and busy state 3 starts nothing. A due
// sponsor fetch starts alongside the update. Otherwise the update starts once minute 15 has come,
// unless the interval is 0, a sponsor pass is pending or the update worker is still running.
TEST(TickerSchedule, TickDecisionsInOrder) {
    using In = TickerSchedule::Inputs;
    struct Case {
        const char* name;
        In in;
        int minute;
        bool busy, sponsor, update;
    } cases[] = {
        {"a running worker only blinks",
         {.anyWorkerRunning = true, .sponsorFetchDue = true},
         20,
         true,
         false,
         false},
        {"menu open starts nothing",
         {.busyState = 3, .sponsorFetchDue = true},
         20,
         false,
         false,
         false},
        {"sponsor fetch when due", {.sponsorFetchDue = true}, 20, false, true, true},
        {"not yet time", {}, 14, false, false, false},
        {"time has come", {}, 15, false, false, true},
        {"interval 0 never updates", {.interval = 0}, 60, false, false, false},
        {"sponsor pass pending", {.infoUpdatePending = true}, 20, false, false, false},
        {"update worker still running", {.tickerWorkerRunning = true}, 20, false, false, false},
    };
    for (const Case& c : cases) {
        TickerSchedule schedule;
        schedule.ScheduleNextCheck(kStart, 15);
        const auto d = schedule.Tick(c.in, Minutes(c.minute));
        EXPECT_EQ(d.toggleBusyIndicator, c.busy) << c.name;
        EXPECT_EQ(d.startSponsorFetch, c.sponsor) << c.name;
        EXPECT_EQ(d.startUpdate, c.update) << c.name;
    }
}

TEST(TickerSchedule, NextCheckMovesOnlyWhenScheduled) {
    TickerSchedule schedule;
    schedule.ScheduleNextCheck(kStart, 30);
    EXPECT_FALSE(schedule.Tick({}, Minutes(29)).startUpdate);
    EXPECT_TRUE(schedule.Tick({}, Minutes(30)).startUpdate);
    EXPECT_TRUE(schedule.Tick({}, Minutes(45)).startUpdate);  // until a pass ends
    // Rescheduled from minute 45, so the next check falls due at 45+30=75.
    schedule.ScheduleNextCheck(Minutes(45), 30);
    EXPECT_FALSE(schedule.Tick({}, Minutes(74)).startUpdate);
    EXPECT_TRUE(schedule.Tick({}, Minutes(75)).startUpdate);
}

// A band is reported only when it differs from the last one reported. At 19:00 nothing is reported
// while the strip is busy or while timeBackcolor is off.
TEST(TickerSchedule, TimeOfDayColourOnlyWhenTheBandChanges) {
    TickerSchedule schedule;
    schedule.ScheduleNextCheck(kStart, 15);
    const TickerSchedule::Inputs in{.timeBackcolor = true};
    // The first tick reports band 0 because no band has been seen yet.
    EXPECT_EQ(schedule.Tick(in, DateTime::FromFields(2006, 1, 10, 11, 59, 0)).newBand, 0);
    EXPECT_FALSE(schedule.Tick(in, DateTime::FromFields(2006, 1, 10, 11, 59, 30)).newBand);
    EXPECT_EQ(schedule.Tick(in, DateTime::FromFields(2006, 1, 10, 12, 0, 0)).newBand, 1);
    EXPECT_FALSE(schedule
                     .Tick({.busyState = 1, .timeBackcolor = true},
                           DateTime::FromFields(2006, 1, 10, 19, 0, 0))
                     .newBand);
    EXPECT_FALSE(schedule.Tick({}, DateTime::FromFields(2006, 1, 10, 19, 0, 0)).newBand);
}

}  // namespace
