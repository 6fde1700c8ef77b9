/*
 * Tests the sponsor list. ParseSponsorList turns the lines of an HTML document into sites, and
 * SponsorListWorker fetches that document on a thread, fills a SiteList and posts a done message
 * when a pass ends. Worker tests make a loopback server act as the HTTP proxy and wait for each
 * pass with RunPass, which also joins the thread. The last tests cover the info filters, which
 * drop weather entries of other areas and fortune entries of hidden signs.
 */
#include "feeds/SponsorList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "RecordingPostTarget.h"
#include "feeds/ServiceHosts.h"
#include "feeds/SponsorListWorker.h"
#include "session/InfoFilters.h"

namespace {

// "name|path|address|colour" per site, so a whole list compares at once.
std::vector<std::string> Describe(const std::vector<RssSite>& sites) {
    std::vector<std::string> out;
    for (const RssSite& s : sites) {
        char colour[16];
        // The colour is written as at least six upper-case hex digits.
        std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(s.textColor));
        out.push_back(s.name + "|" + s.path + "|" + s.address + "|" + colour);
    }
    return out;
}

TEST(SponsorList, LineRules) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> want;
    } cases[] = {
        {"text after the <pre> tag carries no entry",
         {"<pre>Tag\thttp://tag.example/\t11", "News\thttp://n.example/"},
         {"News|News.rssitem|http://n.example/|808080"}},
        {"name, URL and colour",
         {"<pre>", "News\thttp://feed.example/rss\tFF0000", "</pre>"},
         {"News|News.rssitem|http://feed.example/rss|FF0000"}},
        {"lines before <pre> are ignored, a blank before the tag does not count",
         {"Early\thttp://early/", " <pre>", "<pre>", "Late\thttp://late/"},
         {"Late|Late.rssitem|http://late/|808080"}},
        {"no <pre> line at all", {"A\thttp://a/", "</pre>", "B\thttp://b/"}, {}},
        {"nothing after </pre> is read, not even another <pre>",
         {"<pre>", "A\thttp://a/", "</pre> trailing", "B\thttp://b/", "<pre>", "C\thttp://c/"},
         {"A|A.rssitem|http://a/|808080"}},
        {"</pre> only counts at the start of a line; a later <pre> is an entry",
         {"<pre>", "x</pre>\thttp://x/", "<pre>y\thttp://y/"},
         {"x</pre>|x</pre>.rssitem|http://x/|808080", "<pre>y|<pre>y.rssitem|http://y/|808080"}},
        {"empty lines and ; comments are skipped, an indented ; is not a comment",
         {"<pre>", "", ";A\thttp://a/", " ;B\thttp://b/"},
         {" ;B| ;B.rssitem|http://b/|808080"}},
        {"a tab between double quotes stays in the field with the quotes, which count as digits 0",
         {"<pre>", "\"Big\tNews\"\thttp://q.example/\t\"0\t1\""},
         {"\"Big\tNews\"|\"Big\tNews\".rssitem|http://q.example/|000010"}},
        {"an unclosed quote swallows the rest: one field, dropped",
         {"<pre>", "\"Open\thttp://o/\tFF"},
         {}},
        {"one field, an empty URL, an empty name: dropped",
         {"<pre>", "Solo", "Solo\t", "NoUrl\t\tFF0000", "\thttp://nameless/"},
         {}},
        {"fields after the third are ignored",
         {"<pre>", "A\thttp://a/\t0x00ff00\t123\tmore"},
         {"A|A.rssitem|http://a/|00FF00"}},
        {"an empty or missing colour keeps the default",
         {"<pre>", "A\thttp://a/\t", "B\thttp://b/"},
         {"A|A.rssitem|http://a/|808080", "B|B.rssitem|http://b/|808080"}},
        {"other characters count as 0 and shift; more than eight digits push out the first",
         {"<pre>", "A\thttp://a/\tzz12", "B\thttp://b/\t123456789"},
         {"A|A.rssitem|http://a/|000012", "B|B.rssitem|http://b/|23456789"}},
        {"addresses are kept as written, duplicates included, in document order",
         {"<pre>", "B\tb.example/rss", "A\tb.example/rss"},
         {"B|B.rssitem|b.example/rss|808080", "A|A.rssitem|b.example/rss|808080"}},
        {"CR LF lines: the carriage return never reaches a field",
         {"Early\thttp://early/\r", "<pre>\r", "\r", ";note\r", "News\thttp://feed/\tFF0000\r",
          "Plain\thttp://plain/\r", "</pre>\r", "After\thttp://after/\r"},
         {"News|News.rssitem|http://feed/|FF0000", "Plain|Plain.rssitem|http://plain/|808080"}},
    };
    // Reading starts after the first line that begins with <pre> and stops at a line beginning
    // with </pre>. An entry needs a name and a non-empty address; its path is the name plus
    // ".rssitem". The optional third field is read as hex digit by digit, with other characters
    // counting 0 and a default of 808080. In the quoted case that field is five characters long,
    // with the quotes and the tab counting 0, which gives 000010.
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseSponsorList(c.lines)), c.want) << c.name;
}

// The worker asks the real portal's address; the loopback server answers it
// as the proxy, so the portal itself is never reached.
class SponsorListWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every request goes to the loopback server acting as the proxy.
        proxy.SetHttpProxy(server.Url(""));
        worker.SetDoneMessage(MessageIds::kSponsorListDone);
        // Stale entries of an earlier cycle, which every pass must remove.
        RssSite stale;
        stale.name = "stale";
        stale.address = "http://stale.example/";
        sites.Add(stale);
    }

    // The proxy sees the absolute URL; the server routes by it without the query.
    void AnswerList(int status, std::string body) {
        const std::string url = SponsorListUrl();
        server.Answer(url.substr(0, url.find('?')), status, {}, std::move(body));
    }

    // Runs one pass to its end; true when the done message was posted.
    bool RunPass() {
        const int before = target.Count(MessageIds::kSponsorListDone);
        EXPECT_TRUE(worker.Start(&target, {&sites}));
        // Polls for up to 20 seconds, so a pass that never ends fails the test instead of hanging
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (worker.IsRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(worker.IsRunning()) << "the pass did not end";
        worker.Stop();  // joins the thread, so its messages are all in
        // The target keeps counts from earlier passes, so only a rise means this pass posted its
        // done message.
        return target.Count(MessageIds::kSponsorListDone) > before;
    }

    ScopedProxyEnvironment proxy;
    LoopbackServer server;
    RecordingPostTarget target;
    SiteList sites;
    SponsorListWorker worker;
};

TEST_F(SponsorListWorkerTest, FillsTheListFromTheMakersDocument) {
    AnswerList(
        200,
        "<html><body>\r\n<pre>\r\n; weather and fortune\r\nWeather\tw.example/rss\t0000ff\r\n"
        "Fortune\thttps://f.example/rss\r\nCopy\thttp://w.example/rss\r\n</pre>\r\n");
    ASSERT_TRUE(RunPass());
    // Copy is refused because its address equals Weather's once the scheme is added, and the stale
    // entry is gone, which leaves two.
    ASSERT_EQ(sites.GetCount(), 2);
    EXPECT_EQ(sites.GetAt(0).name, "Weather");
    EXPECT_EQ(sites.GetAt(0).path, "Weather.rssitem");
    // SiteList::Add's rules: a scheme put in front, one entry per address.
    EXPECT_EQ(sites.GetAt(0).address, "http://w.example/rss");
    EXPECT_EQ(sites.GetAt(0).textColor, 0x0000FFu);
    EXPECT_EQ(sites.GetAt(1).address, "https://f.example/rss");
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::None);

    const auto requests = server.Requests();
    // Exactly one request is sent, as an absolute URL to the proxy, with the maker host and the
    // worker's user agent.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, SponsorListUrl());
    EXPECT_EQ(requests[0].host, ServiceHosts::kMakerWeb);
    EXPECT_EQ(requests[0].agent, "vududeriva1.1");
    EXPECT_EQ(SponsorListUrl(),
              "http://www.partano.example/flinder/partano2005/findFile.cgi"
              "?target=flinder/partano2005/rdf");
}

TEST_F(SponsorListWorkerTest, AnotherStatusGivesAnEmptyListAndIsDone) {
    AnswerList(404, "<pre>\nNews\thttp://n.example/\n</pre>\n");
    EXPECT_TRUE(RunPass());
    // A 404 answer yields no entries even though its body has one, the stale entry is still
    // removed, and the pass counts as done without error.
    EXPECT_EQ(sites.GetCount(), 0);
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::None);
}

TEST_F(SponsorListWorkerTest, FailedTransferEndsWithoutDoneAndKeepsTheReason) {
    proxy.SetHttpProxy(RefusedUrl());
    // The refused proxy makes the transfer fail. No done message is posted, the state stays at
    // kStopRequested, the stale entry is still gone, and the reason is kept.
    EXPECT_FALSE(RunPass());
    EXPECT_EQ(worker.GetState(), WorkerThread::kStopRequested);
    EXPECT_EQ(sites.GetCount(), 0);
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::Network);
    EXPECT_FALSE(worker.LastError().text.empty());

    // The next attempt that reaches the portal is done and clears the reason.
    proxy.SetHttpProxy(server.Url(""));
    AnswerList(200, "<pre>\nNews\thttp://n.example/\n");
    EXPECT_TRUE(RunPass());
    EXPECT_EQ(sites.GetCount(), 1);
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::None);

    // A portal that never answers: a stop ends the pass at once, without done.
    const std::string url = SponsorListUrl();
    server.On(url.substr(0, url.find('?')), [&](const httplib::Request&, httplib::Response& res) {
        server.Wait(std::chrono::seconds(30));
        res.status = 200;
    });
    const std::size_t asked = server.RequestCount();
    ASSERT_TRUE(worker.Start(&target, {&sites}));
    // Waits until the handler has the request, so the stop arrives while the transfer is waiting.
    while (server.RequestCount() == asked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    worker.Stop();
    // The stop must cut the handler's 30-second wait short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // This is still the single done message of the earlier successful pass, so the stopped pass
    // posts none.
    EXPECT_EQ(target.Count(MessageIds::kSponsorListDone), 1);
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::Stopped);
}

TEST_F(SponsorListWorkerTest, HostileDocumentsEndPromptly) {
    std::string binary = "<pre>\n";
    // Every byte value XORed with each round number from 0 to 63, so NULs, control bytes and
    // invalid UTF-8 all appear.
    for (int round = 0; round < 64; ++round)
        for (int byte = 0; byte < 256; ++byte) binary += static_cast<char>(byte ^ round);
    std::string many = "<pre>\n";
    for (int i = 0; i < 100'000; ++i)
        many += "S" + std::to_string(i) + "\thttp://s" + std::to_string(i) + ".example/\tff\n";
    // 1 << 20 gives a name of 1,048,576 bytes.
    const std::string longName(1 << 20, 'n');
    const struct {
        const char* name;
        std::string body;
        int wantSites;  // -1: any number
    } cases[] = {
        {"binary bytes", binary, -1},
        {"100,000 lines", many, 100'000},
        {"a line of 1 MB", "<pre>\n" + longName + "\thttp://big.example/\n</pre>\n", 1},
    };
    for (const auto& c : cases) {
        AnswerList(200, c.body);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(RunPass()) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
        if (c.wantSites >= 0) {
            EXPECT_EQ(sites.GetCount(), c.wantSites) << c.name;
        }
        // Whatever the document holds, every kept entry has a name and an address with a scheme.
        for (const RssSite& site : sites.entries()) {
            ASSERT_FALSE(site.name.empty()) << c.name;
            ASSERT_TRUE(site.address.starts_with("http://") || site.address.starts_with("https://"))
                << c.name;
        }
    }
    // The last case leaves only the 1 MB entry, and its name must come through whole.
    EXPECT_EQ(sites.GetAt(0).name.size(), longName.size());

    // Past the text cap the transfer fails like any other.
    AnswerList(200, "<pre>\n" + std::string(5 << 20, 'x'));
    EXPECT_FALSE(RunPass());
    EXPECT_EQ(worker.LastError().kind, TransferError::Kind::TooLarge);
}

// Only the site name and the title matter to the filters.
RssItem Entry(const char* site, const char* title) {
    RssItem item;
    item.siteName = site;
    item.title = title;
    return item;
}

TEST(InfoFilters, WeatherAreaAndFortuneSigns) {
    // Sets the twelve sign bits, from bit 0 to bit 11.
    constexpr std::int32_t kAll = 0xFFF;
    const struct {
        const char* name;
        const char* area;
        std::int32_t mask;
        RssItem item;
        bool keep;
    } cases[] = {
        {"weather of the chosen area", "東京", kAll, Entry("zidevu", "東京 晴れ"), true},
        {"weather of another area", "東京", kAll, Entry("zidevu", "大阪 雨"), false},
        {"every area keeps every weather entry", "全地域", kAll, Entry("zidevu", "大阪 雨"), true},
        {"an area that is not weather is not filtered", "東京", 0, Entry("other", "大阪 雨"), true},
        {"a weather title is not a fortune", "東京", 0, Entry("zidevu", "東京 おひつじ座"), true},
        {"a sign that is shown", "東京", kAll, Entry("ruvireva", "今日のおひつじ座"), true},
        {"bit 0 clear removes the first sign", "東京", kAll & ~1, Entry("ruvireva", "おひつじ座"),
         false},
        {"bit 11 clear removes the last sign", "東京", kAll & ~(1 << 11),
         Entry("ruvireva", "うお座の運勢"), false},
        {"a clear bit of another sign keeps it", "東京", kAll & ~(1 << 11),
         Entry("ruvireva", "みずがめ座の運勢"), true},
        {"bits above the twelve signs do not matter", "東京", 0x7FFFFFFF,
         Entry("ruvireva", "いて座"), true},
        {"one clear sign among two names", "東京", kAll & ~(1 << 7),
         Entry("ruvireva", "さそり座とかに座"), false},
        {"a fortune without a sign name", "東京", 0, Entry("ruvireva", "今日の運勢"), true},
        {"a sign under another site name", "東京", 0, Entry("zidevu2", "おひつじ座"), true},
    };
    // A zidevu entry titled for another area is dropped unless the area is the every-area name. A
    // ruvireva entry is dropped when its title names any sign whose bit is clear. Site names must
    // match exactly, so zidevu2 is not filtered, and a sign in a zidevu title does not matter.
    for (const auto& c : cases) EXPECT_EQ(KeepsInfoEntry(c.item, c.area, c.mask), c.keep) << c.name;
}

TEST(InfoFilters, ApplyRemovesEachRefusedEntryOnce) {
    ItemList info;
    const RssItem entries[] = {
        Entry("zidevu", "大阪 雨"),  Entry("ruvireva", "おひつじ座とおうし座"),
        Entry("news", "大阪の話題"), Entry("zidevu", "東京 晴れ"),
        Entry("ruvireva", "かに座"), Entry("ruvireva", "おうし座"),
    };
    for (const RssItem& item : entries) info.AddUnlessPresent(item);
    // Signs 0 and 1 hidden: the entry naming both goes once, its neighbours stay.
    EXPECT_EQ(FilterInfoList(info, "東京", 0xFFF & ~3), 3);
    std::vector<std::string> titles;
    for (const RssItem& item : info.items()) titles.push_back(item.title);
    // Three entries are removed: the other area's weather, the entry naming both hidden signs and
    // the last ruvireva entry. The survivors keep their order, and the news entry stays although
    // its title names that other area.
    EXPECT_EQ(titles, (std::vector<std::string>{"大阪の話題", "東京 晴れ", "かに座"}));

    // The options page lists the signs in the order of their bits.
    EXPECT_EQ(kZodiacSignNames.front(), "おひつじ座");
    EXPECT_EQ(kZodiacSignNames[5], "おとめ座");
    EXPECT_EQ(kZodiacSignNames.back(), "うお座");
}

}  // namespace
