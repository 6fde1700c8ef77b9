#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "feeds/HttpOptions.h"
#include "feeds/SiteOutcome.h"
#include "feeds/SponsorListWorker.h"
#include "feeds/UpdateWorker.h"
#include "session/HeadlineRotation.h"
#include "session/StartupEntry.h"
#include "session/TickerSchedule.h"
#include "storage/DataFolders.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"
#include "storage/TickerOption.h"

class PostTarget;

// The running program's state, apart from any window: the settings, the
// favourites and the site list with their files, the headline list and its
// rotation, the sponsor list with the info list it feeds, the three workers
// and the schedule of their passes, and what the last pass did with every
// site. The strip, the option sheet and its pages
// take it by reference; tests drive it without a window.
//
// The lists belong to a running pass from its start to its done message,
// which the owner of the post target hands back with OnUpdateDone().
class TickerSession {
public:
    // What the strip is doing besides scrolling; the timer starts nothing
    // while it is not idle.
    enum BusyState { kIdle = 0, kOptionSheetOpen = 1, kUpdateRunning = 2, kMenuOpen = 3 };

    // Where the files live, the start-up entry and the network limits.
    struct Setup {
        DataFolders folders;
        StartupEntry startup;
        HttpOptions http;
    };

    // What the half-second tick asks the strip to show.
    struct TickResult {
        bool blinkChanged = false;  // the busy mark is to be drawn anew
        bool blinkOn = false;
        bool backColourChanged = false;  // the time of day moved to another colour
        std::uint32_t backColour = 0;    // COLORREF
        bool updateStarted = false;
        bool sponsorListFailed = false;  // see SponsorListError()
    };

    // The end of an update pass.
    struct PassEnd {
        bool infoPass = false;              // the sponsor feeds' pass, not the favourites'
        bool newerNews = false;             // time for the sound and the newest headline
        bool showBuiltInBanner = false;     // the info pass found no entries
        std::vector<SiteOutcome> outcomes;  // one per site the pass looked at, in list order
    };

    // The next headline for the feed line.
    struct NextHeadline {
        bool blank = false;  // a pass is running: the feed line stays empty
        HeadlineRotation::Headline headline;
    };

    // What the banner shows beside a new info entry.
    struct Banner {
        enum class Show { Unchanged, BuiltIn, Picture };
        Show show = Show::Unchanged;
        std::string file;  // the cached channel image (Picture)
        std::string link;  // where a double click leads (Picture)
    };

    // The next entry for the info line.
    struct NextInfo {
        enum class Show { Nothing, Blank, Entry };
        Show show = Show::Nothing;  // Nothing: the list is empty, the line keeps what it has
        RssItem item;
        std::uint32_t colour = 0;  // 0x00RRGGBB
        Banner banner;
    };

    // What the strip takes over after the option sheet was confirmed.
    struct SheetConfirmation {
        bool updateWanted = false;       // favourites changed and addupcheck is on
        std::uint32_t backColour = 0;    // COLORREF: the time band's or back-color
        bool feedColourChanged = false;  // the current headline's site was found
        std::uint32_t feedColour = 0;    // its colour, 0x00RRGGBB
        bool effectStyleChanged = false;
    };

    // Past this many headlines the oldest that no feed carries any more are
    // dropped at the end of a pass, so a strip left running for days over
    // busy feeds does not grow for ever.
    static constexpr std::size_t kHeadlineLimit = 5000;
    // Info entries of sites the sponsor list gives no colour for.
    static constexpr std::uint32_t kDefaultInfoColour = 0x404040;
    // The wParam of the done message of each update worker.
    enum PassTag : int { kFavouritesPass = 0, kInfoPass = 1 };

    explicit TickerSession(Setup setup);
    ~TickerSession();
    TickerSession(const TickerSession&) = delete;
    TickerSession& operator=(const TickerSession&) = delete;

    // Where the workers post their messages. Set before the first pass; it
    // must stay until StopWorkers() has returned.
    void SetPostTarget(PostTarget* target) { postTarget_ = target; }

    // Loads the favourites, the site list and the settings (missing files
    // leave empty lists and defaults), takes the start-up setting from the
    // real entry and schedules the first periodic check. A file that exists
    // but cannot be read (permissions, a read error, too large, not a
    // regular file) is never saved over: its state is saved beside it as
    // "<name>.unsaved". Returns one line for each such file.
    std::vector<std::string> Load();
    // Saves the favourites, the site list and the settings, in that order.
    void Save();
    bool SaveOptions();
    // Where a settings file is saved.
    std::string SavePath(const std::string& fileName) const;

    static constexpr const char* kUnsavedSuffix = ".unsaved";

    TickerOption& Options() { return option_; }
    const TickerOption& Options() const { return option_; }
    SiteList& Favourites() { return favourites_; }
    const SiteList& Favourites() const { return favourites_; }
    SiteList& RegisteredSites() { return registeredSites_; }
    const SiteList& RegisteredSites() const { return registeredSites_; }
    const ItemList& Headlines() const { return headlines_; }
    const HeadlineRotation& Rotation() const { return rotation_; }
    const TickerSchedule& Schedule() const { return schedule_; }
    const UpdateWorker& Worker() const { return worker_; }
    const SponsorListWorker& SponsorWorker() const { return sponsorListWorker_; }
    const UpdateWorker& InfoWorker() const { return infoWorker_; }
    const DataFolders& Folders() const { return setup_.folders; }
    const StartupEntry& Startup() const { return setup_.startup; }

    // The half-second tick: blinks while a pass runs; otherwise, unless
    // busy, keeps the time-of-day colour and starts a periodic pass when due.
    TickResult Tick(const DateTime& now);
    // Starts a pass over the favourites into the headline list; the feed
    // line stays blank and the strip busy until its done message. False when
    // no pass could start (the strip is then idle again).
    bool StartUpdate(bool checkModified);
    // An update pass's done message, with its wParam (a PassTag). The
    // favourites' pass: takes the headlines over, keeps every site's outcome
    // and schedules the next check. The info pass: filters the info list by
    // weather area and fortune signs, re-indexes it and schedules the next
    // sponsor cycle.
    PassEnd OnUpdateDone(std::intptr_t tag = kFavouritesPass);
    NextHeadline TakeNextHeadline();

    // The option sheet was closed with OK over copies of the favourites, the
    // site list and the settings (`favouritesAtOpen` as they were when it
    // opened): takes them over (firstrun, nobanner and nozenkocom keep their
    // values), switches the start-up entry, saves the three files and says
    // what the strip must show anew. `currentFeedUrl` is the feed of the
    // headline on show.
    SheetConfirmation ConfirmSheet(const SiteList& favourites, const SiteList& sites,
                                   const TickerOption& options, const SiteList& favouritesAtOpen,
                                   const std::string& currentFeedUrl, const DateTime& now);
    // Whether any feed site or keyword subscription of `edited` is new or
    // differs (in anything but its order) from its namesake by address in
    // `before`; removed entries do not count.
    static bool FavouritesChanged(const SiteList& edited, const SiteList& before);
    // After a confirmed sheet that changed the favourites: the running pass
    // is stopped and a periodic pass starts, at once or, while the sponsor
    // feeds' pass runs, as soon as the schedule allows.
    void StartUpdateAfterSheet(const DateTime& now);

    // The first sponsor list fetch comes 30 seconds after start-up.
    void ScheduleFirstSponsorFetch(const DateTime& now);
    // The sponsor list's done message: starts the info pass over the sponsor
    // feeds, with their channel images, into the emptied info list.
    void OnSponsorListDone();
    NextInfo TakeNextInfo();
    // The list a drop-down shows (1 the headlines, 2 the info list), or null
    // when it is empty or a pass is writing it.
    const ItemList* ListToShow(int which) const;
    const SiteList& SponsorSites() const { return sponsorSites_; }
    const ItemList& InfoList() const { return infoList_; }
    bool SponsorFetching() const { return sponsorFetching_; }
    bool InfoUpdating() const { return infoUpdating_; }
    // Why the last sponsor list fetch failed (Kind::None when it did not).
    const TransferError& SponsorListError() const { return sponsorListWorker_.LastError(); }

    // Busy marks of the strip's user interface.
    void SetMenuOpen(bool open) { menuOpen_ = open; }
    void SetSheetOpen(bool open) { sheetOpen_ = open; }
    int Busy() const;
    // Whether any of the three workers runs or a pass awaits its done message.
    bool AnyPassRunning() const;

    // The last outcome of every site a pass has looked at, by address.
    const std::unordered_map<std::string, SiteOutcome>& Outcomes() const { return outcomes_; }

    // Asks every pass to stop and waits for them (their transfers end at once).
    void StopWorkers();

private:
    void MergePassDates();
    void BoundHeadlines();
    void LoadSettingsFile(const std::string& name, std::vector<std::string>& warnings,
                          const std::function<void(const std::vector<std::string>&)>& take);

    Setup setup_;
    std::unordered_map<std::string, std::string> savePaths_;  // by file name
    TickerOption option_;
    SiteList favourites_;
    SiteList registeredSites_;
    ItemList headlines_;
    HeadlineRotation rotation_;
    TickerSchedule schedule_;
    // The running pass works on a copy of the favourites, so the option sheet
    // may copy and change them meanwhile; its new dates are merged back at
    // its end.
    SiteList passSites_;
    std::vector<SiteOutcome> passOutcomes_;  // the running pass's, handed over at its end
    SiteList sponsorSites_;
    ItemList infoList_;
    std::vector<SiteOutcome> infoOutcomes_;  // the info pass's, handed over at its end
    std::unordered_map<std::string, SiteOutcome> outcomes_;
    // The number of the last pass that fetched each site (ItemList::BeginPass):
    // its items last seen in another pass are no longer in its feed.
    std::unordered_map<std::string, std::uint32_t> fetchedInPass_;
    PostTarget* postTarget_ = nullptr;
    bool menuOpen_ = false;
    bool sheetOpen_ = false;
    bool passPending_ = false;
    bool feedLineBlank_ = false;
    bool updateDue_ = false;  // a confirmed sheet asked for a pass that had to wait
    bool blink_ = false;
    bool sponsorFetching_ = false;
    bool infoUpdating_ = false;
    // Declared last: their threads end before the lists they write go away.
    UpdateWorker worker_;
    SponsorListWorker sponsorListWorker_;
    UpdateWorker infoWorker_;
};
