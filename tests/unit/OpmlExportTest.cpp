/*
 * Checks the OPML export of the favourites list. Small builders make folder, feed and keyword
 * entries with backslash tree paths, and Export renders a SiteList with a fixed creation time.
 * OutlinesOf parses the result back with XmlDocument, checks the OPML 2.0 frame, and flattens
 * every outline into a "Folder/Sub/text -> url" string that the tests compare. Beyond nesting, the
 * tests cover escaping, keyword search addresses, an empty list, a round trip through OpmlImport
 * and the RFC 822 date under several time zones. A file-size limit shows that a failed write
 * leaves the old file and no stray file behind.
 */
#include "feeds/formats/OpmlExport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScopedTimeZone.h"
#include "TestFolder.h"
#include "feeds/FeedDate.h"
#include "feeds/KeywordEncoding.h"
#include "feeds/XmlDocument.h"
#include "feeds/formats/OpmlImport.h"
#include "storage/SiteList.h"

namespace {

// Cuts the trailing backslash, then keeps only the text after the last remaining backslash as the
// name, so "News\\Sports\\" gives the name "Sports" while the whole path stays in path.
RssSite Folder(const std::string& path) {
    RssSite site;
    site.kind = RssSite::kFolder;
    site.name = path.substr(0, path.size() - 1);
    if (const std::size_t slash = site.name.rfind('\\'); slash != std::string::npos)
        site.name.erase(0, slash + 1);
    site.path = path;
    return site;
}

// The path is the folder path (empty for the top level, otherwise ending in a backslash) plus the
// name and ".rssitem"; folder "News\\" and name "Top" give "News\\Top.rssitem".
RssSite Feed(const std::string& name, const std::string& address, const std::string& folder) {
    RssSite site;
    site.name = name;
    site.address = address;
    site.path = folder + name + ".rssitem";
    return site;
}

RssSite Keyword(const std::string& keyword, int engine, int category, const std::string& folder) {
    RssSite site;
    // The category sits in the bits above the low byte, beside the kKeyword flag: category 3 gives
    // (3 << 8) | kKeyword. The test expects the exported xmlUrl to come from KeywordQueryUrl, not
    // from the address set here.
    site.kind = (category << 8) | RssSite::kKeyword;
    site.name = keyword;
    site.address = keyword + " category";
    site.path = folder + keyword + ".keyword";
    site.engine = engine;
    return site;
}

// Favourites in tree order, as the tree keeps them: folders before what they
// hold, one feed in a folder that has no entry of its own ("Tech\").
SiteList Favourites() {
    SiteList list;
    list.Add(Folder("News\\"));
    list.Add(Folder("News\\Sports\\"));
    list.Add(Feed("Football", "http://sports.example/football.rss", "News\\Sports\\"));
    list.Add(Feed("地元ニュース", "https://local.example/rss?area=13&lang=ja", "News\\"));
    list.Add(Feed("Gadgets", "http://gadgets.example/feed", "Tech\\"));
    list.Add(Folder("Empty\\"));
    list.Add(Feed("Top", "http://top.example/index.rdf", ""));
    return list;
}

// Returns the first element child with exactly that name, or a default XmlNode when there is none;
// callers test for that with IsNull.
XmlNode ChildElement(const XmlNode& parent, const std::string& name) {
    for (const XmlNode& child : parent.ChildNodes()) {
        if (child.IsElement() && child.Name() == name) return child;
    }
    return {};
}

// Returns the first matching attribute's value, or an empty string, so a missing attribute and an
// empty one look alike to the checks below.
std::string AttributeOf(const XmlNode& element, const std::string& name) {
    for (const XmlAttribute& a : element.Attributes()) {
        if (a.name == name) return a.value;
    }
    return {};
}

// Every outline below `parent` as "Folder/Sub/text", with " -> xmlUrl" for a
// feed, in document order.
void CollectOutlines(const XmlNode& parent, const std::string& prefix,
                     std::vector<std::string>& out) {
    for (const XmlNode& child : parent.ChildNodes()) {
        if (!child.IsElement()) continue;
        // Only outline elements may sit under the body or another outline; any other element fails
        // the test but is still collected.
        EXPECT_EQ(child.Name(), "outline");
        const std::string text = AttributeOf(child, "text");
        // title must repeat text exactly.
        EXPECT_EQ(AttributeOf(child, "title"), text) << text;
        const std::string url = AttributeOf(child, "xmlUrl");
        // type must be "rss" exactly when xmlUrl is present; a folder outline carries neither
        // attribute.
        EXPECT_EQ(AttributeOf(child, "type"), url.empty() ? "" : "rss") << text;
        out.push_back(prefix + text + (url.empty() ? "" : " -> " + url));
        // Recurses with the path so far plus a slash, giving pre-order output, parent before
        // children, as in "News/Sports/Football".
        CollectOutlines(child, prefix + text + "/", out);
    }
}

// The outlines of an exported document; fails the test when it is no OPML 2.0.
std::vector<std::string> OutlinesOf(const std::string& document) {
    // Called before each parse, so any test can use this helper without setting the library up
    // first.
    XmlDocument::InitializeLibrary();
    XmlDocument xml;
    std::vector<std::string> outlines;
    // EXPECT rather than ASSERT lets the remaining checks report as well; the IsNull guard below
    // keeps a missing body from being walked.
    EXPECT_TRUE(xml.Load(document)) << document;
    const XmlNode root = xml.DocumentElement();
    EXPECT_EQ(root.Name(), "opml");
    EXPECT_EQ(AttributeOf(root, "version"), "2.0");
    // head must hold a title element.
    EXPECT_FALSE(ChildElement(ChildElement(root, "head"), "title").IsNull());
    const XmlNode body = ChildElement(root, "body");
    EXPECT_FALSE(body.IsNull()) << document;
    if (!body.IsNull()) CollectOutlines(body, "", outlines);
    return outlines;
}

// A fixed creation time makes each export of the same list give the same document.
std::string Export(const SiteList& list) {
    return OpmlExport::Document(list, DateTime::FromFields(2024, 6, 1, 8, 0, 0));
}

TEST(OpmlExport, FoldersNestAsTheTreePathsSay) {
    const std::vector<std::string> want = {
        "News",
        "News/Sports",
        "News/Sports/Football -> http://sports.example/football.rss",
        "News/地元ニュース -> https://local.example/rss?area=13&lang=ja",
        "Tech",  // named only by the path of the feed inside
        "Tech/Gadgets -> http://gadgets.example/feed",
        "Empty",
        "Top -> http://top.example/index.rdf",
    };
    // Tech gets an outline although it has no entry of its own, and it follows the News subtree
    // because its feed comes after the News entries. Empty has no children and still appears.
    EXPECT_EQ(OutlinesOf(Export(Favourites())), want);

    // A feed listed before its folder still lands in it, empty path
    // components name no folder, and a folder is known by its whole path, not
    // by its name ("B\A\B\" is no "A\B\").
    SiteList list;
    // "A\\\\B\\" is A, an empty component, then B; Early must land under A/B even though A and
    // A\\B are added after it.
    list.Add(Feed("Early", "http://early.example/", "A\\\\B\\"));
    list.Add(Folder("A\\"));
    list.Add(Folder("A\\B\\"));
    list.Add(Feed("Late", "http://late.example/", "A\\"));
    // Deep's path alone must create B, B/A and B/A/B as three separate folders.
    list.Add(Feed("Deep", "http://deep.example/", "B\\A\\B\\"));
    EXPECT_EQ(OutlinesOf(Export(list)),
              (std::vector<std::string>{"A", "A/B", "A/B/Early -> http://early.example/",
                                        "A/Late -> http://late.example/", "B", "B/A", "B/A/B",
                                        "B/A/B/Deep -> http://deep.example/"}));
}

TEST(OpmlExport, ImportGivesTheSameFeedsBack) {
    TestFolder folder;
    const SiteList favourites = Favourites();
    // Writes a real file, so the import below reads through its file path.
    ASSERT_TRUE(OpmlExport::Export(folder / "favourites.opml", favourites));

    SiteList imported;
    ASSERT_TRUE(OpmlImport().Import(folder / "favourites.opml", &imported));
    // The import puts every feed at the top level (its rule), so the folders
    // cannot come back; names and addresses must.
    std::set<std::pair<std::string, std::string>> want;
    for (const RssSite& site : favourites.entries()) {
        // Only feeds are expected back; folder entries are left out of the set.
        if (site.IsFeedSite()) want.emplace(site.name, site.address);
    }
    std::set<std::pair<std::string, std::string>> got;
    for (const RssSite& site : imported.entries()) {
        EXPECT_TRUE(site.IsFeedSite()) << site.name;
        // An imported feed's path is its bare name plus ".rssitem", which places it at the top
        // level.
        EXPECT_EQ(site.path, site.name + ".rssitem");
        got.emplace(site.name, site.address);
    }
    // Checking the count as well as the sets catches duplicate entries that the set would fold
    // together.
    EXPECT_EQ(imported.GetCount(), static_cast<int>(want.size()));
    EXPECT_EQ(got, want);
}

TEST(OpmlExport, EscapesWhatXmlCannotHoldAsWritten) {
    struct Case {
        std::string name;
        std::string address;
        std::string wantName;
        std::string wantAddress;
    } cases[] = {
        {"Tom & Jerry <\"best\"> 'quoted'", "http://h.example/?a=1&b=<2>&c=\"3\"",
         "Tom & Jerry <\"best\"> 'quoted'", "http://h.example/?a=1&b=<2>&c=\"3\""},
        {"日本語のニュース＆天気", "http://日本.example/フィード", "日本語のニュース＆天気",
         "http://日本.example/フィード"},
        {"tab\there\r\nline\x01\x7F\xC2\x85 end", "http://h.example/\x1F", "tabhereline end",
         "http://h.example/"},
        {"non-character \xEF\xBF\xBF\xEF\xBF\xBE!", "http://h.example/nc", "non-character !",
         "http://h.example/nc"},
        {"broken \xFF\xFE UTF-8", "http://h.example/bad", "broken \uFFFD\uFFFD UTF-8",
         "http://h.example/bad"},
    };
    for (const Case& c : cases) {
        SiteList list;
        // The folder name itself holds XML special characters, so escaping is tested on a folder
        // outline as well as on a feed.
        list.Add(Feed(c.name, c.address, "F&<>\"\\"));
        const std::string document = Export(list);
        // The expected values show the rules: case three drops tab, line ends and the other listed
        // control bytes rather than escaping them, case four drops the non-characters, and case
        // five turns each invalid byte into U+FFFD.
        EXPECT_EQ(
            OutlinesOf(document),
            (std::vector<std::string>{"F&<>\"", "F&<>\"/" + c.wantName + " -> " + c.wantAddress}))
            << c.name;
        // Scans the raw document: no byte below 0x20 may appear except newline; bytes of 0x80 and
        // up are allowed, since UTF-8 text uses them.
        for (const char ch : document) {
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 || ch == '\n') << c.name << ": control byte " << int(byte);
        }
    }
}

TEST(OpmlExport, KeywordSubscriptionsPointAtTheirSearch) {
    SiteList list;
    list.Add(Folder("Searches\\"));
    // A non-ASCII keyword with a category above zero, inside a folder.
    list.Add(Keyword("天気 東京", 0, 3, "Searches\\"));     // a category of engine 0
    list.Add(Keyword("rain", 7, 0, ""));                    // the UTF-8 engine
    // kKeywordEngineCount is one past the last engine index, so this entry must be missing from
    // the output.
    list.Add(Keyword("lost", kKeywordEngineCount, 0, ""));  // no such engine: left out
    list.Add(Keyword("other", 0, 99, ""));                  // "その他"
    // Builds each expected xmlUrl with KeywordQueryUrl and fails the test if it gives no URL for a
    // case that should be exported.
    const auto url = [](const char* keyword, int engine, int category) {
        const std::optional<std::string> query = KeywordQueryUrl(keyword, engine, category);
        EXPECT_TRUE(query.has_value()) << keyword;
        return query.value_or("");
    };
    EXPECT_EQ(OutlinesOf(Export(list)), (std::vector<std::string>{
                                            "Searches",
                                            "Searches/天気 東京 -> " + url("天気 東京", 0, 3),
                                            "rain -> " + url("rain", 7, 0),
                                            "other -> " + url("other", 0, 99),
                                        }));
}

TEST(OpmlExport, EmptyFavouritesGiveAnEmptyBody) {
    const std::string document = Export(SiteList());
    EXPECT_TRUE(OutlinesOf(document).empty());
    // rfind from position 0 can only match at 0, so this checks that the document starts with the
    // XML declaration and a newline.
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);

    SiteList imported;
    // An empty body still counts as a successful import that adds nothing.
    EXPECT_TRUE(OpmlImport().ImportBytes(document, &imported));
    EXPECT_EQ(imported.GetCount(), 0);
}

TEST(OpmlExport, DateCreatedIsRfc822InTheLocalZone) {
    struct Case {
        const char* zone;
        DateTime created;
        const char* want;
    } cases[] = {
        {"JST-9", DateTime::FromFields(2024, 6, 1, 8, 0, 0), "Sat, 01 Jun 2024 08:00:00 +0900"},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime::FromFields(2024, 1, 15, 23, 5, 9),
         "Mon, 15 Jan 2024 23:05:09 -0500"},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime::FromFields(2024, 7, 4, 12, 0, 0),
         "Thu, 04 Jul 2024 12:00:00 -0400"},
        {"IST-5:30", DateTime::FromFields(1999, 12, 31, 0, 0, 0),
         "Fri, 31 Dec 1999 00:00:00 +0530"},
        {"UTC0", DateTime::FromFields(1900, 1, 1), "Mon, 01 Jan 1900 00:00:00 +0000"},
    };
    XmlDocument::InitializeLibrary();
    for (const Case& c : cases) {
        // The zone applies for this iteration only, and the offset follows its rules for each
        // date: the same EST5EDT zone gives -0500 on 15 January and -0400 on 4 July.
        ScopedTimeZone zone(c.zone);
        const std::string document = OpmlExport::Document(SiteList(), c.created);
        XmlDocument xml;
        ASSERT_TRUE(xml.Load(document));
        const XmlNode date =
            ChildElement(ChildElement(xml.DocumentElement(), "head"), "dateCreated");
        EXPECT_EQ(date.Text(), c.want) << c.zone;
        // The program's own reader takes it back to the same local time.
        EXPECT_EQ(ParseRfc822Date(date.Text()), c.created) << c.zone;
    }
}

// Lets no file of this process grow past `bytes` while it lives; writes past
// it fail with EFBIG instead of raising SIGXFSZ. Works for root as well.
class ScopedFileSizeLimit {
public:
    // Saves the old limit for the destructor and ignores SIGXFSZ before lowering the limit, so an
    // over-limit write returns an error instead of ending the process. Only the soft limit
    // rlim_cur changes, which any process may lower.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Puts the old limit back before the old handler, so no write in between can exceed the small
    // limit under the default action.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // False when setrlimit refused; the test then stops instead of writing with no limit.
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

TEST(OpmlExport, ReplacesTheFileOnlyWhenTheWholeDocumentWasWritten) {
    TestFolder folder;
    const std::string path = folder / "favourites.opml";
    const std::string old = "old export\n";
    folder.Write("favourites.opml", old);
    const SiteList favourites = Favourites();

    {
        // The old contents plus 16 bytes is far below the document's size, so the export must fail
        // part way through.
        ScopedFileSizeLimit limit(old.size() + 16);  // far less than the document
        ASSERT_TRUE(limit.active());
        // The closing brace below restores the limit and handler before any file is read.
        EXPECT_FALSE(OpmlExport::Export(path, favourites));
    }
    // The target must keep its old contents, neither truncated nor partly overwritten.
    EXPECT_EQ(folder.Read("favourites.opml"), old);
    std::vector<std::string> names;
    // Listing the folder shows that no temporary file was left beside the target.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"favourites.opml"});  // no half-written file left

    ASSERT_TRUE(OpmlExport::Export(path, favourites));
    const std::string written = folder.Read("favourites.opml");
    // The same 8 outlines as in the first test.
    EXPECT_EQ(OutlinesOf(written).size(), 8u);
    EXPECT_EQ(written.find('\r'), std::string::npos);  // LF line ends

    // A target in a folder that does not exist fails, and the export must not create that folder.
    EXPECT_FALSE(OpmlExport::Export(folder / "missing/favourites.opml", favourites));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
