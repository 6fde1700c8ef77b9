#include "feeds/UpdateWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>

#include "LoopbackServer.h"
#include "RecordingPostTarget.h"
#include "TestFolder.h"
#include "feeds/FeedParser.h"
#include "feeds/HttpClient.h"
#include "feeds/KeywordEncoding.h"
#include "feeds/KeywordSearch.h"
#include "feeds/ServiceHosts.h"

namespace {

using namespace std::chrono_literals;

const char* kOld = "Tue, 10 Jan 2006 10:00:00 GMT";
const char* kNew = "Tue, 10 Jan 2006 11:00:00 GMT";

std::string Feed(const std::string& title, const std::string& extra = {}) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + extra + "<item><title>" +
           title +
           "</title><pubDate>Tue, 10 Jan 2006 09:00:00 GMT</pubDate></item></channel></rss>";
}

const DateTime kStoredOld = DateTime::FromFields(2006, 1, 10, 10, 0, 0);

class UpdateWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Channel images go below XDG_DATA_HOME; keep them in the test's folder.
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        worker.SetDoneMessage(MessageIds::kUpdateDone);
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    void AddSite(const std::string& name, const std::string& path,
                 const DateTime& stored = kStoredOld) {
        RssSite site;
        site.name = name;
        site.address = server.Url(path);
        site.path = name + ".rssitem";
        site.lastModified = stored;
        sites.Add(site);
    }

    // Runs one pass and waits for its done message.
    void RunPass(bool checkModified, bool withImages = false) {
        UpdateWorker::Pass pass;
        pass.siteList = &sites;
        pass.itemList = &items;
        pass.checkModified = checkModified;
        pass.withImages = withImages;
        ASSERT_TRUE(worker.Start(&target, pass));
        ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone, ++passes));
        worker.Stop();
    }

    int Count(const std::string& method, const std::string& path) const {
        int n = 0;
        for (const auto& r : server.Requests()) n += r.method == method && r.target == path;
        return n;
    }

    std::string Stored(int index) const {
        return sites.GetAt(index).lastModified.Format(kSecondFormat);
    }

    TestFolder home;
    ScopedProxyEnvironment noProxy;
    LoopbackServer server;
    RecordingPostTarget target;
    SiteList sites{home.path()};
    ItemList items;
    UpdateWorker worker;
    int passes = 0;
};

TEST(UpdateWorkerNeedsFetch, OnlyAKnownUnchangedDateSkipsAFeed) {
    const DateTime old = DateTime::FromFields(2006, 1, 10, 10, 0, 0);
    const DateTime later = DateTime::FromFields(2006, 1, 10, 11, 0, 0);
    const struct {
        const char* name;
        DateTime stored;
        DateTime server;
        bool want;
    } cases[] = {
        {"server date moved forward", old, later, true},
        {"same date", old, old, false},
        {"stored date later than the server's", later, old, false},
        {"server sends no date", old, DateTime::Invalid(), true},
        {"stored date invalid (last fetch failed)", DateTime::Invalid(), old, true},
        {"both invalid", DateTime::Invalid(), DateTime::Invalid(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateWorker::NeedsFetch(c.stored, c.server), c.want) << c.name;
}

TEST_F(UpdateWorkerTest, PeriodicPassSkipsOnlyFeedsWhoseServerSaysUnchanged) {
    server.Answer("/plain.xml", 200, {}, Feed("no date"));
    server.Answer("/same.xml", 200, {{"Last-Modified", kOld}}, Feed("same"));
    server.Answer("/moved.xml", 200, {{"Last-Modified", kNew}}, Feed("moved"));
    server.On("/broken.xml", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Last-Modified", kNew);
        res.status = req.method == "HEAD" ? 200 : 500;
    });
    server.Answer("/recovered.xml", 200, {{"Last-Modified", kOld}}, Feed("recovered"));
    AddSite("plain", "/plain.xml");
    AddSite("same", "/same.xml");
    AddSite("moved", "/moved.xml");
    AddSite("broken", "/broken.xml");
    AddSite("recovered", "/recovered.xml", DateTime::Invalid());  // unreachable at start-up

    RunPass(/*checkModified=*/true);
    EXPECT_EQ(Count("GET", "/plain.xml"), 1);
    EXPECT_EQ(Count("GET", "/same.xml"), 0);
    EXPECT_EQ(Count("GET", "/moved.xml"), 1);
    EXPECT_EQ(Count("GET", "/broken.xml"), 1);
    EXPECT_EQ(Count("GET", "/recovered.xml"), 1);
    // One date request per feed and pass: the fetch takes the worker's answer.
    for (const char* path : {"/plain.xml", "/same.xml", "/moved.xml", "/broken.xml"})
        EXPECT_EQ(Count("HEAD", path), 1) << path;
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_EQ(Stored(0), "Invalid DateTime");  // fetched; its server has no date
    EXPECT_EQ(Stored(1), "2006/01/10 10:00:00");
    EXPECT_EQ(Stored(2), "2006/01/10 11:00:00");
    EXPECT_EQ(Stored(3), "2006/01/10 10:00:00");  // the failed fetch keeps the old date
    EXPECT_EQ(Stored(4), "2006/01/10 10:00:00");

    // The next periodic pass tries the failed feed again and the dateless one
    // as always; the others are current.
    RunPass(/*checkModified=*/true);
    EXPECT_EQ(Count("GET", "/plain.xml"), 2);
    EXPECT_EQ(Count("GET", "/same.xml"), 0);
    EXPECT_EQ(Count("GET", "/moved.xml"), 1);
    EXPECT_EQ(Count("GET", "/broken.xml"), 2);
    EXPECT_EQ(Count("GET", "/recovered.xml"), 1);
    EXPECT_EQ(items.GetCount(), 3);  // known items are recognised, not added again

    // The start-up pass fetches every feed.
    RunPass(/*checkModified=*/false);
    EXPECT_EQ(Count("GET", "/plain.xml"), 3);
    EXPECT_EQ(Count("GET", "/same.xml"), 1);
    EXPECT_EQ(Count("GET", "/moved.xml"), 2);
    EXPECT_EQ(Count("GET", "/broken.xml"), 3);
    EXPECT_EQ(Count("GET", "/recovered.xml"), 2);
    EXPECT_EQ(items.GetCount(), 4);
}

TEST_F(UpdateWorkerTest, WithImagesTriesFourTimesAndDownloadsTheImages) {
    int flakyCalls = 0;
    server.On("/flaky.xml", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" && ++flakyCalls == 1) {
            res.status = 500;
            return;
        }
        res.set_content(Feed("flaky", "<image><url>" + server.Url("/img/logo.gif") +
                                          "</url><link>http://example.jp/</link></image>"),
                        "text/xml");
    });
    server.Answer("/dead.xml", 500);
    server.Answer("/img/logo.gif", 200, {{"Last-Modified", kOld}}, "GIF89a-bytes");
    AddSite("flaky", "/flaky.xml");
    AddSite("dead", "/dead.xml");

    RunPass(/*checkModified=*/false, /*withImages=*/true);
    EXPECT_EQ(Count("GET", "/flaky.xml"), 2);
    EXPECT_EQ(Count("GET", "/dead.xml"), 4);
    ASSERT_EQ(items.GetImageCount(), 1);
    const FeedImage image = items.GetImageAt(0);
    EXPECT_EQ(image.lastModified, kOld);
    const std::string cached = home.path() +
                               "RssPartano/RSS_Sponsor/127.0.0.1:" + std::to_string(server.port()) +
                               "/img/logo.gif";
    EXPECT_EQ(image.localFile, cached);
    EXPECT_EQ(home.Read("RssPartano/RSS_Sponsor/127.0.0.1:" + std::to_string(server.port()) +
                        "/img/logo.gif"),
              "GIF89a-bytes");
    EXPECT_EQ(target.Messages()[2], (RecordingPostTarget::Message{MessageIds::kWorkerStart, 1}));
}

TEST_F(UpdateWorkerTest, EmptyListStillPostsDone) {
    RunPass(false);
    EXPECT_EQ(target.Messages()[2], (RecordingPostTarget::Message{MessageIds::kWorkerStart, 2}));
    EXPECT_EQ(target.Count(MessageIds::kUpdateDone), 1);
}

TEST_F(UpdateWorkerTest, KeywordSubscriptionsQueryTheirServiceThroughTheProxy) {
    noProxy.SetHttpProxy(server.Url(""));
    const std::string url = *KeywordQueryUrl("日本　語", 1, 0);
    // The loopback server routes by the path without its query.
    server.Answer(url.substr(0, url.find('?')), 200, {},
                  "<?xml version=\"1.0\"?>\n<rss><channel><item><title>見つかった\n記事</title>"
                  "</item></channel></rss>\n");
    RssSite keyword;
    keyword.kind = 99 * 256 + RssSite::kKeyword;
    keyword.name = "日本　語";
    keyword.address = "日本　語 その他";
    keyword.path = "日本　語.keyword";
    keyword.engine = 1;
    sites.Add(keyword);
    RssSite unknown = keyword;
    unknown.name = unknown.path = "other";
    unknown.engine = 8;
    sites.Add(unknown);
    RssSite folder;
    folder.kind = RssSite::kFolder;
    folder.name = "News";
    folder.path = "News\\";
    sites.Add(folder);

    RunPass(true);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, url);
    EXPECT_NE(url.find("MT=%C6%FC%CB%DC+%B8%EC&"), std::string::npos);
    EXPECT_EQ(requests[0].agent, "RssScroda Keyword");
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetAt(0).title, "見つかった記事");  // lines joined without a separator
    EXPECT_EQ(items.GetAt(0).siteName, "日本　語 その他");
}

// Several loopback hosts whose handlers answer after a delay and count the
// requests they are serving, per host and over all of them.
class CountingHosts {
public:
    explicit CountingHosts(int count) {
        for (int i = 0; i < count; ++i) servers_.push_back(std::make_unique<LoopbackServer>());
        busy_.assign(count, 0);
        peak_.assign(count, 0);
    }
    // The servers go first: their handlers count here until they end.
    ~CountingHosts() { servers_.clear(); }

    LoopbackServer& operator[](int host) { return *servers_[host]; }
    int size() const { return static_cast<int>(servers_.size()); }

    // Answers `path` on `host` through `handler`, `delay` after the request came.
    void On(int host, const std::string& path, std::chrono::milliseconds delay,
            LoopbackServer::Handler handler) {
        LoopbackServer& server = *servers_[host];
        server.On(path, [this, host, delay, handler, &server](const httplib::Request& req,
                                                              httplib::Response& res) {
            Enter(host);
            server.Wait(delay);
            handler(req, res);
            Leave(host);
        });
    }

    int Peak(int host) const {
        std::lock_guard lock(mutex_);
        return peak_[host];
    }
    int PeakOverall() const {
        std::lock_guard lock(mutex_);
        return peakOverall_;
    }
    int BusyOverall() const {
        std::lock_guard lock(mutex_);
        return busyOverall_;
    }
    void ResetPeaks() {
        std::lock_guard lock(mutex_);
        std::fill(peak_.begin(), peak_.end(), 0);
        peakOverall_ = 0;
    }

private:
    void Enter(int host) {
        std::lock_guard lock(mutex_);
        peak_[host] = std::max(peak_[host], ++busy_[host]);
        peakOverall_ = std::max(peakOverall_, ++busyOverall_);
    }
    void Leave(int host) {
        std::lock_guard lock(mutex_);
        --busy_[host];
        --busyOverall_;
    }

    std::vector<std::unique_ptr<LoopbackServer>> servers_;
    mutable std::mutex mutex_;
    std::vector<int> busy_, peak_;
    int busyOverall_ = 0, peakOverall_ = 0;
};

// The pass as it was before transfers overlapped, step for step: one site
// after another, then one image after another. The reference for the
// concurrent pass.
void SequentialPass(const UpdateWorker::Pass& pass) {
    const HttpOptions http;
    FeedParser parser(http);
    for (int i = 0; i < pass.siteList->GetCount(); ++i) {
        RssSite site = pass.siteList->GetAt(i);
        const bool keyword = (site.kind & 0xFF) == RssSite::kKeyword;
        if (!keyword && site.IsFolder()) continue;
        SiteOutcome outcome;
        outcome.address = site.address;
        if (keyword) {
            KeywordSearch(http, pass.itemList, site, &outcome);
        } else {
            const DateTime server = HttpClient(http).QueryLastModified(site.address);
            outcome.storedDate = site.lastModified;
            outcome.serverDate = server;
            if (!pass.checkModified || UpdateWorker::NeedsFetch(site.lastModified, server)) {
                const int attempts = pass.withImages ? UpdateWorker::kImageFeedAttempts : 1;
                for (int attempt = 0; attempt < attempts; ++attempt) {
                    if (parser.FetchFeed(site.address, site, *pass.itemList, pass.withImages,
                                         server, &outcome)) {
                        pass.siteList->SetAt(i, site);
                        break;
                    }
                }
            }
        }
        pass.outcomes->push_back(outcome);
    }
    const HttpClient client(http);
    for (int i = 0; i < pass.itemList->GetImageCount(); ++i) {
        FeedImage image = pass.itemList->GetImageAt(i);
        if (client.DownloadFile(image.localFile, image.url, image.lastModified))
            pass.itemList->SetImageAt(i, image);
    }
    pass.itemList->SortNewestFirst();
}

std::vector<std::string> Describe(const ItemList& items) {
    std::vector<std::string> out;
    for (const RssItem& item : items.items()) {
        out.push_back(item.title + " | " + item.siteName + " | " + item.description + " | " +
                      item.date.Format(kSecondFormat) + " | " + item.feedUrl);
    }
    for (int i = 0; i < items.GetImageCount(); ++i) {
        const FeedImage image = items.GetImageAt(i);
        out.push_back("image " + image.url + " | " + image.localFile + " | " + image.link + " | " +
                      image.lastModified);
    }
    return out;
}

std::vector<std::string> Describe(const std::vector<SiteOutcome>& outcomes) {
    std::vector<std::string> out;
    for (const SiteOutcome& o : outcomes) {
        out.push_back(o.address + " | " + o.Describe() + " | " + std::to_string(o.newItems) +
                      " | " + o.storedDate.Format(kSecondFormat) + " | " +
                      o.serverDate.Format(kSecondFormat));
    }
    return out;
}

// Many sites on five hosts that answer after different delays, so that the
// transfers end in an order of their own: items shared between feeds, sponsor
// numbers in descriptions, channel images (one of them in two feeds), a broken
// feed, one that fails its first fetch of each pass, feeds without a date,
// keyword subscriptions and a folder.
class UpdateWorkerConcurrencyTest : public ::testing::Test {
protected:
    static constexpr int kFeedHosts = 5;
    static constexpr int kImageHost = kFeedHosts;  // also the keyword services' proxy
    static constexpr int kSites = 20;

    void SetUp() override {
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        proxy.SetHttpProxy(hosts[kImageHost].Url(""));
        proxy.SetNoProxy("127.0.0.1");
        worker.SetDoneMessage(MessageIds::kUpdateDone);
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    static std::string Minute(int minute) {
        char text[64];
        std::snprintf(text, sizeof text, "Tue, 10 Jan 2006 %02d:%02d:00 GMT", 8 + minute / 60,
                      minute % 60);
        return text;
    }
    static std::string Item(const std::string& title, int minute, const std::string& number = {}) {
        return "<item><title>" + title + "</title><description>" + number +
               "</description><pubDate>" + Minute(minute) + "</pubDate></item>";
    }
    std::string Image(const std::string& path) {
        return "<image><url>" + hosts[kImageHost].Url(path) +
               "</url><link>http://example.jp/</link></image>";
    }

    // Serves every site and fills `sites`.
    void Serve() {
        hosts.On(kImageHost, "/img/shared.gif", 20ms, ImageAnswer());
        for (int k = 0; k < kSites; ++k) {
            const int host = k % kFeedHosts;
            const std::string path = "/feed" + std::to_string(k) + ".xml";
            const auto delay = std::chrono::milliseconds((k * 7 % 5) * 5);
            if (k == 9) {
                RssSite folder;
                folder.kind = RssSite::kFolder;
                folder.name = "Folder";
                folder.path = "Folder\\";
                sites.push_back(folder);
                continue;
            }
            if (k == 12 || k == 17) {
                RssSite keyword;
                keyword.kind = 99 * 256 + RssSite::kKeyword;
                keyword.name = k == 12 ? "鍵" : "語";
                keyword.address = keyword.name + " その他";
                keyword.path = keyword.name + ".keyword";
                keyword.engine = 1;
                const std::string url = *KeywordQueryUrl(keyword.name, 1, 0);
                // Routed by the address without its query; both share it.
                keywordAnswers[url] = "<?xml version=\"1.0\"?>\n<rss><channel>" +
                                      Item("keyword " + keyword.name, k) +
                                      Item("shared by many", 5) + "</channel></rss>\n";
                hosts.On(kImageHost, url.substr(0, url.find('?')), delay,
                         [this](const httplib::Request& req, httplib::Response& res) {
                             const auto found = keywordAnswers.find(req.target);
                             if (found == keywordAnswers.end()) {
                                 res.status = 404;
                                 return;
                             }
                             res.set_content(found->second, "text/xml");
                         });
                sites.push_back(keyword);
                continue;
            }
            std::string channel;
            channel += Image("/img/" + std::to_string(k) + "a.gif");
            if (k % 4 == 1) channel += Image("/img/shared.gif");
            if (k % 2 == 0) channel += Image("/img/" + std::to_string(k) + "b.gif");
            std::string body = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + channel;
            body += Item("feed " + std::to_string(k) + " first", k % 7, "1");
            body += Item("feed " + std::to_string(k) + " second", 20 + k % 3, "2");
            body += Item("feed " + std::to_string(k) + " third", 40);
            if (k % 4 == 0) body += Item("shared by many", 5);
            body += "</channel></rss>";
            for (const std::string& image :
                 {"/img/" + std::to_string(k) + "a.gif", "/img/" + std::to_string(k) + "b.gif"})
                hosts.On(kImageHost, image, delay, ImageAnswer());

            const bool broken = k % 10 == 3;
            const bool flaky = k == 15;
            const bool dateless = k % 10 == 6;
            hosts.On(host, path, delay,
                     [this, body, broken, flaky, dateless, path](const httplib::Request& req,
                                                                 httplib::Response& res) {
                         if (!dateless) res.set_header("Last-Modified", kNew);
                         if (broken) {
                             res.status = 500;
                             return;
                         }
                         if (flaky && req.method == "GET") {
                             std::lock_guard lock(flakyMutex);
                             if (flakyGets++ == 0) {
                                 res.status = 503;
                                 return;
                             }
                         }
                         res.set_content(body, "text/xml");
                     });
            RssSite site;
            site.name = "feed" + std::to_string(k);
            site.address = hosts[host].Url(path);
            site.path = site.name + ".rssitem";
            // A periodic pass finds every third feed unchanged.
            site.lastModified =
                k % 3 == 0 ? DateTime::FromFields(2006, 1, 10, 11, 0, 0) : kStoredOld;
            sites.push_back(site);
        }
    }

    LoopbackServer::Handler ImageAnswer() {
        return [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Last-Modified", kOld);
            res.set_content("GIF89a " + req.path, "image/gif");
        };
    }

    SiteList FreshSites() const {
        SiteList list(home.path());
        for (const RssSite& site : sites) list.Add(site);
        return list;
    }

    struct Result {
        SiteList sites;
        ItemList items;
        std::vector<SiteOutcome> outcomes;
    };

    Result Run(bool concurrent, bool checkModified, bool withImages) {
        {
            std::lock_guard lock(flakyMutex);
            flakyGets = 0;
        }
        Result result{FreshSites(), {}, {}};
        UpdateWorker::Pass pass;
        pass.siteList = &result.sites;
        pass.itemList = &result.items;
        pass.checkModified = checkModified;
        pass.withImages = withImages;
        pass.outcomes = &result.outcomes;
        if (!concurrent) {
            SequentialPass(pass);
            return result;
        }
        hosts.ResetPeaks();
        EXPECT_TRUE(worker.Start(&target, pass));
        EXPECT_TRUE(target.WaitFor(MessageIds::kUpdateDone, ++passes));
        worker.Stop();
        return result;
    }

    TestFolder home;
    ScopedProxyEnvironment proxy;
    CountingHosts hosts{kFeedHosts + 1};
    std::vector<RssSite> sites;
    std::map<std::string, std::string> keywordAnswers;
    std::mutex flakyMutex;
    int flakyGets = 0;
    RecordingPostTarget target;
    UpdateWorker worker;
    int passes = 0;
};

TEST_F(UpdateWorkerConcurrencyTest, GivesWhatTheSequentialPassGives) {
    Serve();
    const struct {
        const char* name;
        bool checkModified;
        bool withImages;
    } cases[] = {
        {"start-up pass", false, false},
        {"periodic pass", true, false},
        {"sponsor pass with images", false, true},
    };
    for (const auto& c : cases) {
        const Result want = Run(/*concurrent=*/false, c.checkModified, c.withImages);
        const Result got = Run(/*concurrent=*/true, c.checkModified, c.withImages);
        EXPECT_EQ(Describe(got.items), Describe(want.items)) << c.name;
        EXPECT_EQ(Describe(got.outcomes), Describe(want.outcomes)) << c.name;
        EXPECT_EQ(got.sites.FormatLines(), want.sites.FormatLines()) << c.name;
        // The reference must have had something to compare.
        EXPECT_GT(want.items.GetCount(), 30) << c.name;
        EXPECT_EQ(want.outcomes.size(), kSites - 1u) << c.name;
        EXPECT_EQ(want.items.GetImageCount() > 0, c.withImages) << c.name;
        for (int host = 0; host < hosts.size(); ++host)
            EXPECT_LE(hosts.Peak(host), 2) << c.name << ", host " << host;
        EXPECT_LE(hosts.PeakOverall(), 8) << c.name;
        EXPECT_GT(hosts.PeakOverall(), 2) << c.name << ": the transfers did not overlap";
    }
}

TEST_F(UpdateWorkerConcurrencyTest, EightTransfersAtOnceAndTwoPerHost) {
    // Twelve slow feeds on six hosts, one channel image each on two more.
    CountingHosts slow(8);
    std::vector<RssSite> list;
    for (int k = 0; k < 12; ++k) {
        const int host = k % 6;
        const std::string path = "/slow" + std::to_string(k) + ".xml";
        const std::string image = slow[6 + k % 2].Url("/slow" + std::to_string(k) + ".gif");
        slow.On(6 + k % 2, "/slow" + std::to_string(k) + ".gif", 250ms,
                [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("GIF89a", "image/gif");
                });
        slow.On(host, path, 250ms, [=](const httplib::Request&, httplib::Response& res) {
            res.set_content(Feed("slow " + std::to_string(k),
                                 "<image><url>" + image + "</url><link>http://l/</link></image>"),
                            "text/xml");
        });
        RssSite site;
        site.name = "slow" + std::to_string(k);
        site.address = slow[host].Url(path);
        site.path = site.name + ".rssitem";
        list.push_back(site);
    }
    SiteList siteList(home.path());
    for (const RssSite& site : list) siteList.Add(site);
    ItemList items;
    UpdateWorker::Pass pass;
    pass.siteList = &siteList;
    pass.itemList = &items;
    pass.checkModified = false;
    pass.withImages = true;
    ASSERT_TRUE(worker.Start(&target, pass));
    ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone, 1));
    worker.Stop();

    EXPECT_EQ(items.GetCount(), 12);
    EXPECT_EQ(slow.PeakOverall(), 8);
    for (int host = 0; host < 8; ++host) EXPECT_EQ(slow.Peak(host), 2) << "host " << host;
}

TEST_F(UpdateWorkerConcurrencyTest, StopEndsEveryStalledTransfer) {
    // Twelve feeds on four hosts that accept and never answer: eight of them
    // are in flight when the stop comes.
    std::vector<RssSite> list;
    for (int k = 0; k < 12; ++k) {
        const int host = k % 4;
        hosts.On(host, "/stall.xml", 30s,
                 [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        RssSite site;
        site.name = "stall" + std::to_string(k);
        site.address = hosts[host].Url("/stall.xml?" + std::to_string(k));
        site.path = site.name + ".rssitem";
        list.push_back(site);
    }
    SiteList siteList(home.path());
    for (const RssSite& site : list) siteList.Add(site);
    ItemList items;
    std::vector<SiteOutcome> outcomes;
    UpdateWorker::Pass pass;
    pass.siteList = &siteList;
    pass.itemList = &items;
    pass.outcomes = &outcomes;
    pass.checkModified = false;
    ASSERT_TRUE(worker.Start(&target, pass));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (hosts.BusyOverall() < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(hosts.BusyOverall(), 8);

    const auto start = std::chrono::steady_clock::now();
    worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(target.Count(MessageIds::kUpdateDone), 0);
    // The sites in flight were stopped; the others never began.
    ASSERT_EQ(outcomes.size(), 8u);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].address, list[i].address);
        EXPECT_EQ(outcomes[i].kind, SiteOutcome::Kind::Stopped) << outcomes[i].address;
    }
}

}  // namespace
