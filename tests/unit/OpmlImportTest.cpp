/*
 * Checks OpmlImport against in-memory documents and fixture files. Each case starts from a
 * two-entry favourites list (a folder and one feed), imports, and compares only the entries added
 * after those two, through FeedsFrom, which also requires every added entry to be a feed. The
 * cases cover which attributes name a feed, flattening of nested outlines, duplicate addresses,
 * cleaning of names and addresses, the root element, fixture encodings, file type and size cap,
 * and DTD entities. Whenever an import fails, the list must stay exactly as it was.
 */
#include "feeds/formats/OpmlImport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "storage/SiteList.h"

namespace {

// What an imported entry is compared by: name, address, path (kind is checked
// separately for every entry).
struct Feed {
    std::string name;
    std::string address;
    std::string path;
    // Defaulted equality compares all three strings, and operator<< lets gtest print a mismatch
    // readably.
    friend bool operator==(const Feed&, const Feed&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Feed& f) {
        return out << "{" << f.name << " | " << f.address << " | " << f.path << "}";
    }
};

// Starts at index first, so passing the count from before an import yields only the added entries;
// a non-feed entry fails the test but is still collected.
std::vector<Feed> FeedsFrom(const SiteList& list, int first = 0) {
    std::vector<Feed> feeds;
    for (int i = first; i < list.GetCount(); ++i) {
        const RssSite site = list.GetAt(i);
        EXPECT_EQ(site.kind, RssSite::kFeedSite) << site.name;
        feeds.push_back({site.name, site.address, site.path});
    }
    return feeds;
}

// Wraps the given outlines in a minimal OPML 2.0 document with an empty head.
std::string Opml(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><head/><body>" + body + "</body></opml>";
}

// A favourites list with a folder and one feed, as a user would have.
SiteList Favourites() {
    SiteList list;
    RssSite folder;
    folder.kind = RssSite::kFolder;
    folder.name = "News";
    folder.path = "News\\";
    list.Add(folder);
    RssSite feed;
    feed.name = "Old";
    feed.address = "http://old.example.com/rss";
    feed.path = "News\\Old.rssitem";
    list.Add(feed);
    return list;
}

TEST(OpmlImport, OutlinesBecomeTopLevelFeeds) {
    struct Case {
        const char* label;
        std::string body;
        // The name is the first of title or text with a non-empty value, a feed needs a non-empty
        // xmlUrl, and attribute names match exactly in case and namespace. Addresses already seen
        // are skipped, while repeated names are kept with the same path.
        std::vector<Feed> want;
    } cases[] = {
        {"title before text",
         R"(<outline title="T" text="X" xmlUrl="http://a/"/>)",
         {{"T", "http://a/", "T.rssitem"}}},
        {"text before title",
         R"(<outline text="X" title="T" xmlUrl="http://a/"/>)",
         {{"X", "http://a/", "X.rssitem"}}},
        {"empty title, later text",
         R"(<outline title="" xmlUrl="http://a/" text="X"/>)",
         {{"X", "http://a/", "X.rssitem"}}},
        {"no usable name",
         R"(<outline title="" text="" xmlUrl="http://a/"/><outline xmlUrl="http://b/"/>)",
         {}},
        {"no or empty address",
         R"(<outline text="A"/><outline text="B" xmlUrl=""/><outline text="C" htmlUrl="http://c/"/>)",
         {}},
        {"names compare exactly",
         R"(<outline xmlns:x="urn:x" Title="A" TEXT="B" x:title="C" xmlUrl="http://a/">
              <outline text="D" xmlurl="http://d/" XMLURL="http://d/" x:xmlUrl="http://d/"/>
              <outline x:text="E" text="F" xmlUrl="http://f/"/></outline>)",
         {{"F", "http://f/", "F.rssitem"}}},
        {"nested outlines land at the top level, categories skipped",
         R"(<outline text="Cat"><outline text="A" xmlUrl="http://a/"/>
              <outline text="Sub"><outline text="B" xmlUrl="http://b/"/></outline></outline>
            <outline text="C" xmlUrl="http://c/"/>)",
         {{"A", "http://a/", "A.rssitem"},
          {"B", "http://b/", "B.rssitem"},
          {"C", "http://c/", "C.rssitem"}}},
        {"same address twice imports once, the first",
         R"(<outline text="A" xmlUrl="http://a/"/><outline text="A2" xmlUrl="http://a/"/>)",
         {{"A", "http://a/", "A.rssitem"}}},
        {"address already in the favourites",
         R"(<outline text="Again" xmlUrl="http://old.example.com/rss"/>)",
         {}},
        {"same name, different addresses: both kept, same path",
         R"(<outline text="A" xmlUrl="http://a/1"/><outline text="A" xmlUrl="http://a/2"/>)",
         {{"A", "http://a/1", "A.rssitem"}, {"A", "http://a/2", "A.rssitem"}}},
        {"an address gets http:// unless it has a web scheme",
         R"(<outline text="A" xmlUrl="a.example/rss"/><outline text="B" xmlUrl="HTTPS://b/"/>)",
         {{"A", "http://a.example/rss", "A.rssitem"}, {"B", "HTTPS://b/", "B.rssitem"}}},
        {"tab, line ends and quotes cannot break the registry line",
         R"(<outline text="a&#9;b&#10;c&#13;&quot;d&quot;" xmlUrl="http://a/?q=&quot;x&quot;&#9;"/>)",
         {{"a b c ＂d＂", "http://a/?q=%22x%22 ", "a b c ＂d＂.rssitem"}}},
        {"character references are read",
         R"(<outline text="R&amp;D &#x65E5;" xmlUrl="http://a/?x=1&amp;y=2"/>)",
         {{"R&D 日", "http://a/?x=1&y=2", "R&D 日.rssitem"}}},
        {"outlines outside the body count too",
         R"(</body><outline text="A" xmlUrl="http://a/"/><body>)",
         {{"A", "http://a/", "A.rssitem"}}},
    };
    OpmlImport import;
    for (const Case& c : cases) {
        SiteList list = Favourites();
        const int before = list.GetCount();
        // Fresh favourites for each case, so the duplicate check sees only Old's address.
        EXPECT_TRUE(import.ImportBytes(Opml(c.body), &list)) << c.label;
        EXPECT_EQ(FeedsFrom(list, before), c.want) << c.label;
        // Entries present before the import must come out unchanged, whatever was added.
        for (int i = 0; i < before; ++i)
            EXPECT_TRUE(list.GetAt(i) == Favourites().GetAt(i)) << c.label;
    }
}

TEST(OpmlImport, FailsWithTheListUnchangedUnlessTheDocumentIsOpml) {
    const std::string feed = R"(<outline text="A" xmlUrl="http://a/"/>)";
    struct Case {
        std::string document;
        bool ok;
        // added is how many entries the import adds to the two already there. Only a root named
        // exactly "opml" with no namespace is accepted, malformed XML is refused, and valid OPML
        // with no feed still succeeds.
        int added;
    } cases[] = {
        {"<opml><body>" + feed + "</body></opml>", true, 1},
        {"<OPML><body>" + feed + "</body></OPML>", false, 0},
        {"<Opml><body>" + feed + "</body></Opml>", false, 0},
        {"<o:opml xmlns:o='urn:o'><body>" + feed + "</body></o:opml>", false, 0},
        {"<rss><channel>" + feed + "</channel></rss>", false, 0},
        {"<opml><body>" + feed + "</body>", false, 0},  // not well-formed
        {"<opml><body><outline text='A' xmlUrl='http://a/'></body></opml>", false, 0},
        {"not xml at all", false, 0},
        {"", false, 0},
        // Valid OPML without any feed: nothing to add, and still a success.
        {Opml(""), true, 0},
        {Opml(R"(<outline text="Empty category"><outline text="Sub"/></outline>)"), true, 0},
        {"<opml/>", true, 0},
    };
    OpmlImport import;
    for (const Case& c : cases) {
        SiteList list = Favourites();
        EXPECT_EQ(import.ImportBytes(c.document, &list), c.ok) << c.document;
        EXPECT_EQ(list.GetCount(), 2 + c.added) << c.document;
        // A failed import must leave the entries equal to a fresh copy, so nothing may be added
        // before the document is refused.
        if (!c.ok) {
            EXPECT_TRUE(list.entries() == Favourites().entries()) << c.document;
        }
    }
    // A null target list is refused even when the document is valid.
    EXPECT_FALSE(import.ImportBytes(Opml(feed), nullptr));
}

TEST(OpmlImport, ReadsFilesOfOtherReadersAndTheirEncodings) {
    struct Case {
        const char* file;
        std::vector<Feed> want;
    } cases[] = {
        {"opml/reader-export.opml",
         {{"毎朝ニュース", "https://news.example.jp/rss/all.xml", "毎朝ニュース.rssitem"},
          {"Tech & Science", "http://tech.example.com/feed?fmt=rss&lang=ja",
           "Tech & Science.rssitem"},
          {"Hanako's diary", "http://hanako.example.net/index.rdf", "Hanako's diary.rssitem"},
          {"Weather", "https://weather.example.jp/feed.xml", "Weather.rssitem"}}},
        // Shift_JIS is read as CP932: the circled digit exists only there, and
        // the wave dash comes out as the full-width tilde.
        {"opml/shift_jis.opml",
         {{"天気①～予報", "http://tenki.example.jp/rss", "天気①～予報.rssitem"},
          {"日本語のフィード", "http://nihongo.example.jp/index.xml", "日本語のフィード.rssitem"}}},
    };
    OpmlImport import;
    for (const Case& c : cases) {
        SiteList list = Favourites();
        EXPECT_TRUE(import.Import(FixturePath(c.file), &list)) << c.file;
        // From index 2 on: the feeds added from the file, in document order.
        EXPECT_EQ(FeedsFrom(list, 2), c.want) << c.file;
        // A second import of the same file finds every feed already there.
        EXPECT_TRUE(import.Import(FixturePath(c.file), &list)) << c.file;
        EXPECT_EQ(FeedsFrom(list, 2), c.want) << c.file;
    }
}

TEST(OpmlImport, ReadsOnlyRegularFilesUpToTheCap) {
    TestFolder folder;
    const std::string feed = R"(<outline text="A" xmlUrl="http://a/"/>)";
    // A valid document of exactly `size` bytes, so only the cap can refuse it.
    // The filler is split by empty elements: libxml2 limits a single text node.
    const auto padded = [&feed](std::size_t size) {
        // Fills the gap to exactly size bytes, so size must be at least the bare document's
        // length.
        std::string filler(size - Opml(feed).size(), ' ');
        // Every 1 MiB (1u << 20), four spaces become "<p/>"; the length stays the same and no text
        // node grows past 1 MiB.
        for (std::size_t at = 0; at + 4 <= filler.size(); at += 1u << 20)
            filler.replace(at, 4, "<p/>");
        return Opml(feed + filler);
    };
    folder.Write("ok.opml", Opml(feed));
    folder.Write("upper-case-root.opml", "<OPML><body>" + feed + "</body></OPML>");
    // at-cap and over-cap differ by one byte: kMaxFileBytes bytes are accepted, and one more is
    // refused.
    folder.Write("at-cap.opml", padded(OpmlImport::kMaxFileBytes));
    folder.Write("over-cap.opml", padded(OpmlImport::kMaxFileBytes + 1));
    // A FIFO with no writer tests that only regular files are opened.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"ok.opml", true},
        {"upper-case-root.opml", false},
        {"at-cap.opml", true},
        {"over-cap.opml", false},
        {"missing.opml", false},
        // The folder itself.
        {"", false},
        // No writer: a blocking open would hang here.
        {"fifo", false},
    };
    OpmlImport import;
    for (const Case& c : cases) {
        SiteList list = Favourites();
        EXPECT_EQ(import.Import(folder / c.name, &list), c.ok) << c.name;
        // A successful import adds exactly the one feed A to the two entries.
        EXPECT_EQ(list.GetCount(), c.ok ? 3 : 2) << c.name;
    }
    EXPECT_FALSE(import.Import(folder / "ok.opml", nullptr));
}

TEST(OpmlImport, EntitiesNeverReachTheFavourites) {
    TestFolder folder;
    folder.Write("secret.txt", "TOPSECRET");
    // An external entity naming a local file whose text must never reach a feed.
    const std::string secret = "<!ENTITY x SYSTEM \"file://" + folder / "secret.txt" + "\">";
    // Ten levels, each referencing the level below ten times, so l9 would expand to 10^9 copies of
    // "lol", about 3 * 10^9 characters.
    std::string laughs = "<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    // Entity references are left out of attribute values. Refusing a
    // document is fine too; what it must never do is paste entity text in.
    struct Case {
        std::string document;
        std::vector<Feed> want;
    } cases[] = {
        {"<!DOCTYPE opml [" + secret + "]><opml><head><title>&x;</title></head><body>" +
             R"(<outline text="A" xmlUrl="http://a/"/></body></opml>)",
         {{"A", "http://a/", "A.rssitem"}}},
        {"<!DOCTYPE opml [" + secret + "]><opml><body>" +
             R"(<outline text="&x;" xmlUrl="http://a/"/><outline text="B&x;" xmlUrl="&x;"/>)" +
             "</body></opml>",
         {}},
        {"<!DOCTYPE opml SYSTEM \"file://" + folder / "secret.txt" + "\"><opml><body>" +
             R"(<outline text="&x;" xmlUrl="http://a/"/></body></opml>)",
         {}},
        {"<!DOCTYPE opml [" + laughs + "]><opml><body>" +
             R"(<outline text="L&l9;" xmlUrl="http://a/&l9;"/></body></opml>)",
         {{"L", "http://a/", "L.rssitem"}}},
        {R"(<!DOCTYPE opml [<!ENTITY i "inner">]><opml><body>)"
         R"(<outline text="I&i;" xmlUrl="http://i/&i;"/></body></opml>)",
         {{"I", "http://i/", "I.rssitem"}}},
    };
    OpmlImport import;
    for (const Case& c : cases) {
        SiteList list = Favourites();
        // Either outcome passes. On success the entity references are dropped from names and
        // addresses, so "L&l9;" gives "L". On refusal the list keeps its two entries.
        if (import.ImportBytes(c.document, &list)) {
            EXPECT_EQ(FeedsFrom(list, 2), c.want) << c.document;
        } else {
            EXPECT_EQ(list.GetCount(), 2) << c.document;
        }
    }
}

}  // namespace
