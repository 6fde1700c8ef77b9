#include "feeds/UpdateWorker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackServer.h"
#include "RecordingPostTarget.h"
#include "TestFolder.h"
#include "feeds/KeywordEncoding.h"
#include "feeds/ServiceHosts.h"

namespace {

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

    // The start-up pass fetches every feed, one after the other in list order.
    RunPass(/*checkModified=*/false);
    std::vector<std::string> order;
    for (const auto& r : server.Requests()) {
        if (r.method == "GET" && (order.empty() || order.back() != r.target))
            order.push_back(r.target);
    }
    const std::vector<std::string> tail(order.end() - 5, order.end());
    const std::vector<std::string> want = {"/plain.xml", "/same.xml", "/moved.xml", "/broken.xml",
                                           "/recovered.xml"};
    EXPECT_EQ(tail, want);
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

TEST_F(UpdateWorkerTest, EmptyListStillPostsDoneAndStopPostsNothing) {
    RunPass(false);
    EXPECT_EQ(target.Messages()[2], (RecordingPostTarget::Message{MessageIds::kWorkerStart, 2}));

    // A server that never finishes its answer: the stop must end the transfer.
    server.On("/hang.xml", [&](const httplib::Request&, httplib::Response& res) {
        server.Wait(std::chrono::seconds(30));
        res.status = 200;
    });
    AddSite("hang", "/hang.xml");
    AddSite("after", "/after.xml");
    UpdateWorker::Pass pass;
    pass.siteList = &sites;
    pass.itemList = &items;
    ASSERT_TRUE(worker.Start(&target, pass));
    while (server.RequestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(target.Count(MessageIds::kUpdateDone), 1);
    EXPECT_EQ(Count("HEAD", "/after.xml"), 0);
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

}  // namespace
