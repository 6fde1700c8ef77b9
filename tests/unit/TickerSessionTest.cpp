// The program's state without a window: a whole update pass through the
// session, what it records for every site, and the start-up entry.
#include "session/TickerSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "RecordingPostTarget.h"
#include "ScopedTimeZone.h"
#include "TestFolder.h"
#include "feeds/MessageIds.h"
#include "storage/Clock.h"

namespace {

using Kind = SiteOutcome::Kind;

// WriteFavourites stores 2006/01/10 10:00:00 for every site. In the fixture's UTC zone this header
// equals that date, which is how "same" and "steady" count as unchanged.
const char* kServerDate = "Tue, 10 Jan 2006 10:00:00 GMT";

// A two-item RSS 2.0 feed: the first item carries the given title and a 09:00 GMT date, the second
// appends " 2" and has no date.
std::string Feed(const std::string& title) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>" + title +
           "</title><pubDate>Tue, 10 Jan 2006 09:00:00 GMT</pubDate></item>"
           "<item><title>" +
           title + " 2</title></item></channel></rss>";
}

// Each test gets its own data folder, loopback server, message recorder and UTC time zone. The
// folder serves as a portable data folder, so the session's files are read and written right
// there.
class TickerSessionTest : public ::testing::Test {
protected:
    // Portable with an empty user folder, so every data file sits in the test folder. The startup
    // entry lives inside it too.
    TickerSession::Setup MakeSetup(HttpOptions http = {}) const {
        return {DataFolders(folder.path(), {}, true),
                StartupEntry(folder / "autostart/PartanoFlinder.desktop", "/usr/bin/rssscroda"),
                http};
    }

    void WriteFavourites(const std::vector<std::pair<std::string, std::string>>& sites) {
        std::string lines = "1\tNews\t\tNews\\\t\t\t0\t-1\t0\t0\r\n";  // a folder: no outcome
        // Numbering starts at 1 after the folder line, so index 0 of the loaded favourites is the
        // folder and each site sits one past its place in the argument.
        int order = 1;
        for (const auto& [name, url] : sites) {
            lines += "0\t" + name + "\t" + url + "\tNews\\" + name + ".rssitem\t" +
                     "2006/01/10 10:00:00\t\t808080\t-1\t" + std::to_string(order++) + "\t0\r\n";
        }
        folder.Write("subscription.rsssite", lines);
    }

    // Runs one pass through the session and hands its end back, as the strip does.
    TickerSession::PassEnd RunPass(TickerSession& session, bool checkModified) {
        // The start must be accepted and must mark the session busy with the update before the
        // done message is awaited.
        EXPECT_TRUE(session.StartUpdate(checkModified));
        EXPECT_EQ(session.Busy(), TickerSession::kUpdateRunning);
        // passes counts every pass this fixture has run, so WaitFor is handed the total including
        // this one.
        EXPECT_TRUE(target.WaitFor(MessageIds::kUpdateDone, ++passes));
        return session.OnUpdateDone();
    }

    ScopedTimeZone zone{"UTC0"};
    TestFolder folder;
    ScopedProxyEnvironment noProxy;
    LoopbackServer server;
    RecordingPostTarget target;
    int passes = 0;
};

TEST_F(TickerSessionTest, WholePassWithoutAWindowRecordsWhyEachFeedShowsWhatItShows) {
    server.Answer("/ok.xml", 200, {}, Feed("ok"));
    server.Answer("/same.xml", 200, {{"Last-Modified", kServerDate}}, Feed("same"));
    server.Answer("/gone.xml", 404, {}, "not here");
    server.Answer("/page.html", 200, {}, "<html><body>Hello</body></html>");
    // The 5,000-character title makes this document larger than the 4,000-byte limit set below.
    server.Answer("/huge.xml", 200, {}, Feed(std::string(5000, 'x')));
    WriteFavourites({{"ok", server.Url("/ok.xml")},
                     {"same", server.Url("/same.xml")},
                     {"gone", server.Url("/gone.xml")},
                     {"refused", RefusedUrl("/feed.xml")},
                     {"page", server.Url("/page.html")},
                     {"huge", server.Url("/huge.xml")}});
    HttpOptions http;
    http.maxDocumentBytes = 4000;
    TickerSession session(MakeSetup(http));
    session.SetPostTarget(&target);
    session.Load();
    // Seven: the folder line plus six sites.
    ASSERT_EQ(session.Favourites().GetCount(), 7);

    // A periodic pass: "same" is unchanged, every other feed is fetched.
    const TickerSession::PassEnd end = RunPass(session, /*checkModified=*/true);
    EXPECT_EQ(session.Busy(), TickerSession::kIdle);
    EXPECT_TRUE(end.newerNews);
    // Only "ok" adds headlines: "same" is skipped and the other four fail, so its two items are
    // all there is.
    EXPECT_EQ(session.Headlines().GetCount(), 2);
    const struct {
        const char* name;
        Kind kind;
        const char* says;
    } want[] = {
        {"ok", Kind::Fetched, "fetched, 2 new items"},
        {"same", Kind::Unchanged,
         "unchanged (stored 2006/01/10 10:00:00, server 2006/01/10 10:00:00)"},
        {"gone", Kind::HttpError, "HTTP 404"},
        {"refused", Kind::NetworkError, "network error: "},
        {"page", Kind::NotAFeed, "not a feed"},
        {"huge", Kind::TooLarge, "too large"},
    };
    // One outcome per site in list order and none for the folder, hence GetAt(i + 1).
    ASSERT_EQ(end.outcomes.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const SiteOutcome& got = end.outcomes[i];
        EXPECT_EQ(got.address, session.Favourites().GetAt(int(i) + 1).address) << want[i].name;
        EXPECT_EQ(got.kind, want[i].kind) << want[i].name << ": " << got.Describe();
        // rfind at position 0 is a starts-with test, so the network error may carry its own text
        // after the prefix.
        EXPECT_EQ(got.Describe().rfind(want[i].says, 0), 0u)
            << want[i].name << ": " << got.Describe();
        // Outcomes() also holds each site's latest outcome, keyed by address.
        EXPECT_EQ(session.Outcomes().at(got.address).kind, want[i].kind) << want[i].name;
    }
    // Index 3 is "refused".
    EXPECT_NE(end.outcomes[3].error, "");  // libcurl's reason

    // The rotation starts at the newest headline, in its site's colour.
    const TickerSession::NextHeadline next = session.TakeNextHeadline();
    EXPECT_FALSE(next.blank);
    // Of the two headlines, the dated "ok" comes before "ok 2".
    EXPECT_EQ(next.headline.item.title, "ok");

    // The next pass finds nothing new; the outcomes follow it.
    const TickerSession::PassEnd again = RunPass(session, /*checkModified=*/true);
    EXPECT_FALSE(again.newerNews);
    // "ok" sends no Last-Modified, so it is fetched again, but both of its items are already
    // known.
    EXPECT_EQ(session.Outcomes().at(server.Url("/ok.xml")).Describe(), "fetched, 0 new items");
}

TEST_F(TickerSessionTest, FavouritesMayChangeWhileAPassRunsAndGetItsDatesAfterwards) {
    std::atomic<bool> release{false};
    // Only GET requests wait for `release`, so the pass is still in flight while the favourites
    // are replaced.
    server.On("/slow.xml", [&](const httplib::Request& req, httplib::Response& res) {
        while (req.method == "GET" && !release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_header("Last-Modified", "Tue, 10 Jan 2006 11:00:00 GMT");
        res.set_content(Feed("slow"), "text/xml");
    });
    WriteFavourites({{"slow", server.Url("/slow.xml")}});
    TickerSession session(MakeSetup());
    session.SetPostTarget(&target);
    session.Load();
    ASSERT_TRUE(session.StartUpdate(/*checkModified=*/true));
    // The option sheet takes the favourites over while the pass runs.
    SiteList edited;
    edited.Assign(session.Favourites());
    RssSite added;
    added.name = "new";
    added.address = "http://new.example/feed";
    added.path = "new.rssitem";
    edited.Add(added);
    // The list is replaced mid-pass. Below, "slow" is found by address to show that the pass's
    // date still reached it.
    session.Favourites().Assign(edited);
    release = true;
    ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone));
    session.OnUpdateDone();
    // The folder, "slow" and the entry added mid-pass.
    ASSERT_EQ(session.Favourites().GetCount(), 3);
    const int slow = session.Favourites().FindByAddress(server.Url("/slow.xml"));
    ASSERT_GE(slow, 0);
    // The Last-Modified header, formatted back in the fixture's UTC zone.
    EXPECT_EQ(session.Favourites().GetAt(slow).lastModified.Format(kSecondFormat),
              "2006/01/10 11:00:00");
    EXPECT_GE(session.Favourites().FindByAddress("http://new.example/feed"), 0);
}

// One generation of a busy feed: `count` items dated on the (10 + generation)th
// of January, a minute apart.
std::string BusyFeed(int generation, int count) {
    // Generation 1 falls on 11 January and generation -8 on 2 January. Item i is at hour i/60 and
    // minute i%60, so item 1399 is at 23:19.
    std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>";
    for (int i = 0; i < count; ++i) {
        char date[64];
        std::snprintf(date, sizeof date, "%02d Jan 2006 %02d:%02d:00 GMT", 10 + generation, i / 60,
                      i % 60);
        feed += "<item><title>g" + std::to_string(generation) + "-" + std::to_string(i) +
                "</title><pubDate>" + date + "</pubDate></item>";
    }
    return feed + "</channel></rss>";
}

TEST_F(TickerSessionTest, LongListsDropTheOldestHeadlinesNoFeedCarriesAndNeverAnnounceThemAgain) {
    // "busy" has 1,400 new items at every fetch; "steady" keeps its 100 older
    // items and its date, so periodic passes leave it unfetched.
    constexpr int kBusyItems = 1400;
    std::atomic<int> generation{1};
    server.On("/busy.xml", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(BusyFeed(generation, kBusyItems), "text/xml");
    });
    // Its items, dated 2 January, are the oldest of all.
    server.Answer("/steady.xml", 200, {{"Last-Modified", kServerDate}}, BusyFeed(-8, 100));
    WriteFavourites({{"busy", server.Url("/busy.xml")}, {"steady", server.Url("/steady.xml")}});
    TickerSession session(MakeSetup());
    session.SetPostTarget(&target);
    session.Load();
    // Counts headlines by title prefix. "g1-" and "g-8-" never match each other's items.
    const auto countOf = [&](const std::string& prefix) {
        return std::count_if(session.Headlines().items().begin(), session.Headlines().items().end(),
                             [&](const RssItem& item) { return item.title.starts_with(prefix); });
    };

    RunPass(session, /*checkModified=*/false);
    // The first pass ignores dates and fetches both feeds: 1,400 + 100 = 1,500. The next three
    // fetch only "busy", since "steady" keeps sending the stored date: 1,500 + 3 × 1,400 = 5,700.
    for (generation = 2; generation <= 4; ++generation) RunPass(session, true);
    // 5,700 headlines were too many: the 700 oldest of the first generation
    // went, which "busy" no longer carries; "steady" still carries its older
    // ones, so they stay.
    ASSERT_EQ(TickerSession::kHeadlineLimit, 5000u);
    EXPECT_EQ(session.Headlines().GetCount(), 5000);
    EXPECT_EQ(countOf("g1-"), 700);
    EXPECT_EQ(countOf("g-8-"), 100);
    // The newest item overall: generation 4, item 1399, dated 14 January at 23:19.
    EXPECT_EQ(session.Headlines().items().front().title, "g4-1399");

    // The first generation comes back: the kept and the dropped items alike
    // are known, nothing is new, nothing is announced.
    generation = 1;
    // 700 of generation 1's items are still listed and 700 were dropped, yet none counts as new.
    const TickerSession::PassEnd end = RunPass(session, true);
    EXPECT_FALSE(end.newerNews);
    EXPECT_EQ(session.Outcomes().at(server.Url("/busy.xml")).Describe(), "fetched, 0 new items");
    EXPECT_EQ(session.Headlines().GetCount(), 5000);

    // Once unsubscribed, "steady" carries nothing: its items go first.
    SiteList edited;
    edited.Assign(session.Favourites());
    edited.RemoveAt(edited.FindByAddress(server.Url("/steady.xml")));
    session.Favourites().Assign(edited);
    generation = 5;
    // Generation 5 brings 1,400 new items, 6,400 in all. 1,400 must go, and the unsubscribed
    // site's 100 items, the oldest, go first.
    RunPass(session, true);
    EXPECT_EQ(session.Headlines().GetCount(), 5000);
    EXPECT_EQ(countOf("g-8-"), 0);
    EXPECT_EQ(countOf("g5-"), kBusyItems);
}

TEST_F(TickerSessionTest, BusyMarksAreIndependent) {
    server.Answer("/ok.xml", 200, {}, Feed("ok"));
    WriteFavourites({{"ok", server.Url("/ok.xml")}});
    TickerSession session(MakeSetup());
    session.SetPostTarget(&target);
    session.Load();
    ASSERT_TRUE(session.StartUpdate(false));
    session.SetMenuOpen(true);
    // With both a pass and the menu, Busy reports the pass.
    EXPECT_EQ(session.Busy(), TickerSession::kUpdateRunning);
    session.SetMenuOpen(false);  // closing the menu does not end the pass's wait
    EXPECT_EQ(session.Busy(), TickerSession::kUpdateRunning);
    // While the pass runs, only blanks are handed out.
    EXPECT_TRUE(session.TakeNextHeadline().blank);
    ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone));
    session.SetMenuOpen(true);
    session.OnUpdateDone();  // nor does the pass's end close the menu's
    // With the pass over and the menu still open, Busy reports the menu.
    EXPECT_EQ(session.Busy(), TickerSession::kMenuOpen);
    session.SetSheetOpen(true);
    // An open option sheet is reported ahead of an open menu.
    EXPECT_EQ(session.Busy(), TickerSession::kOptionSheetOpen);

    // A busy strip starts nothing, however late it is.
    const DateTime late = Clock::Now().AddDays(1);
    // A day ahead the check is certainly due, so only the busy marks hold it back.
    EXPECT_FALSE(session.Tick(late).updateStarted);
    session.SetSheetOpen(false);
    session.SetMenuOpen(false);
    EXPECT_TRUE(session.Tick(late).updateStarted);
    // Stops the pass that the last Tick started.
    session.StopWorkers();
}

TEST_F(TickerSessionTest, LoadTakesTheRealStartupStateAndSaveWritesTheThreeFiles) {
    folder.Write("ticker.option", "<startup>=\"1\"\r\n<interval>=\"30\"\r\n");
    TickerSession session(MakeSetup());
    session.Load();
    // The startup flag comes from whether the entry file exists, not from the value in the file.
    EXPECT_EQ(session.Options().startup, 0);  // no entry exists
    EXPECT_EQ(session.Options().interval, 30);
    session.Save();
    // Save writes the options and both site lists, though only the options file existed before.
    for (const char* file : {"ticker.option", "subscription.rsssite", "regist.rsssite"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
}

TEST(TickerSessionSheet, FavouritesChangedOnlyByNewOrDifferentEntries) {
    auto site = [](const std::string& name, std::int32_t kind = RssSite::kFeedSite) {
        RssSite entry;
        entry.kind = kind;
        entry.name = name;
        entry.address = kind == RssSite::kFolder ? "" : "http://" + name + ".example/";
        entry.path = name + (kind == RssSite::kFolder ? "\\" : ".rssitem");
        return entry;
    };
    SiteList before;
    before.Add(site("a"));
    before.Add(site("b"));
    before.Add(site("News", RssSite::kFolder));
    const struct {
        const char* name;
        std::function<void(SiteList&)> edit;
        bool changed;
    } cases[] = {
        {"nothing", [](SiteList&) {}, false},
        {"a site added", [&](SiteList& l) { l.Add(site("c")); }, true},
        {"a site removed", [](SiteList& l) { l.RemoveAt(1); }, false},
        {"a colour changed",
         [](SiteList& l) {
             RssSite e = l.GetAt(0);
             e.textColor = 0x123456;
             l.SetAt(0, e);
         },
         true},
        {"only the order changed",
         [](SiteList& l) {
             RssSite e = l.GetAt(0);
             e.order = 7;
             l.SetAt(0, e);
         },
         false},
        {"a folder added", [&](SiteList& l) { l.Add(site("More", RssSite::kFolder)); }, false},
    };
    for (const auto& c : cases) {
        SiteList edited;
        edited.Assign(before);
        c.edit(edited);
        // Only an added feed site or a changed field of an existing one counts. A removed site, an
        // order-only change or an added folder do not.
        EXPECT_EQ(TickerSession::FavouritesChanged(edited, before), c.changed) << c.name;
    }
}

TEST_F(TickerSessionTest, ConfirmedSheetTakesTheCopiesOverAndSavesThem) {
    // Nested over the fixture's UTC zone and restored when the test ends. The 17:00 below falls in
    // band 2.
    ScopedTimeZone japan("JST-9");
    WriteFavourites({{"ok", server.Url("/ok.xml")}});
    TickerSession session(MakeSetup());
    session.Load();
    // The favourites as they stood when the sheet opened, for comparison with the edited copy.
    const SiteList atOpen = session.Favourites();
    SiteList favourites = session.Favourites();
    SiteList sites = session.RegisteredSites();
    TickerOption options = session.Options();
    options.firstrun = 0;
    options.nobanner = 1;
    options.startup = 1;
    options.timeBackcolor = 1;
    options.interval = 40;
    // Index 1 is "ok", since index 0 is the folder.
    RssSite edited = favourites.GetAt(1);
    edited.textColor = 0x0000FF;  // red, as COLORREF
    favourites.SetAt(1, edited);

    const DateTime evening = DateTime::FromFields(2026, 12, 1, 17, 0, 0);
    const TickerSession::SheetConfirmation done =
        session.ConfirmSheet(favourites, sites, options, atOpen, server.Url("/ok.xml"), evening);
    EXPECT_TRUE(done.updateWanted);         // a colour changed and addupcheck is on
    EXPECT_EQ(done.backColour, 0xB3C8F7u);  // the evening band, not back-color
    EXPECT_TRUE(done.feedColourChanged);
    // 0x0000FF with its bytes reversed, so red moves to the top byte.
    EXPECT_EQ(done.feedColour, 0xFF0000u);  // in the renderer's order
    EXPECT_EQ(session.Options().interval, 40);
    EXPECT_EQ(session.Options().firstrun, 1);  // never taken from the sheet
    EXPECT_EQ(session.Options().nobanner, 0);
    // startup = 1 from the sheet writes the entry file.
    EXPECT_TRUE(session.Startup().IsRegistered());
    EXPECT_NE(folder.Read("ticker.option").find("<interval>=\"40\""), std::string::npos);
    // The colour is stored as lowercase hex without padding: 0x0000FF becomes "ff".
    EXPECT_NE(folder.Read("subscription.rsssite").find("\tff\t"), std::string::npos);

    // Without a change of the favourites no pass is wanted.
    options.addupcheck = 1;
    // Passing the current favourites as both the edit and the list at opening means nothing
    // changed.
    EXPECT_FALSE(
        session
            .ConfirmSheet(session.Favourites(), sites, options, session.Favourites(), "", evening)
            .updateWanted);
}

TEST(StartupEntry, FollowsTheEntryFile) {
    TestFolder folder;
    const StartupEntry entry(folder / "autostart/PartanoFlinder.desktop",
                             "/opt/my tools/rssscroda");
    EXPECT_FALSE(entry.IsRegistered());
    // Removing an entry that does not exist reports failure.
    EXPECT_FALSE(entry.Register(false));  // nothing to delete
    ASSERT_TRUE(entry.Register(true));
    EXPECT_TRUE(entry.IsRegistered());
    const std::string text = folder.Read("autostart/PartanoFlinder.desktop");
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    // A program path that holds a space is quoted on the Exec line.
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/rssscroda\"\n"), std::string::npos);
    // Unix line ends only.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // An entry that exists is left alone.
    folder.Write("autostart/PartanoFlinder.desktop", "mine");
    // An existing file counts as registered and is not rewritten.
    EXPECT_TRUE(entry.Register(true));
    EXPECT_EQ(folder.Read("autostart/PartanoFlinder.desktop"), "mine");
    EXPECT_TRUE(entry.Register(false));
    EXPECT_FALSE(entry.IsRegistered());
    // An empty entry path cannot be registered.
    EXPECT_FALSE(StartupEntry("", "/bin/true").Register(true));
}

}  // namespace
