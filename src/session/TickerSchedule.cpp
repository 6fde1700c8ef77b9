/*
 * Holds the tick's decision logic apart from the window: the window supplies the state and acts on
 * the result, and the due times are kept here.
 */
#include "TickerSchedule.h"

#include "storage/TimeOfDayBand.h"

TickerSchedule::Decision TickerSchedule::Tick(const Inputs& in, const DateTime& now) {
    Decision d;
    if (in.anyWorkerRunning) {
        d.toggleBusyIndicator = true;
        return d;
    }
    // While the strip is busy nothing is decided, not even the band, so a colour change shows on
    // the first idle tick.
    if (in.busyState != 0) return d;
    if (in.timeBackcolor) {
        const int band = TimeOfDayBand(now);
        if (band != lastBand_) {
            lastBand_ = band;
            d.newBand = band;
        }
    }
    d.startSponsorFetch = in.sponsorFetchDue;
    d.startUpdate =
        in.interval != 0 && !in.infoUpdatePending && now >= nextCheck_ && !in.tickerWorkerRunning;
    return d;
}

void TickerSchedule::ScheduleNextCheck(const DateTime& now, int interval) {
    // Minutes become days: 15 gives 15/1440 ≈ 0.0104 days, and 0 makes the check due at once.
    nextCheck_ = now.AddDays(interval / 1440.0);
}

void TickerSchedule::ScheduleSponsorFetch(const DateTime& now, int seconds) {
    sponsorDue_ = now.AddDays(seconds / 86400.0);
}
