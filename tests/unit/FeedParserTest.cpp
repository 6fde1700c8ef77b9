/*
 * Tests FeedParser's detection of feed formats and namespaces, its mapping of feed elements into
 * ItemList items and images, its conversion of Japanese encodings, fetching over a loopback HTTP
 * server, its handling of crafted documents, and the ImageCachePath rule that maps an image URL to
 * a file under the sponsor folder. The fixture pins the time zone to JST-9 and fixes the clock's
 * current time for each test. One parser serves every load in a test, so anything carried over
 * from an earlier load into a later one would show.
 */
#include "feeds/FeedParser.h"

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "ScopedTimeZone.h"
#include "TestFolder.h"
#include "feeds/ImageCachePath.h"
#include "storage/Clock.h"
#include "storage/ProgramFolders.h"

namespace {

class FeedParserTest : public ::testing::Test {
protected:
    // Each test gets the same fixed current time; TearDown restores the real clock so no later
    // test inherits the fake one.
    void SetUp() override { Clock::SetFakeNow(DateTime::FromFields(2026, 12, 1, 12, 0, 0)); }
    void TearDown() override { Clock::ResetNow(); }

    ScopedTimeZone zone_{"JST-9"};  // dates are read into Japan time

    // The site name "Example" is what MapsRss10Items expects in each item's siteName; the address
    // is either a fixture path or a loopback URL, and FetchFeed is given it twice, once as the
    // address and once inside the site.
    static RssSite Site(const std::string& address) {
        RssSite site;
        site.name = "Example";
        site.address = address;
        return site;
    }

    FeedParser parser;
};

// The file cases are decided by the root element and its namespace: an RDF root in another
// namespace is unknown, RSS 0.91 is reported as kRss20, and a missing file fails with kUnknown and
// an empty name.
TEST_F(FeedParserTest, RecognisesFormatsByTheirRoot) {
    struct Case {
        const char* file;
        bool recognised;
        int format;
        const char* name;
    } cases[] = {
        {"feeds/rss10.rdf", true, FeedParser::kRss10, "RSS 1.0"},
        {"feeds/rdf-other-namespace.rdf", false, FeedParser::kUnknown, ""},
        {"feeds/rss091.xml", true, FeedParser::kRss20, "RSS 2.0"},
        {"feeds/mapping.xml", true, FeedParser::kRss20, "RSS 2.0"},
        {"feeds/missing.xml", false, FeedParser::kUnknown, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parser.LoadAndDetect(FixturePath(c.file)), c.recognised) << c.file;
        EXPECT_EQ(parser.format(), c.format) << c.file;
        EXPECT_STREQ(parser.FormatName(), c.name) << c.file;
    }
    struct BytesCase {
        const char* document;
        int format;
    } documents[] = {
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"/>", FeedParser::kAtom10},
        {"<rdf:RDF xmlns:rdf=\"x\"/>", FeedParser::kUnknown},
        {"<RSS/>", FeedParser::kRss20},  // names compare in lower case
        {"<rdf:RDF xmlns:rdf='x' xmlns='http://purl.org/rss/0.9/'/>",
         FeedParser::kRss10},  // any version
    };
    for (const BytesCase& c : documents) {
        // LoadAndDetectBytes returns true exactly when a known format was found, so the expected
        // result is derived from the format column.
        EXPECT_EQ(parser.LoadAndDetectBytes(c.document), c.format != FeedParser::kUnknown)
            << c.document;
        EXPECT_EQ(parser.format(), c.format) << c.document;
    }
}

// Each load describes its own document: nothing is kept from the one before,
// and a document that fails to load leaves no flag set.
TEST_F(FeedParserTest, NamespaceFlagsDescribeTheLastDocument) {
    // The unclosed element makes the fourth document fail, so its sy declaration must not show;
    // the sixth repeats the first to prove the flags come back after a failure, and the empty
    // document clears them again.
    struct Case {
        const char* document;
        bool dublinCore, syndication, content;
    } cases[] = {
        {"<rss xmlns:dc='d' xmlns:sy='s' xmlns:content='c'/>", true, true, true},
        {"<rss/>", false, false, false},
        {"<rdf:RDF xmlns:rdf='x' xmlns='http://purl.org/rss/1.0/' xmlns:dc='d'/>", true, false,
         false},
        {"<feed xmlns:sy='s'><unclosed></feed>", false, false, false},
        {"<feed xmlns:content='c'/>", false, false, true},  // read whatever the format
        {"<rss xmlns:dc='d' xmlns:sy='s' xmlns:content='c'/>", true, true, true},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        parser.LoadAndDetectBytes(c.document);
        EXPECT_EQ(parser.hasDublinCore(), c.dublinCore) << c.document;
        EXPECT_EQ(parser.hasSyndication(), c.syndication) << c.document;
        EXPECT_EQ(parser.hasContent(), c.content) << c.document;
    }
}

// FetchFeed accepts a local path as the address; with withImages true the channel image is
// recorded too, its cache path built under the sponsor folder from the URL's host and path.
TEST_F(FeedParserTest, MapsRss10Items) {
    RssSite site = Site(FixturePath("feeds/rss10.rdf"));
    ItemList list;
    ASSERT_TRUE(parser.FetchFeed(site.address, site, list, /*withImages=*/true));
    ASSERT_EQ(list.GetCount(), 2);
    const RssItem first = list.GetAt(0);
    EXPECT_EQ(first.title, "駅前に新しい図書館");
    EXPECT_EQ(first.link, "http://example.jp/1");
    EXPECT_EQ(first.description, "<p>開館は<b>春</b></p>");
    EXPECT_EQ(first.date.Format(kSecondFormat), "2006/01/10 12:34:56");
    EXPECT_EQ(first.genre, "まち");
    EXPECT_EQ(first.author, "編集部");
    EXPECT_EQ(first.siteName, "Example");
    EXPECT_EQ(first.feedUrl, site.address);
    EXPECT_EQ(list.GetAt(1).date.Format(kSecondFormat), "2006/01/09 00:00:00");
    ASSERT_EQ(list.GetImageCount(), 1);
    EXPECT_EQ(list.GetImageAt(0).url, "http://example.jp/img/logo.gif");
    EXPECT_EQ(list.GetImageAt(0).link, "http://example.jp/");
    EXPECT_EQ(list.GetImageAt(0).localFile, GetSponsorFolder() + "example.jp/img/logo.gif");
    // A local document has no Last-Modified date.
    EXPECT_FALSE(site.lastModified.IsValid());

    // The same feed again adds nothing.
    ASSERT_TRUE(parser.FetchFeed(site.address, site, list, false));
    // Items already in the list are not added a second time, so the count stays at 2.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(FeedParserTest, ElementMappingRules) {
    RssSite site = Site(FixturePath("feeds/mapping.xml"));
    ItemList list;
    // Two blank images are held before the fetch; with withImages false the image count must still
    // be two afterwards.
    list.AddImage({});
    list.AddImage({});
    ASSERT_TRUE(parser.FetchFeed(site.address, site, list, false));
    ASSERT_EQ(list.GetCount(), 3);
    const RssItem dates = list.GetAt(0);
    EXPECT_EQ(dates.date.Format(kSecondFormat), "2006/02/01 08:00:00");  // the later element
    EXPECT_EQ(dates.genre, "second");
    EXPECT_EQ(dates.link, "");  // guid is not a link
    const RssItem blank = list.GetAt(1);
    EXPECT_EQ(blank.title, "");
    EXPECT_EQ(blank.description, "5");  // 3 plus the two images already held
    EXPECT_EQ(blank.link, "http://example.com/upper");
    EXPECT_EQ(blank.author, "nested@example.com");
    const RssItem unreadable = list.GetAt(2);
    EXPECT_FALSE(unreadable.date.IsValid());
    EXPECT_EQ(unreadable.description, "0");
    EXPECT_EQ(list.GetImageCount(), 2);  // images were not asked for
}

// Titles from both files must compare equal to UTF-8 literals, including characters such as ① and
// ～.
TEST_F(FeedParserTest, JapaneseEncodingsComeOutAsUtf8) {
    struct Case {
        const char* file;
        const char* title;
    } cases[] = {{"feeds/shift_jis.xml", "髙島屋①～のお知らせ"},
                 {"feeds/euc-jp.xml", "日本語のニュース①"}};
    for (const Case& c : cases) {
        RssSite site = Site(FixturePath(c.file));
        ItemList list;
        ASSERT_TRUE(parser.FetchFeed(site.address, site, list, false)) << c.file;
        EXPECT_EQ(list.GetAt(0).title, c.title) << c.file;
    }
}

// With no proxy in the environment, FetchFeed first sends a HEAD, whose Last-Modified is stored in
// the site, and then a GET with the application's agent. The header's 13:00 GMT is kept as 13:00
// despite the JST-9 zone.
TEST_F(FeedParserTest, FetchesOverHttpAndRecordsLastModified) {
    ScopedProxyEnvironment noProxy;
    LoopbackServer server;
    const std::string feed = ReadFixture("feeds/rss10.rdf");
    server.Answer("/feed.rdf", 200, {{"Last-Modified", "Tue, 10 Jan 2006 13:00:00 GMT"}}, feed);
    server.Answer("/gone.rdf", 404);
    server.Answer("/page.html", 200, {}, "<html><body>Not a feed</body></html>");

    RssSite site = Site(server.Url("/feed.rdf"));
    ItemList list;
    ASSERT_TRUE(parser.FetchFeed(site.address, site, list, false));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(site.lastModified.Format(kSecondFormat), "2006/01/10 13:00:00");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].agent, "RssScroda");

    // A 404 and an HTML page both fail without adding items or changing the site's date.
    for (const char* path : {"/gone.rdf", "/page.html"}) {
        RssSite other = Site(server.Url(path));
        const DateTime before = other.lastModified;
        EXPECT_FALSE(parser.FetchFeed(other.address, other, list, false)) << path;
        EXPECT_EQ(list.GetCount(), 2);
        EXPECT_EQ(other.lastModified, before) << path;  // the server sent no newer date
    }
}

// Three crafted documents: an external entity naming a file in a test folder, a run of entity
// declarations built in a loop, and 10000 nested unclosed elements. Whether or not each one loads,
// no title may contain the file's text.
TEST_F(FeedParserTest, HostileDocumentsAddNothing) {
    TestFolder folder;
    folder.Write("secret", "TOPSECRET");
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file://" +
                            folder / "secret" + "\">]><rss><item><title>&x;</title></item></rss>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    laughs += "]><rss><item><title>&k;</title></item></rss>";
    std::string deep = "<rss><item><title>";
    for (int i = 0; i < 10000; ++i) deep += "<x>";
    for (const std::string& doc : {xxe, laughs, deep}) {
        ItemList list;
        // MergeLoadedDocument works on what the preceding load left in the parser, so it runs only
        // after a successful load.
        if (parser.LoadAndDetectBytes(doc)) parser.MergeLoadedDocument(Site("x"), list, true);
        for (const RssItem& item : list.items())
            EXPECT_EQ(item.title.find("TOPSECRET"), std::string::npos);
    }
}

TEST(ImageCachePath, StaysInsideTheSponsorFolder) {
    const std::string base = "/cache/RssPartano/RSS_Sponsor/";
    struct Case {
        const char* url;
        std::string want;
    } cases[] = {
        {"http://example.jp/a/b.gif", base + "example.jp/a/b.gif"},
        {"https://example.jp/a.gif", base + "https:/example.jp/a.gif"},
        {"ftp.example.jp/x.png", base + "ftp.example.jp/x.png"},
        {"http://", ""},
        {"", ""},
        {"http://host/../../etc/passwd", ""},
        {"http://host/./a.gif", ""},
        {"http://host/%2e%2e/a.gif", base + "host/%2e%2e/a.gif"},
        {"http://host\\..\\..\\x", ""},
        {"http:///etc/passwd", base + "etc/passwd"},
        {"http://host/dir/", ""},
        {"http://host/a\nb.gif", ""},
        {"http://host//a.gif", base + "host/a.gif"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageCachePath(c.url, base), c.want) << c.url;
    // A 300-character file name is refused.
    EXPECT_EQ(ImageCachePath("http://h/" + std::string(300, 'a'), base), "");
}

}  // namespace
