/*
 * Tests the portal keyword search in two layers. The pure steps run on fixed text: encoding the
 * keyword, building the first page's address, sorting a page's lines, and pulling sites and page
 * links from them. Whole runs of PortalSearch::Run go to a loopback server that plays the portal
 * through http_proxy. The run tests check which addresses were asked for, in what order, and which
 * sites landed in the SiteList, including failed pages, a hanging page and the cap on followed
 * pages. Titles travel as EUC-JP built by Euc and must come back as UTF-8.
 */
#include "feeds/PortalSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "feeds/KeywordEncoding.h"
#include "feeds/ServiceHosts.h"
#include "storage/TextCodec.h"

namespace {

std::string Euc(const std::string& utf8) {
    // Builds EUC-JP bytes from UTF-8 by way of CP932, for the pages the fake portal serves and for
    // the titles AddSites must decode.
    return Cp932ToEucJp(TextCodec::Utf8ToCp932(utf8));
}

// "name|address" per site, so a whole list compares at once.
std::vector<std::string> Describe(const SiteList& list) {
    std::vector<std::string> out;
    for (const RssSite& s : list.entries()) out.push_back(s.name + "|" + s.address);
    return out;
}

const std::string kPortalPage = std::string("http://") + ServiceHosts::kFeedPortal + "/search.html";

TEST(PortalSearch, EncodesKeywordWordByWord) {
    const struct {
        const char* keyword;
        const char* want;
    } cases[] = {
        {"日本　語", "%C6%FC%CB%DC+%B8%EC"},  // the full-width space separates words
        {"a  b", "%61+%62"},                  // empty words are dropped
        {" a ", "%61"},
        {"ｱ", "%8E%B1"},
        {"\t", "%9"},  // only blanks separate
        {"😀 a", "%61"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortalSearch::EncodeKeyword(c.keyword), c.want) << c.keyword;
}

TEST(PortalSearch, FirstPageCarriesTheCategoryFromOneUp) {
    const struct {
        int category;
        const char* query;
    } cases[] = {
        {-1, "?ct=&kw=%61"}, {0, "?ct=&kw=%61"}, {1, "?ct=1&kw=%61"}, {99, "?ct=99&kw=%61"}};
    for (const auto& c : cases)
        EXPECT_EQ(PortalSearch::FirstPageUrl("%61", c.category), kPortalPage + c.query)
            << c.category;
}

TEST(PortalSearch, ScanSortsLinesUpToTheRdfLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string siteTags;
        std::string pageLinks;
    } cases[] = {
        {"alternate links and keyword lines, joined as read",
         {"<link rel=\"alternate\" title=\"A\">", "<p>other</p>", "<a href=\"?kw=%61&p=2\">",
          "<link rel=\"alternate\" title=\"B\">\r"},
         "<link rel=\"alternate\" title=\"A\"><link rel=\"alternate\" title=\"B\">\r",
         "<a href=\"?kw=%61&p=2\">"},
        {"a line may go to both",
         {"<link rel=\"alternate\" href=\"?kw=%61\">"},
         "<link rel=\"alternate\" href=\"?kw=%61\">",
         "<link rel=\"alternate\" href=\"?kw=%61\">"},
        {"the rdf line and everything after it are left out",
         {"<link rel=\"alternate\" title=\"A\">", "kw=%61 <rdf:RDF <link rel=\"alternate\">",
          "<link rel=\"alternate\" title=\"C\">"},
         "<link rel=\"alternate\" title=\"A\">",
         ""},
        {"other spellings are no alternate link; another keyword is no page link",
         {"<LINK REL=\"alternate\">", "<link rel='alternate'>", "kw=%62", "kw=%6"},
         "",
         ""},
    };
    for (const auto& c : cases) {
        const PortalSearch::PageText page = PortalSearch::ScanPage(c.lines, "%61");
        EXPECT_EQ(page.siteTags, c.siteTags) << c.name;
        EXPECT_EQ(page.pageLinks, c.pageLinks) << c.name;
    }
}

TEST(PortalSearch, SitesFromTheAlternateLinkTags) {
    const struct {
        const char* name;
        std::string tags;
        std::vector<std::string> want;
    } cases[] = {
        {"title and href of each tag, in order",
         "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"A\" href=\"http://a/rss\">"
         "<link rel=\"alternate\" href=\"https://b/\" title=\"B\">",
         {"A|http://a/rss", "B|https://b/"}},
        {"EUC-JP titles come out as UTF-8",
         "<link rel=\"alternate\" title=\"" + Euc("日本のニュース・ﾆｭｰｽ") +
             "\" href=\"http://n/\">",
         {"日本のニュース・ﾆｭｰｽ|http://n/"}},
        {"no title, an unclosed title: no site",
         "<link rel=\"alternate\" href=\"http://a/\"><link rel=\"alternate\" title=\"Open>",
         {}},
        {"a tag that never closes is left out",
         "<link rel=\"alternate\" title=\"A\" href=\"http://a/\"><link rel=\"alternate\" "
         "title=\"B\" href=\"http://b/\"",
         {"A|http://a/"}},
        {"without href the address is what SiteList makes of nothing, once",
         "<link rel=\"alternate\" title=\"A\"><link rel=\"alternate\" title=\"B\">",
         {"A|http://"}},
        {"an address without a scheme gets http://; a repeated address counts once",
         "<link rel=\"alternate\" title=\"A\" href=\"a.example/rss\">"
         "<link rel=\"alternate\" title=\"A2\" href=\"http://a.example/rss\">",
         {"A|http://a.example/rss"}},
        {"tab, CR and LF become blanks",
         "<link rel=\"alternate\" title=\"Big\tNews\r\nToday\" href=\"http://a/\r\nb\">",
         {"Big News  Today|http://a/  b"}},
        {"a \">\" inside a value cuts the tag there",
         "<link rel=\"alternate\" title=\"A>B\" href=\"http://a/\">",
         {}},
    };
    for (const auto& c : cases) {
        SiteList list;
        PortalSearch::AddSites(c.tags, list);
        EXPECT_EQ(Describe(list), c.want) << c.name;
    }
}

TEST(PortalSearch, PageLinksAfterEachKeywordMention) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    } cases[] = {
        {"the href after each mention, each once, in the order found",
         "<div title=\"kw=%61\"><a href=\"?ct=&kw=%61&p=2\">2</a><a href=\"?ct=&kw=%61&p=3\">3</a>"
         "<a href=\"?ct=&kw=%61&p=2\">next</a></div>",
         {kPortalPage + "?ct=&kw=%61&p=2", kPortalPage + "?ct=&kw=%61&p=3"}},
        {"a mention without an href after it gives nothing", "<a href=\"?p=9\">9</a> kw=%61", {}},
        {"several mentions before one href share it",
         "kw=%61 kw=%61 kw=%61 <a href=\"?p=2\">",
         {kPortalPage + "?p=2"}},
        {"values with blanks or control characters, empty or unclosed values are skipped",
         "kw=%61 href=\"?p=2 x\" kw=%61 href=\"?p=3\tx\" kw=%61 href=\"\" kw=%61 href=\"?p=4",
         {}},
        {"another keyword is no mention", "kw=%62 <a href=\"?p=2\">", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortalSearch::PageLinks(c.text, "%61"), c.want) << c.name;
}

// The portal played by a loopback server through http_proxy. Result pages
// are told apart by their "p=" parameter; each holds the sites and page
// links given to it, in EUC-JP.
class PortalSearchRun : public ::testing::Test {
protected:
    struct Page {
        std::vector<std::string> sites;  // titles, UTF-8; the address is made from the title
        std::vector<int> links;          // further page numbers linked from here
    };

    void SetUp() override {
        // Every request goes through the loopback server as the proxy. The connect, low-speed and
        // total limits are short, so a hanging page ends the run well inside the 5 seconds the
        // hang test allows.
        proxy_.SetHttpProxy(server_.Url(""));
        http_.connectTimeout = std::chrono::milliseconds(1000);
        http_.lowSpeedTime = std::chrono::seconds(1);
        http_.totalTimeout = std::chrono::milliseconds(1500);
    }

    // Page 1 is the first page itself.
    static std::string PageUrl(int number) {
        // Page 1 carries no p parameter. Other pages append &p=N to the same query FirstPageUrl
        // builds for category 0 and keyword "a".
        return kPortalPage + "?ct=&kw=%61" + (number > 1 ? "&p=" + std::to_string(number) : "");
    }

    static std::string Body(const Page& page) {
        // Each site's address combines its index and its percent-encoded title. The pager
        // paragraph's title holds kw=%61 as the keyword mention, and each link is written
        // relative, without the portal page prefix, on its own CRLF-ended line.
        std::string body = "<html><head>\r\n";
        for (std::size_t i = 0; i < page.sites.size(); ++i)
            body += "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"" +
                    Euc(page.sites[i]) + "\" href=\"http://feeds.example/" + std::to_string(i) +
                    "/" + PercentEncode(page.sites[i]) + "\">\r\n";
        body += "</head><body><p class=\"pager\" title=\"kw=%61\">\r\n";
        for (const int link : page.links)
            body += "<a href=\"" + PageUrl(link).substr(kPortalPage.size()) + "\">" +
                    std::to_string(link) + "</a>\r\n";
        body += "</p></body></html>\r\n";
        return body;
    }

    void Serve(std::map<int, Page> pages) {
        // The page is chosen by the number after &p=, or 1 without it; an unknown number gets 404
        // with no body. pages is captured by value, so the map must be complete when Serve is
        // called.
        server_.On(kPortalPage, [pages](const httplib::Request& req, httplib::Response& res) {
            const auto p = req.target.find("&p=");
            const int number = p == std::string::npos ? 1 : std::stoi(req.target.substr(p + 3));
            const auto page = pages.find(number);
            if (page == pages.end()) {
                res.status = 404;
                return;
            }
            res.status = 200;
            res.set_content(Body(page->second), "text/html; charset=EUC-JP");
        });
    }

    std::vector<std::string> Targets() const {
        std::vector<std::string> out;
        // The request paths with their queries, in the order the server received them.
        for (const auto& r : server_.Requests()) out.push_back(r.target);
        return out;
    }

    ScopedProxyEnvironment proxy_;
    LoopbackServer server_;
    HttpOptions http_;
    SiteList results_;
};

TEST_F(PortalSearchRun, FollowsTheFirstPagesLinksOnceEach) {
    // Page 1 links to 2, 3, 2 again and itself, and page 2 links to 4. Only the first page's links
    // are followed, each once, and page 1 is not fetched again, so page 4 is never asked for.
    Serve({{1, {{"一"}, {2, 3, 2, 1}}},
           {2, {{"二", "二b"}, {4}}},
           {3, {{"三"}, {}}},
           {4, {{"四"}, {}}}});
    PortalSearch(http_).Run("a", 0, results_);
    EXPECT_EQ(Targets(), (std::vector<std::string>{PageUrl(1), PageUrl(2), PageUrl(3)}));
    for (const auto& r : server_.Requests()) EXPECT_EQ(r.agent, "keywordsearch");
    std::vector<std::string> names;
    for (const RssSite& s : results_.entries()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"一", "二", "二b", "三"}));
    // The first site's address is its href exactly as written.
    EXPECT_EQ(results_.GetAt(0).address, "http://feeds.example/0/" + PercentEncode("一"));
}

TEST_F(PortalSearchRun, FailedPagesGiveNothing) {
    // The 404 for page 2 still counts as a request but adds no site; page 3's site makes the
    // second.
    Serve({{1, {{"一"}, {2, 3}}}, {3, {{"三"}, {}}}});  // page 2 answers 404
    PortalSearch(http_).Run("a", 0, results_);
    EXPECT_EQ(Targets().size(), 3u);
    EXPECT_EQ(Describe(results_).size(), 2u);

    SiteList none;
    // A first page answering 500 yields no sites, and its links are not followed although its body
    // holds one, so only one request is added.
    server_.Answer(kPortalPage, 500, {}, Body({{"x"}, {2}}));
    PortalSearch(http_).Run("a", 0, none);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(Targets().size(), 4u);

    // Nothing to search for: nothing asked.
    PortalSearch(http_).Run("😀", 0, none);
    EXPECT_EQ(Targets().size(), 4u);
}

TEST_F(PortalSearchRun, APageThatHangsEndsTheSearchAtItsTimeOut) {
    server_.On(kPortalPage, [this, first = Body({{"一"}, {2, 3}})](const httplib::Request& req,
                                                                   httplib::Response& res) {
        // Every follow-up page stalls for 20 s. The 1.5 s total limit ends page 2's request and
        // the run stops there, so page 3 is never asked for and only page 1's site is kept.
        if (req.target.find("&p=") != std::string::npos) server_.Wait(std::chrono::seconds(20));
        res.status = 200;
        res.set_content(first, "text/html");
    });
    const auto start = std::chrono::steady_clock::now();
    PortalSearch(http_).Run("a", 0, results_);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Targets(), (std::vector<std::string>{PageUrl(1), PageUrl(2)}));
    EXPECT_EQ(Describe(results_).size(), 1u);
}

TEST_F(PortalSearchRun, FollowsAtMostTheCapOfPages) {
    Page first{{"一"}, {}};
    for (int i = 2; i < 2 + static_cast<int>(PortalSearch::kMaxFollowedPages) + 10; ++i)
        first.links.push_back(i);
    // Serve knows only page 1, so every followed page answers 404 yet counts as a request. Exactly
    // kMaxFollowedPages of the links are asked for after the first page.
    Serve({{1, first}});
    PortalSearch(http_).Run("a", 0, results_);
    EXPECT_EQ(Targets().size(), 1 + PortalSearch::kMaxFollowedPages);
}

}  // namespace
