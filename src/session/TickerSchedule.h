#pragma once

#include <optional>

#include "storage/DateTime.h"

// The decisions of the strip's half-second tick and the times they depend on,
// apart from any window, so they can be driven with a fixed clock.
class TickerSchedule {
public:
    // What the window knows at a tick.
    struct Inputs {
        bool anyWorkerRunning = false;     // an update pass or a sponsor fetch runs
        int busyState = 0;                 // 0 idle; menu, option sheet or a pass open
        bool timeBackcolor = false;        // background follows the time of day
        bool sponsorFetchDue = false;      // the sponsor list should be fetched now
        int interval = 15;                 // minutes between checks; 0 never
        bool infoUpdatePending = false;    // a sponsor-site pass is under way
        bool tickerWorkerRunning = false;  // the update worker itself runs
    };

    // What to do, in this order: toggle the busy indicator and nothing else;
    // or show a new time-of-day colour, then start the sponsor fetch, and only
    // when it did not start, start a periodic update pass.
    struct Decision {
        bool toggleBusyIndicator = false;
        std::optional<int> newBand;  // a time-of-day band whose colour to show
        bool startSponsorFetch = false;
        bool startUpdate = false;
    };

    Decision Tick(const Inputs& in, const DateTime& now);

    // The next periodic check comes `interval` minutes after start-up and
    // after the end of every update pass.
    void ScheduleNextCheck(const DateTime& now, int interval);
    const DateTime& NextCheck() const { return nextCheck_; }

    // The sponsor list is fetched 30 seconds after start-up, 5 minutes after
    // each completed sponsor cycle, and again after a pause when a fetch
    // failed.
    static constexpr int kFirstSponsorFetchSeconds = 30;
    static constexpr int kSponsorCycleSeconds = 5 * 60;
    static constexpr int kSponsorRetrySeconds = 2 * 60;
    void ScheduleSponsorFetch(const DateTime& now, int seconds);
    bool SponsorFetchDue(const DateTime& now) const { return now >= sponsorDue_; }
    const DateTime& SponsorDue() const { return sponsorDue_; }

    // The band last shown; forgetting it makes the next tick show it again.
    void ForgetBand() { lastBand_.reset(); }
    void SetShownBand(int band) { lastBand_ = band; }

private:
    DateTime nextCheck_;
    DateTime sponsorDue_ = DateTime::Invalid();  // never until scheduled
    std::optional<int> lastBand_;
};
