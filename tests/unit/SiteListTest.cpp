/*
 * Tests SiteList, the in-memory list of sites that is loaded from and saved to tab-separated
 * registry files, together with the field helpers it parses with. Most tests write text into a
 * temporary folder, load it, and then check the entries in list order along with the answers of
 * FindByPath and FindByAddress. After every add, SetAt, RemoveAt, sort or Assign, those lookups
 * must give the first matching position. Load, Add and Assign drop refused entries: nameless ones,
 * feed sites whose address a feed site already holds, and a name equal to a present path. SetAt
 * stores what it is given.
 */
#include "storage/SiteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TestFolder.h"
#include "storage/RegistryDate.h"
#include "storage/SiteFields.h"

namespace {

// The date that an out-of-range GetAt is expected to carry in lastModified; see AddAndAssignRules.
const DateTime kEpoch1970 = DateTime::FromFields(1970, 1, 1);

// Writes the text as a registry file in a fresh temporary folder and loads it. The expectation is
// non-fatal, so a failed load still returns a list, and the caller's own check then reports the
// mismatch.
SiteList LoadText(const std::string& text) {
    TestFolder folder;
    folder.Write("subscription.rsssite", text);
    SiteList list(folder.path());
    EXPECT_TRUE(list.Load("subscription.rsssite"));
    return list;
}

// Sets only these five fields; every other field keeps RssSite's defaults.
RssSite Site(std::int32_t kind, const std::string& name, const std::string& address,
             const std::string& path, std::int32_t order = 0) {
    RssSite site;
    site.kind = kind;
    site.name = name;
    site.address = address;
    site.path = path;
    site.order = order;
    return site;
}

// Names in list order, so one comparison checks both which entries survived and where sorting put
// them.
std::vector<std::string> Names(const SiteList& list) {
    std::vector<std::string> names;
    for (const RssSite& site : list.entries()) names.push_back(site.name);
    return names;
}

TEST(SiteList, LineReading) {
    using Check = std::function<bool(const SiteList&)>;
    // Turns a check on a single entry into a check on the list, which also demands that exactly
    // one entry survived.
    auto only = [](std::function<bool(const RssSite&)> holds) {
        return Check([holds](const SiteList& l) { return l.GetCount() == 1 && holds(l.GetAt(0)); });
    };
    struct Case {
        const char* name;
        std::string text;
        Check holds;
    } cases[] = {
        {"feed site gets http:// in front",
         "0\tFoo\texample.com/rss\tNews\\Foo.rssitem\t2024/01/02 03:04:05\t2024/01/02 03:04:05\t"
         "b76868\t-1\t0\t0\r\n",
         only([](auto& s) {
             return s.kind == 0 && s.name == "Foo" && s.address == "http://example.com/rss" &&
                    s.path == "News\\Foo.rssitem" &&
                    s.lastModified == DateTime::FromFields(2024, 1, 2, 3, 4, 5) &&
                    s.textColor == 0xB76868u && s.folderColor == -1 && s.order == 0;
         })},
        {"https:// is kept", "0\tS\thttps://example.com/a\tS.rssitem",
         only([](auto& s) { return s.address == "https://example.com/a"; })},
        {"an upper-case scheme is a scheme", "0\tS\tHTTP://example.com/a\tS.rssitem",
         only([](auto& s) { return s.address == "HTTP://example.com/a"; })},
        {"keyword address stays as it is", "25346\tcat\tcat other\tcat.keyword",
         only([](auto& s) { return s.kind == 25346 && s.address == "cat other"; })},
        {"empty path becomes a root folder", "0\tFoo\thttp://a/\t\t\t\t0\t0\t0\t0",
         only([](auto& s) { return s.path == "Foo\\"; })},
        {"upper-case colour", "0\tS\thttp://a/\tS.rssitem\t\t\tB76868\t0\t0\t0",
         only([](auto& s) { return s.textColor == 0xB76868u; })},
        {"non-digit counts as 0", "0\tS\thttp://a/\tS.rssitem\t\t\tb7x868\t0\t0\t0",
         only([](auto& s) { return s.textColor == 0xB70868u; })},
        {"three fields repeat the third", "0\tFoo\texample.com/x", only([](auto& s) {
             // SplitField finds no tab in "example.com/x", so it leaves that text as the rest.
             // Every later column therefore reads the same text: path takes it verbatim, both
             // dates fail to parse, and folderColor and engine read 0.
             return s.address == "http://example.com/x" && s.path == "example.com/x" &&
                    !s.lastModified.IsValid() && !s.spareDate.IsValid() && s.folderColor == 0 &&
                    s.engine == 0;
         })},
        {"empty lines and nameless lines are skipped", "\r\n\n0\t\thttp://a/\tx\r\n \r\n",
         [](auto& l) { return l.GetCount() == 1 && l.GetAt(0).name == " "; }},
        {"quotes keep a tab inside the field", "0\t\"a\tb\"\thttp://a/\tp",
         only([](auto& s) { return s.name == "\"a\tb\"" && s.address == "http://a/"; })},
        {"an unpaired quote swallows the rest", "0\tQ\"uote\tx\ty",
         only([](auto& s) { return s.name == "Q\"uote\tx\ty" && s.path == s.name; })},
        {"NUL bytes stay in the text", std::string("0\tN\0ul\thttp://a/\tp", 18),
         only([](auto& s) { return s.name == std::string("N\0ul", 4); })},
        {"numbers out of range saturate",
         "99999999999\tBig\tbig\tBig.rssitem\t\t\tfffffffff0\t-99999999999\t5\t0",
         only([](auto& s) {
             // Kind 99999999999 clamps to 2147483647, which is not 0, so "big" gets no scheme. Of
             // the ten hex digits only the last eight survive (0xFFFFFFF0), and -99999999999
             // clamps to the lowest int32.
             return s.kind == 2147483647 && s.address == "big" && s.textColor == 0xFFFFFFF0u &&
                    s.folderColor == -2147483647 - 1;
         })},
        {"invalid UTF-8 is read as CP932", "0\t\x93\x56\x8b\x43\thttp://a/\tp",
         only([](auto& s) { return s.name == "天気"; })},
        {"a name equal to a path present is refused",
         "1\tNews\t\tNews\t\t\t0\t0\t0\t0\n0\tNews\thttp://a/\tNews.rssitem",
         [](auto& l) { return l.GetCount() == 1 && l.GetAt(0).kind == 1; }},
    };
    // In the blank-line case, " " has no tab, so its single field fills every column and keeps the
    // entry named " ". The line with an empty name is dropped. In the last case, the feed site
    // named "News" is refused because the folder entry already has the path "News".
    for (const Case& c : cases) EXPECT_TRUE(c.holds(LoadText(c.text))) << c.name;
}

TEST(SiteList, OneEntryPerFeedAddress) {
    const SiteList list = LoadText(
        "0\tFirst\texample.com/rss\tFirst.rssitem\n"
        "0\tSecond\thttp://example.com/rss\tSecond.rssitem\n"
        "1\tFolder\thttp://example.com/rss\tFolder\\\n"
        "25346\tKeyword\thttp://example.com/rss\tKeyword.keyword\n"
        "0\tThird\thttps://example.com/rss\tThird.rssitem\n");
    // Second is dropped because First's address gained the same scheme on load. Folder and Keyword
    // share that address but are not kind 0, and Third differs by scheme, so Folder sits at 1 and
    // Keyword at 2.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"First", "Folder", "Keyword", "Third"}));
    EXPECT_EQ(list.FindByAddress("http://example.com/rss"), 0);
    EXPECT_TRUE(list.ContainsAddress("https://example.com/rss"));
    // Lookups compare the stored text as it is: no scheme is added to the query, so the bare form
    // is not found.
    EXPECT_FALSE(list.ContainsAddress("example.com/rss"));
    EXPECT_EQ(list.FindByPath("Keyword.keyword"), 2);
    // A refused line leaves no trace in the path index either.
    EXPECT_EQ(list.FindByPath("Second.rssitem"), -1);
}

TEST(SiteList, SortsByOrderAsUnsigned) {
    const SiteList list = LoadText(
        "0\tMinus\thttp://a/\tA\t\t\t0\t0\t-1\t0\n"
        "0\tFive\thttp://b/\tB\t\t\t0\t0\t5\t0\n"
        "0\tZero1\thttp://c/\tC\t\t\t0\t0\t0\t0\n"
        "0\tZero2\thttp://d/\tD\t\t\t0\t0\t0\t0\n"
        "0\tMax\thttp://e/\tE\t\t\t0\t0\t2147483647\t0\n");
    // The order column is compared as unsigned, so -1 becomes 0xFFFFFFFF and sorts after
    // 2147483647. Zero1 and Zero2, with equal orders, keep their file order.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Zero1", "Zero2", "Five", "Max", "Minus"}));
    // The indexes follow the sorted positions.
    EXPECT_EQ(list.FindByPath("A"), 4);
    EXPECT_EQ(list.FindByAddress("http://c/"), 0);
}

TEST(SiteList, LoadAddsToEntriesPresent) {
    TestFolder folder;
    folder.Write("regist.rsssite",
                 "0\tB\thttp://b/\tB.rssitem\t\t\t0\t0\t1\t0\n"
                 "0\tDup\thttp://a/\tDup.rssitem\t\t\t0\t0\t0\t0\n");
    SiteList list(folder.path());
    // Added before loading, with order 2.
    list.Add(Site(0, "A", "http://a/", "A.rssitem", 2));
    ASSERT_TRUE(list.Load("regist.rsssite"));
    // Load adds to the entries already present and sorts the merged list. Dup is refused because A
    // already holds its address, and B (order 1) comes before A (order 2).
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A"}));
}

TEST(SiteList, LoadAndSaveFailures) {
    TestFolder folder;
    SiteList list(folder.path());
    list.Add(Site(0, "A", "http://a/", "A.rssitem"));
    EXPECT_FALSE(list.Load("missing.rsssite"));
    EXPECT_FALSE(list.Load(""));
    // A failed load leaves the entries that were already there.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(list.Save(""));

    SiteList nowhere(folder.path() + "no/such/folder/");
    nowhere.Add(Site(0, "A", "http://a/", "A.rssitem"));
    // Save fails when the base folder does not exist.
    EXPECT_FALSE(nowhere.Save("subscription.rsssite"));
}

TEST(SiteList, RewritesFilesByteForByte) {
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"registry/round-trip.rsssite", "registry/round-trip.rsssite"},
        {"registry/edge-cases.rsssite", "registry/edge-cases.expected.rsssite"},
    };
    // The round-trip fixture must come back identical, while the edge-case fixture must come back
    // in the form its expected file gives.
    for (const Case& c : cases) {
        TestFolder folder;
        folder.Write("subscription.rsssite", ReadFixture(c.file));
        SiteList list(folder.path());
        ASSERT_TRUE(list.Load("subscription.rsssite")) << c.file;
        ASSERT_TRUE(list.Save("subscription.rsssite")) << c.file;
        EXPECT_EQ(folder.Read("subscription.rsssite"), ReadFixture(c.expected)) << c.file;
    }
}

TEST(SiteList, ReadsCp932FilesAndWritesUtf8) {
    TestFolder folder;
    folder.Write("regist.rsssite", ReadFixture("registry/cp932.rsssite"));
    SiteList list(folder.path());
    ASSERT_TRUE(list.Load("regist.rsssite"));
    // The file is in CP932, and the names come out as UTF-8.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ニュース", "天気【全国】", "猫"}));
    // The path index is built on the converted text.
    EXPECT_EQ(list.FindByPath("ニュース\\天気【全国】.rssitem"), 1);
    EXPECT_EQ(list.GetAt(1).address, "http://example.jp/天気.rdf");
    // A keyword address is kept without a scheme.
    EXPECT_EQ(list.GetAt(2).address, "猫 その他");
    ASSERT_TRUE(list.Save("regist.rsssite"));
    const std::string saved = folder.Read("regist.rsssite");
    // Save writes the converted UTF-8 text, not the original bytes.
    EXPECT_NE(saved.find("0\t天気【全国】\thttp://example.jp/天気.rdf\t"), std::string::npos);
}

TEST(SiteList, AddAndAssignRules) {
    SiteList list("");
    list.Add(Site(0, "", "http://a/", "x.rssitem"));  // no name
    list.Add(Site(0, "A", "a/", "A.rssitem"));
    list.Add(Site(0, "A again", "http://a/", "A again.rssitem"));  // same address
    list.Add(Site(1, "Folder", "", "Folder\\"));
    list.Add(Site(1, "Folder2", "", "Folder2\\"));  // folders share the empty address
    // Three of the five adds are refused: the nameless entry, the entry whose address became A's
    // once the scheme was added, and nothing else. The two folders share the empty address freely
    // because they are not kind 0.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Folder", "Folder2"}));
    // The first holder of the empty address is Folder, at 1.
    EXPECT_EQ(list.FindByAddress(""), 1);

    // Two sites with one address (possible through SetAt): a copy keeps one.
    list.Add(Site(0, "B", "http://b/", "B.rssitem"));
    RssSite changed = list.GetAt(3);
    changed.address = "http://a/";
    // SetAt does not apply the address rule, so B now duplicates A's address and the count stays
    // 4.
    list.SetAt(3, changed);
    EXPECT_EQ(list.GetCount(), 4);
    SiteList copy("");
    copy.Assign(list);
    // Assign re-adds each entry under the add rules, so the copy drops B.
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"A", "Folder", "Folder2"}));
    copy.Assign(copy);
    // Assigning a list to itself must not empty it.
    EXPECT_EQ(copy.GetCount(), 3);

    // Indexes past either end return a default entry. That entry's lastModified is the 1970 date
    // and its text colour is 0x808080.
    EXPECT_EQ(list.GetAt(4), RssSite());
    EXPECT_EQ(list.GetAt(-1).lastModified, kEpoch1970);
    EXPECT_EQ(list.GetAt(-1).textColor, 0x808080u);
}

TEST(SiteList, SetAtKeepsIndexesInStep) {
    SiteList list("");
    list.Add(Site(0, "A", "http://a/", "P.rssitem"));
    list.Add(Site(25346, "K", "http://a/", "P.rssitem"));
    list.Add(Site(0, "C", "http://c/", "C.rssitem"));

    RssSite moved = list.GetAt(0);
    moved.path = "Q.rssitem";
    moved.address = "http://q/";
    list.SetAt(0, moved);
    // Moving A off its old path and address must hand both index slots to K, the next holder.
    EXPECT_EQ(list.FindByPath("P.rssitem"), 1);  // the later entry with the old path
    EXPECT_EQ(list.FindByPath("Q.rssitem"), 0);
    EXPECT_EQ(list.FindByAddress("http://a/"), 1);
    list.Add(Site(0, "A2", "http://a/", "A2.rssitem"));  // no feed site holds it now
    EXPECT_EQ(list.GetCount(), 4);

    // The update worker writes a new date back: nothing else moves.
    RssSite dated = list.GetAt(2);
    dated.lastModified = DateTime::FromFields(2024, 6, 1, 10, 0);
    list.SetAt(2, dated);
    // An index past the end is ignored, so this call changes nothing.
    list.SetAt(9, dated);
    EXPECT_EQ(list.GetAt(2).lastModified, dated.lastModified);
    EXPECT_EQ(list.FindByPath("C.rssitem"), 2);

    // Removal shifts later positions down by one: K moves from 1 to 0 and C from 2 to 1.
    list.RemoveAt(0);
    EXPECT_EQ(list.FindByPath("P.rssitem"), 0);
    EXPECT_EQ(list.FindByPath("Q.rssitem"), -1);
    EXPECT_EQ(list.FindByAddress("http://c/"), 1);
}

// The indexes must answer like a walk from the start after any mix of changes.
TEST(SiteList, LookupsMatchAWalkAfterEveryOperation) {
    // The fixed seed makes a failing step number reproducible.
    std::mt19937 random(777);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Small pools (six names and paths, five addresses) make collisions frequent. Orders from -1
    // to 2 exercise the unsigned sort.
    auto randomSite = [&] {
        const std::int32_t kinds[] = {0, 1, 25346};
        return Site(kinds[pick(3)], "n" + std::to_string(pick(6)),
                    "http://h" + std::to_string(pick(5)), "p" + std::to_string(pick(6)),
                    pick(4) - 1);
    };
    SiteList list("");
    for (int step = 0; step < 3000; ++step) {
        switch (pick(6)) {
            case 0:
            case 1:
                list.Add(randomSite());
                break;
            case 2:
                // The index goes up to GetCount, one past the end, so out-of-range SetAt and
                // RemoveAt are covered too.
                list.SetAt(pick(list.GetCount() + 1), randomSite());
                break;
            case 3:
                list.RemoveAt(pick(list.GetCount() + 1));
                break;
            case 4:
                list.SortByOrder();
                break;
            default: {
                SiteList copy("");
                copy.Assign(list);
                // Replacing the list with its filtered copy checks that copy assignment leaves
                // working lookups.
                if (pick(2) == 0) list = copy;
            }
        }
        const std::string path = "p" + std::to_string(pick(6));
        const std::string address = "http://h" + std::to_string(pick(5));
        int firstPath = -1, firstAddress = -1;
        // Walking backwards leaves the lowest matching position, or -1 when nothing matches; this
        // is the answer the indexes must give.
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            if (list.GetAt(i).path == path) firstPath = i;
            if (list.GetAt(i).address == address) firstAddress = i;
        }
        ASSERT_EQ(list.FindByPath(path), firstPath) << "step " << step;
        ASSERT_EQ(list.FindByAddress(address), firstAddress) << "step " << step;
    }
}

TEST(SiteList, EntryEquality) {
    const RssSite base = Site(0, "A", "http://a/", "A.rssitem", 1);
    auto with = [&](std::function<void(RssSite&)> change) {
        RssSite s = base;
        change(s);
        return s;
    };
    // Order is left out of equality, while the name (case-sensitive) and textColor count.
    EXPECT_EQ(base, with([](RssSite& s) { s.order = 7; }));
    EXPECT_NE(base, with([](RssSite& s) { s.name = "a"; }));
    EXPECT_NE(base, with([](RssSite& s) { s.textColor = 0; }));
    const RssSite invalid = with([](RssSite& s) { s.lastModified = DateTime::Invalid(); });
    // An invalid date makes an entry unequal even to itself, while a null date compares equal.
    EXPECT_NE(invalid, invalid);
    const RssSite null = with([](RssSite& s) { s.spareDate = DateTime::Null(); });
    EXPECT_EQ(null, null);
}

TEST(SiteFields, SplitField) {
    struct Case {
        std::string line;
        std::string field, rest;
    } cases[] = {
        {"a\tb\tc", "a", "b\tc"},
        {"\tb", "", "b"},
        {"abc", "abc", "abc"},  // no separator: the line stays
        {"\"a\tb\"\tc", "\"a\tb\"", "c"},
        {"a\"b\tc", "a\"b\tc", "a\"b\tc"},
        {"", "", ""},
    };
    // SplitField returns the text before the first tab outside double quotes and advances the view
    // past that tab. With no such tab, which includes the case of an unpaired quote, the field is
    // the whole line and the view is left unchanged.
    for (const Case& c : cases) {
        std::string_view line = c.line;
        EXPECT_EQ(SplitField(line, '\t'), c.field) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(SiteFields, ParseHexColor) {
    struct Case {
        const char* text;
        std::uint32_t want;
    } cases[] = {
        {"B76868", 0xB76868},
        {"b76868", 0xB76868},
        {"b7x868", 0xB70868},
        {"", 0},
        {"0", 0},
        {"ffffffff", 0xFFFFFFFF},
        {"123456789", 0x23456789},
        {"-1", 0x01},
    };
    // Each character shifts the value four bits left and adds its hex digit, with a non-hex
    // character adding 0 and bits above 32 falling out. So "-1" gives 0x01, and "123456789" keeps
    // 0x23456789.
    for (const Case& c : cases) EXPECT_EQ(ParseHexColor(c.text), c.want) << c.text;
}

TEST(SiteFields, RegistryDates) {
    struct Case {
        const char* text;
        DateTime want;
    } cases[] = {
        {"2024/01/02 03:04:05", DateTime::FromFields(2024, 1, 2, 3, 4, 5)},
        {"2024/01/02 03:04", DateTime::FromFields(2024, 1, 2, 3, 4)},
        {"2024/01/02", DateTime::FromFields(2024, 1, 2)},
        {"2024-01-02 03:04:05", DateTime::FromFields(2024, 1, 2, 3, 4, 5)},
        {" 2024/1/2 3:4:5 ", DateTime::FromFields(2024, 1, 2, 3, 4, 5)},
        {"1899/12/29 18:00:00", DateTime::FromFields(1899, 12, 29, 18, 0)},
        {"Invalid DateTime", DateTime::Invalid()},
        {"", DateTime::Invalid()},
        {"2024/02/30", DateTime::Invalid()},
        {"2024/01/02 24:00", DateTime::Invalid()},
        {"2024/01-02", DateTime::Invalid()},
        {"2024/01/02 03:04:05x", DateTime::Invalid()},
        {"2024/01/02x", DateTime::Invalid()},
        {"20240/01/02", DateTime::Invalid()},
        {"2024/001/02", DateTime::Invalid()},
        {"99999999999999999999", DateTime::Invalid()},
    };
    // Accepted forms use / or - throughout, may omit the seconds or the whole time, and allow
    // surrounding spaces and one-digit parts. A date that cannot exist, hour 24, trailing text and
    // over-long parts are invalid.
    for (const Case& c : cases) {
        const DateTime got = ParseRegistryDate(c.text);
        // When an invalid date is wanted, only validity is compared.
        EXPECT_EQ(got.IsValid(), c.want.IsValid()) << c.text;
        if (c.want.IsValid()) {
            EXPECT_EQ(got, c.want) << c.text;
        }
    }
}

}  // namespace
