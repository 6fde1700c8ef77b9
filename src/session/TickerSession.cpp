/*
 * Holds the ticker's state and drives three workers: the favourites update pass, the sponsor list
 * fetch and the sponsor info pass. Tick packs the session's flags into TickerSchedule inputs and
 * acts on the decision. A finished sponsor list starts the info pass, and the end of that pass
 * schedules the next sponsor cycle. The end of an update pass merges dates, bounds the headlines
 * and hands the list to HeadlineRotation. The flags passPending_, sponsorFetching_ and
 * infoUpdating_ mark which lists a worker owns, and the display methods check them before reading
 * those lists.
 */
#include "TickerSession.h"

#include <utility>

#include "feeds/MessageIds.h"
#include "session/InfoFilters.h"
#include "storage/Clock.h"
#include "storage/NumberText.h"
#include "storage/TextFile.h"
#include "storage/TimeOfDayBand.h"

namespace {

// Two dates read the same: an invalid date is the same as another invalid
// one here (an entry whose server sends no date is not "changed").
bool SameDate(const DateTime& a, const DateTime& b) {
    // Equal statuses are needed first; days are compared only for valid dates, so two dates with
    // the same non-valid status match whatever their days hold.
    return a.status() == b.status() && (!a.IsValid() || a.days() == b.days());
}

// Every field but the order, dates compared as SameDate does.
bool SameEntry(const RssSite& a, const RssSite& b) {
    return a.kind == b.kind && a.name == b.name && a.address == b.address && a.path == b.path &&
           SameDate(a.lastModified, b.lastModified) && SameDate(a.spareDate, b.spareDate) &&
           a.folderColor == b.folderColor && a.textColor == b.textColor && a.engine == b.engine;
}

}  // namespace

TickerSession::TickerSession(Setup setup)
    : setup_(std::move(setup)),
      worker_(setup_.http),
      sponsorListWorker_(setup_.http),
      infoWorker_(setup_.http) {
    // Both update workers post the same message id, and OnUpdateDone tells them apart by the tag
    // alone.
    worker_.SetDoneMessage(MessageIds::kUpdateDone, kFavouritesPass);
    infoWorker_.SetDoneMessage(MessageIds::kUpdateDone, kInfoPass);
    sponsorListWorker_.SetDoneMessage(MessageIds::kSponsorListDone);
}

TickerSession::~TickerSession() {
    StopWorkers();
}

std::vector<std::string> TickerSession::Load() {
    std::vector<std::string> warnings;
    // Each file loads on its own, so one that fails adds a warning and the others are still read.
    LoadSettingsFile(kFavouritesFile, warnings,
                     [this](const auto& lines) { favourites_.ReadLines(lines); });
    LoadSettingsFile(kSiteListFile, warnings,
                     [this](const auto& lines) { registeredSites_.ReadLines(lines); });
    LoadSettingsFile(kTickerOptionFile, warnings,
                     [this](const auto& lines) { option_.ReadLines(lines); });
    // The startup flag comes from the autostart entry's existence, not from the options file.
    option_.startup = setup_.startup.IsRegistered() ? 1 : 0;
    // The first periodic check is due interval minutes after loading.
    schedule_.ScheduleNextCheck(Clock::Now(), option_.interval);
    return warnings;
}

void TickerSession::LoadSettingsFile(
    const std::string& name, std::vector<std::string>& warnings,
    const std::function<void(const std::vector<std::string>&)>& take) {
    const std::string readPath = setup_.folders.PathToRead(name);
    const std::string writePath = setup_.folders.PathToWrite(name);
    // The write path is recorded before reading, so a failed read still leaves a save path.
    savePaths_[name] = writePath;
    TextFile::ReadResult read = TextFile::Read(readPath);
    if (read.status == TextFile::ReadStatus::Ok) {
        take(read.lines);
        return;
    }
    // A missing file, or one read from somewhere other than where it is written, cannot be
    // overwritten by a save, so the normal write path stands.
    if (read.status == TextFile::ReadStatus::Missing || readPath != writePath) return;
    // A file that is there but could not be read holds the user's settings:
    // it is never saved over. The state goes beside it instead.
    savePaths_[name] = writePath + kUnsavedSuffix;
    warnings.push_back(readPath + ": " + TextFile::Describe(read.status) +
                       "; it is left as it is, and the settings are saved to " + savePaths_[name] +
                       " instead");
}

std::string TickerSession::SavePath(const std::string& name) const {
    const auto found = savePaths_.find(name);
    // Names that Load never recorded fall back to the plain write path.
    return found != savePaths_.end() ? found->second : setup_.folders.PathToWrite(name);
}

void TickerSession::Save() {
    // The two list saves report nothing; only the options save returns a result.
    favourites_.SaveFile(SavePath(kFavouritesFile));
    registeredSites_.SaveFile(SavePath(kSiteListFile));
    SaveOptions();
}

bool TickerSession::SaveOptions() {
    return option_.SaveFile(SavePath(kTickerOptionFile));
}

int TickerSession::Busy() const {
    // The order sets precedence: an open sheet outranks a pending pass, which outranks an open
    // menu, and any non-idle value stops Tick from deciding anything.
    if (sheetOpen_) return kOptionSheetOpen;
    if (passPending_) return kUpdateRunning;
    if (menuOpen_) return kMenuOpen;
    return kIdle;
}

bool TickerSession::AnyPassRunning() const {
    // The flags count as well as the threads: a flag stays set until its done handler runs, which
    // can be after the thread has stopped.
    return passPending_ || sponsorFetching_ || infoUpdating_ || worker_.IsRunning() ||
           sponsorListWorker_.IsRunning() || infoWorker_.IsRunning();
}

TickerSession::TickResult TickerSession::Tick(const DateTime& now) {
    // A sponsor list fetch that failed ends without a done message; it is
    // tried again after a pause, not on every tick.
    bool sponsorListFailed = false;
    // A stop request seen while the fetch is flagged is taken as a failure, and it is retried
    // after kSponsorRetrySeconds.
    if (sponsorFetching_ && sponsorListWorker_.GetState() == WorkerThread::kStopRequested) {
        sponsorFetching_ = false;
        sponsorListFailed = true;
        schedule_.ScheduleSponsorFetch(now, TickerSchedule::kSponsorRetrySeconds);
    }
    TickerSchedule::Inputs in;
    in.anyWorkerRunning =
        worker_.IsRunning() || sponsorListWorker_.IsRunning() || infoWorker_.IsRunning();
    in.busyState = Busy();
    in.timeBackcolor = option_.timeBackcolor != 0;
    // No second fetch is asked for while one is flagged.
    in.sponsorFetchDue = !sponsorFetching_ && schedule_.SponsorFetchDue(now);
    in.interval = option_.interval;
    in.infoUpdatePending = infoUpdating_;
    in.tickerWorkerRunning = worker_.IsRunning();
    const TickerSchedule::Decision d = schedule_.Tick(in, now);

    TickResult result;
    result.sponsorListFailed = sponsorListFailed;
    // While a worker runs, only the blink changes, although a sponsor failure found above is still
    // reported.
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
    if (d.startSponsorFetch) {
        SponsorListWorker::Pass pass;
        pass.sites = &sponsorSites_;
        // A fetch that starts takes this tick, so the update waits for a later one; a fetch that
        // fails to start falls through to the update.
        sponsorFetching_ = sponsorListWorker_.Start(postTarget_, pass);
        if (sponsorFetching_) return result;
    }
    if (d.startUpdate) result.updateStarted = StartUpdate(/*checkModified=*/true);
    return result;
}

TickerSession::SheetConfirmation TickerSession::ConfirmSheet(
    const SiteList& favourites, const SiteList& sites, const TickerOption& options,
    const SiteList& favouritesAtOpen, const std::string& currentFeedUrl, const DateTime& now) {
    SheetConfirmation result;
    // This is worked out before Assign replaces favourites_, and it compares with the list as it
    // was when the sheet opened.
    const bool changed = FavouritesChanged(favourites, favouritesAtOpen);
    const int previousEffect = option_.efxStyle;
    favourites_.Assign(favourites);
    registeredSites_.Assign(sites);
    option_.Apply(options);
    result.effectStyleChanged = option_.efxStyle != previousEffect;
    if (option_.timeBackcolor) {
        const int band = TimeOfDayBand(now);
        // The band is recorded as shown so that the next Tick does not report it again.
        schedule_.SetShownBand(band);
        result.backColour = TimeOfDayColor(band);
    } else {
        result.backColour = static_cast<std::uint32_t>(option_.backColor);
    }
    // The result of Register is not checked, so option_.startup keeps the requested value even
    // when the entry could not be written.
    setup_.startup.Register(option_.startup != 0);
    Save();
    // An update is wanted only when addupcheck is on and a feed was added or altered.
    result.updateWanted = option_.addupcheck != 0 && changed;
    const int site = favourites_.FindByAddress(currentFeedUrl);
    // The feed colour is refreshed only while the headline on show belongs to a site that is still
    // a favourite.
    if (!currentFeedUrl.empty() && site >= 0) {
        result.feedColourChanged = true;
        result.feedColour = HeadlineRotation::ToPixelColour(favourites_.GetAt(site).textColor);
    }
    return result;
}

bool TickerSession::FavouritesChanged(const SiteList& edited, const SiteList& before) {
    // Folders are skipped, and only edited entries are looked up, so removals alone are not a
    // change: before {A,B} and edited {A} give false.
    for (const RssSite& entry : edited.entries()) {
        if (entry.IsFolder()) continue;
        const int index = before.FindByAddress(entry.address);
        if (index < 0 || !SameEntry(entry, before.GetAt(index))) return true;
    }
    return false;
}

void TickerSession::StartUpdateAfterSheet(const DateTime& now) {
    if (infoUpdating_) {
        // Periodic passes wait for the sponsor feeds' pass; this one is due
        // as soon as that allows, even if a pass running now ends first.
        updateDue_ = true;
        schedule_.ScheduleNextCheck(now, 0);
        return;
    }
    // A running favourites pass is asked to stop before a new one starts with the modified check
    // on.
    worker_.RequestStop();
    StartUpdate(/*checkModified=*/true);
}

void TickerSession::ScheduleFirstSponsorFetch(const DateTime& now) {
    schedule_.ScheduleSponsorFetch(now, TickerSchedule::kFirstSponsorFetchSeconds);
}

void TickerSession::OnSponsorListDone() {
    sponsorFetching_ = false;
    // Due again in case the info pass never reports; its end sets the real time.
    schedule_.ScheduleSponsorFetch(Clock::Now(), TickerSchedule::kFirstSponsorFetchSeconds);
    infoList_.RemoveAll();
    UpdateWorker::Pass pass;
    pass.siteList = &sponsorSites_;
    pass.itemList = &infoList_;
    pass.outcomes = &infoOutcomes_;
    // The info pass fetches images for the banners and fetches every sponsor feed without the
    // modified check.
    pass.withImages = true;
    pass.checkModified = false;
    // If Start fails, infoUpdating_ stays false and the due time set above brings the list fetch
    // back in 30 seconds.
    infoUpdating_ = infoWorker_.Start(postTarget_, pass);
}

bool TickerSession::StartUpdate(bool checkModified) {
    UpdateWorker::Pass pass;
    pass.siteList = &passSites_;
    pass.itemList = &headlines_;
    pass.outcomes = &passOutcomes_;
    pass.withImages = false;
    pass.checkModified = checkModified;
    // The feed line goes blank for the pass, and any pending updateDue_ is met by this pass.
    feedLineBlank_ = true;
    passPending_ = true;
    updateDue_ = false;
    // The copy is made inside Start, once an earlier pass has let go of it.
    // A pass that could not start leaves the strip idle, so that a later
    // tick tries again instead of waiting for a done message that never comes.
    if (!worker_.Start(postTarget_, pass, [this] {
            // passSites_ is a snapshot, so edits to favourites_ during the pass do not reach the
            // worker; BeginPass opens the pass number that CurrentPass reports at the end.
            passSites_ = favourites_;
            headlines_.BeginPass();
        })) {
        feedLineBlank_ = false;
        passPending_ = false;
        return false;
    }
    return true;
}

TickerSession::PassEnd TickerSession::OnUpdateDone(std::intptr_t tag) {
    PassEnd end;
    // The tag set in the constructor picks the branch; every other tag is treated as a favourites
    // pass.
    if (tag == kInfoPass) {
        end.infoPass = true;
        infoUpdating_ = false;
        end.outcomes = std::move(infoOutcomes_);
        // A moved-from vector has an unspecified state, so it is cleared for the next pass.
        infoOutcomes_.clear();
        if (infoList_.GetCount() == 0) {
            end.showBuiltInBanner = true;
        } else {
            FilterInfoList(infoList_, option_.weatherArea, option_.dispFortune);
            infoList_.Reindex();
        }
        // The next sponsor cycle replaces the 30-second fallback set when the list arrived.
        schedule_.ScheduleSponsorFetch(Clock::Now(), TickerSchedule::kSponsorCycleSeconds);
        return end;
    }
    feedLineBlank_ = false;
    // Dates are merged before headlines are bounded, and TakeOver runs last so that it counts the
    // final list.
    MergePassDates();
    headlines_.ClearDescriptions();
    BoundHeadlines();
    end.newerNews = rotation_.TakeOver(headlines_);
    // outcomes_ keeps the latest outcome for each address across passes.
    for (const SiteOutcome& outcome : passOutcomes_) outcomes_[outcome.address] = outcome;
    end.outcomes = std::move(passOutcomes_);
    passOutcomes_.clear();
    passPending_ = false;
    // An updateDue_ raised during the pass makes the next check due at once.
    schedule_.ScheduleNextCheck(Clock::Now(), updateDue_ ? 0 : option_.interval);
    return end;
}

void TickerSession::BoundHeadlines() {
    const std::uint32_t pass = headlines_.CurrentPass();
    for (const SiteOutcome& outcome : passOutcomes_) {
        // Each fetched site remembers the number of the last pass that fetched it.
        if (outcome.kind == SiteOutcome::Kind::Fetched) fetchedInPass_[outcome.address] = pass;
    }
    // Addresses that are no longer favourites are forgotten, so a site subscribed again starts out
    // as carried.
    std::erase_if(fetchedInPass_,
                  [this](const auto& entry) { return favourites_.FindByAddress(entry.first) < 0; });
    // A site not fetched since (unchanged, or failing) still carries what it
    // carried; an unsubscribed site carries nothing.
    headlines_.DropOldestUncarried(
        kHeadlineLimit, [this](const RssItem& item, std::uint32_t lastSeen) {
            if (favourites_.FindByAddress(item.feedUrl) < 0) return false;
            const auto fetched = fetchedInPass_.find(item.feedUrl);
            // If a site was fetched in pass 7, an item it last carried in pass 6 is no longer
            // carried, while an item seen in pass 7 is; a site missing from the map carries all
            // its items.
            return fetched == fetchedInPass_.end() || fetched->second == lastSeen;
        });
}

void TickerSession::MergePassDates() {
    // Only the lastModified dates the pass found are copied back, by address, so other edits made
    // during the pass survive.
    for (const RssSite& checked : passSites_.entries()) {
        if (!checked.IsFeedSite()) continue;
        const int index = favourites_.FindByAddress(checked.address);
        if (index < 0) continue;  // removed meanwhile
        // The entry is copied, changed and written back with SetAt.
        RssSite live = favourites_.GetAt(index);
        if (SameDate(live.lastModified, checked.lastModified)) continue;
        live.lastModified = checked.lastModified;
        favourites_.SetAt(index, live);
    }
}

TickerSession::NextHeadline TickerSession::TakeNextHeadline() {
    NextHeadline next;
    next.blank = feedLineBlank_;
    // While the feed line is blank the rotation is not advanced, so its cursor stays where it was.
    if (!next.blank) next.headline = rotation_.Next(headlines_, favourites_);
    return next;
}

TickerSession::NextInfo TickerSession::TakeNextInfo() {
    NextInfo next;
    if (infoUpdating_) {
        // During the info pass the worker owns infoList_, so only a blank is shown.
        next.show = NextInfo::Show::Blank;
        return next;
    }
    if (infoList_.GetCount() == 0) return next;
    next.show = NextInfo::Show::Entry;
    next.item = infoList_.NextAfter();
    // The sponsor list's colours are written as 0xRRGGBB, the renderer's order.
    const int site = sponsorSites_.FindByAddress(next.item.feedUrl);
    next.colour = site >= 0 ? sponsorSites_.GetAt(site).textColor : kDefaultInfoColour;
    // With banners off or a list fetch under way, the banner keeps its default.
    if (option_.nobanner || sponsorFetching_) return next;
    // The description holds a 1-based image number, so "2" selects image index 1; anything out of
    // range shows the built-in banner.
    const int image = ParseDecimal(next.item.description) - 1;
    if (image < 0 || image >= infoList_.GetImageCount()) {
        next.banner.show = Banner::Show::BuiltIn;
    } else {
        const FeedImage record = infoList_.GetImageAt(image);
        next.banner.show = Banner::Show::Picture;
        next.banner.file = record.localFile;
        next.banner.link = record.link;
    }
    return next;
}

const ItemList* TickerSession::ListToShow(int which) const {
    // 2 selects the info list, and any other value selects the headlines.
    const bool info = which == 2;
    const ItemList& list = info ? infoList_ : headlines_;
    // A pass owns its list until its done message.
    const bool busy = info ? infoUpdating_ : passPending_;
    return busy || list.GetCount() == 0 ? nullptr : &list;
}

void TickerSession::StopWorkers() {
    // Every worker is stopped here, which is what the destructor relies on before members are
    // destroyed.
    sponsorListWorker_.Stop();
    infoWorker_.Stop();
    worker_.Stop();
}
