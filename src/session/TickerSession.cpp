#include "TickerSession.h"

#include <utility>

#include "feeds/MessageIds.h"
#include "storage/Clock.h"
#include "storage/TimeOfDayBand.h"

TickerSession::TickerSession(Setup setup) : setup_(std::move(setup)), worker_(setup_.http) {
    worker_.SetDoneMessage(MessageIds::kUpdateDone);
}

TickerSession::~TickerSession() {
    StopWorkers();
}

void TickerSession::Load() {
    const DataFolders& folders = setup_.folders;
    favourites_.LoadFile(folders.PathToRead(kFavouritesFile));
    registeredSites_.LoadFile(folders.PathToRead(kSiteListFile));
    option_.LoadFile(folders.PathToRead(kTickerOptionFile));
    option_.startup = setup_.startup.IsRegistered() ? 1 : 0;
    schedule_.ScheduleNextCheck(Clock::Now(), option_.interval);
}

void TickerSession::Save() {
    const DataFolders& folders = setup_.folders;
    favourites_.SaveFile(folders.PathToWrite(kFavouritesFile));
    registeredSites_.SaveFile(folders.PathToWrite(kSiteListFile));
    SaveOptions();
}

bool TickerSession::SaveOptions() {
    return option_.SaveFile(setup_.folders.PathToWrite(kTickerOptionFile));
}

int TickerSession::Busy() const {
    if (sheetOpen_) return kOptionSheetOpen;
    if (passPending_) return kUpdateRunning;
    if (menuOpen_) return kMenuOpen;
    return kIdle;
}

TickerSession::TickResult TickerSession::Tick(const DateTime& now) {
    TickerSchedule::Inputs in;
    in.anyWorkerRunning = worker_.IsRunning();
    in.busyState = Busy();
    in.timeBackcolor = option_.timeBackcolor != 0;
    in.interval = option_.interval;
    in.tickerWorkerRunning = worker_.IsRunning();
    const TickerSchedule::Decision d = schedule_.Tick(in, now);

    TickResult result;
    if (d.toggleBusyIndicator) {
        blink_ = !blink_;
        result.blinkChanged = true;
        result.blinkOn = blink_;
        return result;
    }
    if (d.newBand) {
        result.backColourChanged = true;
        result.backColour = TimeOfDayColor(*d.newBand);
    }
    if (d.startUpdate) result.updateStarted = StartUpdate(/*checkModified=*/true);
    return result;
}

bool TickerSession::StartUpdate(bool checkModified) {
    UpdateWorker::Pass pass;
    pass.siteList = &favourites_;
    pass.itemList = &headlines_;
    pass.outcomes = &passOutcomes_;
    pass.withImages = false;
    pass.checkModified = checkModified;
    feedLineBlank_ = true;
    passPending_ = true;
    // A pass that could not start leaves the strip idle, so that a later
    // tick tries again instead of waiting for a done message that never comes.
    if (!worker_.Start(postTarget_, pass)) {
        feedLineBlank_ = false;
        passPending_ = false;
        return false;
    }
    return true;
}

TickerSession::PassEnd TickerSession::OnUpdateDone() {
    PassEnd end;
    feedLineBlank_ = false;
    headlines_.ClearDescriptions();
    end.newerNews = rotation_.TakeOver(headlines_);
    for (const SiteOutcome& outcome : passOutcomes_) outcomes_[outcome.address] = outcome;
    end.outcomes = std::move(passOutcomes_);
    passOutcomes_.clear();
    passPending_ = false;
    schedule_.ScheduleNextCheck(Clock::Now(), option_.interval);
    return end;
}

TickerSession::NextHeadline TickerSession::TakeNextHeadline() {
    NextHeadline next;
    next.blank = feedLineBlank_;
    if (!next.blank) next.headline = rotation_.Next(headlines_, favourites_);
    return next;
}

void TickerSession::StopWorkers() {
    worker_.Stop();
}
