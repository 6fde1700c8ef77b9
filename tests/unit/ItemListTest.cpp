/*
 * Unit tests for ItemList. Items are unique by title plus date cut to the minute. The tests check
 * that the key index, the NextAfter rotation cursor, the per-pass marks and the remembered keys of
 * dropped items stay in step through SetAt, RemoveAt, sorting, Reindex and DropOldestUncarried.
 * The helpers build every item on one fixed day, so only the clock and the title vary.
 * Table-driven tests print the case name on failure. One test compares FindByTitleTime and
 * Contains with a plain walk over the items after each of 3000 random operations. RetiredKeys gets
 * its own test of two-generation forgetting.
 */
#include "storage/ItemList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/ItemKeys.h"
#include "storage/RetiredKeys.h"
#include "storage/TaggedValue.h"

namespace {

// The default date is noon on the same day At() uses, so items built without a date share one
// minute and differ only by title.
RssItem Item(const std::string& title, DateTime date = DateTime::FromFields(2024, 5, 1, 12, 0)) {
    RssItem item;
    item.title = title;
    item.date = date;
    return item;
}

// Seconds default to 0, so At(h, m) is the start of that minute.
DateTime At(int hour, int minute, int second = 0) {
    return DateTime::FromFields(2024, 5, 1, hour, minute, second);
}

// Titles in list order, so one comparison checks both content and order.
std::vector<std::string> Titles(const ItemList& list) {
    std::vector<std::string> titles;
    for (const RssItem& item : list.items()) titles.push_back(item.title);
    return titles;
}

TEST(ItemList, IdentityIsTitleAndDateToTheMinute) {
    // secondAdded is the expected result of adding the second item after the first. The last case
    // expects a title holding text shaped like the key's date part to stay distinct from a real
    // item whose date gives that text.
    struct Case {
        const char* name;
        RssItem first, second;
        bool secondAdded;
    } cases[] = {
        {"seconds differ within the minute", Item("A", At(12, 34, 10)), Item("A", At(12, 34, 50)),
         false},
        {"minutes differ", Item("A", At(12, 34)), Item("A", At(12, 35)), true},
        {"titles differ", Item("A", At(12, 34)), Item("B", At(12, 34)), true},
        {"titles compare case-sensitively", Item("News", At(12, 34)), Item("news", At(12, 34)),
         true},
        {"two invalid dates are the same", Item("A", DateTime::Invalid()),
         Item("A", DateTime::Invalid()), false},
        {"invalid and null dates differ", Item("A", DateTime::Invalid()),
         Item("A", DateTime::Null()), true},
        {"same day and time, other day", Item("A", At(12, 34)),
         Item("A", DateTime::FromFields(2024, 5, 2, 12, 34)), true},
        {"title that mimics the key", Item("A,Date=2024/05/01 12:34", DateTime::Null()),
         Item("A", At(12, 34)), true},
    };
    // Each case uses a fresh list. Contains must predict the second add, and the count shows
    // whether a duplicate got in. For example, 12:34:10 and 12:34:50 share a minute, so the add
    // returns false and the count stays 1.
    for (const Case& c : cases) {
        ItemList list;
        EXPECT_TRUE(list.AddUnlessPresent(c.first)) << c.name;
        EXPECT_EQ(list.Contains(c.second), !c.secondAdded) << c.name;
        EXPECT_EQ(list.AddUnlessPresent(c.second), c.secondAdded) << c.name;
        EXPECT_EQ(list.GetCount(), c.secondAdded ? 2 : 1) << c.name;
    }
}

TEST(ItemList, KeysFollowReplacementAndRemoval) {
    ItemList list;
    list.AddUnlessPresent(Item("A", At(1, 0)));
    list.AddUnlessPresent(Item("B", At(2, 0)));
    list.AddUnlessPresent(Item("C", At(3, 0)));

    // SetAt must drop A's key and index X's. The probe at 01:00:30 still matches because keys
    // ignore seconds.
    list.SetAt(0, Item("X", At(1, 0)));
    EXPECT_FALSE(list.Contains(Item("A", At(1, 0))));
    EXPECT_TRUE(list.Contains(Item("X", At(1, 0, 30))));

    // Two equal items through SetAt: removing one leaves the other found.
    list.SetAt(1, Item("C", At(3, 0)));
    // The list is now X, C, and index 1 still holds C, so removing the copy at 2 must not remove
    // C's key.
    list.RemoveAt(2);
    EXPECT_TRUE(list.Contains(Item("C", At(3, 0))));
    EXPECT_FALSE(list.AddUnlessPresent(Item("C", At(3, 0))));
    list.RemoveAt(1);
    EXPECT_FALSE(list.Contains(Item("C", At(3, 0))));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"X"}));

    list.AddImage({"u", "f", "l", "m"});
    // RemoveAll must clear the images and the key index as well as the items.
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.Contains(Item("X", At(1, 0))));
}

TEST(ItemList, OutOfRangeAccessIsHarmless) {
    ItemList list;
    list.AddUnlessPresent(Item("A"));
    list.AddImage({"u", "f", "l", "m"});
    // An out-of-range GetAt gives a default item: an empty title and a date that reports valid
    // with a day count of 0.
    EXPECT_TRUE(list.GetAt(-1).title.empty());
    EXPECT_TRUE(list.GetAt(1).title.empty());
    EXPECT_TRUE(list.GetAt(1).date.IsValid());
    EXPECT_EQ(list.GetAt(1).date.days(), 0.0);
    // Writes and removals outside 0..count-1 are ignored, for negative indices as well, so the
    // list still holds only A.
    list.SetAt(1, Item("B"));
    list.SetAt(-1, Item("B"));
    list.RemoveAt(5);
    list.RemoveAt(-1);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"A"}));

    EXPECT_TRUE(list.GetImageAt(1).url.empty());
    // Index 1 is past the single image, so this write is ignored, while index 0 is overwritten in
    // all four fields.
    list.SetImageAt(1, {"x", "", "", ""});
    list.SetImageAt(0, {"v", "g", "k", "Tue, 01 Jan 2030 00:00:00 GMT"});
    EXPECT_EQ(list.GetImageCount(), 1);
    EXPECT_EQ(list.GetImageAt(0).lastModified, "Tue, 01 Jan 2030 00:00:00 GMT");
}

TEST(ItemList, MergeRenumbersPositiveDescriptions) {
    struct Case {
        const char* description;
        const char* want;
    } cases[] = {
        {"3", "5"},     {"0", "0"},        {"-1", "-1"},
        {"abc", "abc"}, {" +7 days", "9"}, {"2147483647", "2147483649"},
    };
    // Two images are in the list, and each positive description is expected to grow by 2. Zero,
    // negatives and non-numbers pass unchanged. " +7 days" becomes 9, so a leading space, a plus
    // sign and trailing text are accepted. 2147483647 becomes 2147483649, so the sum does not wrap
    // at 32 bits.
    for (const Case& c : cases) {
        ItemList list;
        list.AddImage({});
        list.AddImage({});
        RssItem item = Item("T");
        item.description = c.description;
        EXPECT_TRUE(MergeFeedItem(list, item, "Site", "http://example.com/rss")) << c.description;
        const RssItem merged = list.GetAt(0);
        EXPECT_EQ(merged.description, c.want) << c.description;
        EXPECT_EQ(merged.siteName, "Site");
        EXPECT_EQ(merged.feedUrl, "http://example.com/rss");
    }
}

TEST(ItemList, MergeSkipsItemsPresentAndKeepsDocumentOrder) {
    ItemList list;
    RssItem old = Item("Same", At(9, 0, 5));
    old.description = "1";
    MergeFeedItem(list, old, "First", "http://a/");
    RssItem again = Item("Same", At(9, 0, 40));
    again.description = "1";
    // Same title and minute as the first merge, so the merge is refused and the stored item keeps
    // its first site, seconds and description.
    EXPECT_FALSE(MergeFeedItem(list, again, "Second", "http://b/"));
    EXPECT_TRUE(MergeFeedItem(list, Item("Next", At(8, 0)), "Second", "http://b/"));

    // Next is older but is still appended after Same, because merging does not sort.
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Same", "Next"}));
    EXPECT_EQ(list.GetAt(0).siteName, "First");
    EXPECT_EQ(list.GetAt(0).description, "1");
    EXPECT_EQ(list.GetAt(0).date, At(9, 0, 5));
}

TEST(ItemList, SortPutsNewestFirstAndUndatedLast) {
    ItemList list;
    list.AddUnlessPresent(Item("noon", At(12, 0)));
    list.AddUnlessPresent(Item("invalid 1", DateTime::Invalid()));
    list.AddUnlessPresent(Item("evening", At(18, 0)));
    list.AddUnlessPresent(Item("null", DateTime::Null()));
    list.AddUnlessPresent(Item("1899 early", DateTime::FromFields(1899, 12, 29, 6, 0)));
    list.AddUnlessPresent(Item("1899 late", DateTime::FromFields(1899, 12, 29, 18, 0)));
    list.AddUnlessPresent(Item("invalid 2", DateTime::Invalid()));
    list.AddUnlessPresent(Item("morning", At(6, 0)));
    // Dated items must come newest first, and the two 1899 items must still count as dated.
    // Invalid and null dates go last.
    list.SortNewestFirst();

    const std::vector<std::string> titles = Titles(list);
    ASSERT_EQ(titles.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 5),
              (std::vector<std::string>{"evening", "noon", "morning", "1899 late", "1899 early"}));
    // The undated tail has no fixed order, so it is sorted before the comparison.
    std::vector<std::string> undated(titles.begin() + 5, titles.end());
    std::sort(undated.begin(), undated.end());
    EXPECT_EQ(undated, (std::vector<std::string>{"invalid 1", "invalid 2", "null"}));
    // Sorting does not touch the keys.
    EXPECT_TRUE(list.Contains(Item("noon", At(12, 0))));
}

TEST(ItemList, SortOfUndatedItemsKeepsEveryItem) {
    ItemList list;
    for (int i = 0; i < 200; ++i)
        list.AddUnlessPresent(Item("t" + std::to_string(i), DateTime::Invalid()));
    // 200 items that all compare equal must come out of the sort with none lost and none doubled.
    // std::unique returning end() shows the sorted titles are all distinct.
    list.SortNewestFirst();
    std::vector<std::string> titles = Titles(list);
    std::sort(titles.begin(), titles.end());
    ASSERT_EQ(titles.size(), 200u);
    EXPECT_EQ(std::unique(titles.begin(), titles.end()), titles.end());
}

TEST(ItemList, FormatItemLineReadsBack) {
    RssItem item = Item("Say \"hi\" now", At(7, 5, 59));
    item.siteName = "サイト";
    item.genre = "news";
    item.link = "http://example.com/1";
    item.description = "body";
    const std::string line = FormatItemLine(item);
    // Values are quoted without escaping, and no comma comes before <description>, so reading back
    // stops at the first inner quote and the title comes back as "Say ".
    EXPECT_EQ(line,
              "<site>=\"サイト\",<date>=\"2024/05/01 07:05\",<genre>=\"news\","
              "<title>=\"Say \"hi\" now\",<link>=\"http://example.com/1\"<description>=\"body\"");
    EXPECT_EQ(ExtractTaggedValue("title", line), "Say ");
    EXPECT_EQ(ExtractTaggedValue("link", line), "http://example.com/1");
    EXPECT_EQ(ExtractTaggedValue("description", line), "body");
    // An invalid date is written as the text Invalid DateTime.
    EXPECT_EQ(ExtractTaggedValue("date", FormatItemLine(Item("x", DateTime::Invalid()))),
              "Invalid DateTime");
    // MakeItemKey keeps the minute, while MakeTitleTimeKey uses a tab and keeps the seconds, so
    // the two keys can disagree on whether two items are equal.
    EXPECT_EQ(MakeItemKey(item), "Title=Say \"hi\" now,Date=2024/05/01 07:05");
    EXPECT_EQ(MakeTitleTimeKey(item), "Say \"hi\" now\t2024/05/01 07:05:59");
}

TEST(ItemList, NextAfterRotatesAndResumesAfterRebuild) {
    ItemList list;
    // On an empty list NextAfter returns a default item.
    EXPECT_TRUE(list.NextAfter().title.empty());
    for (const char* t : {"A", "B", "C"}) list.AddUnlessPresent(Item(t));
    list.Reindex();

    std::string shown;
    // Four calls over three entries wrap once and leave the cursor at position 0, on A.
    for (int i = 0; i < 4; ++i) shown += list.NextAfter().title;
    EXPECT_EQ(shown, "ABCA");  // wraps after the last entry
    EXPECT_EQ(list.GetCurrentPosition(), 0);

    // The info list is rebuilt in another order: the rotation goes on after A.
    list.RemoveAll();
    for (const char* t : {"C", "A", "D", "B"}) list.AddUnlessPresent(Item(t));
    list.Reindex();
    // The cursor follows the item last shown, A, not its index. In the rebuilt order C, A, D, B it
    // goes on with D at position 2.
    EXPECT_EQ(list.NextAfter().title, "D");
    EXPECT_EQ(list.GetCurrentPosition(), 2);

    // The entry shown last has vanished: the rotation restarts at the top.
    list.RemoveAt(2);
    // D, the item shown last, was removed, so the next call starts over at the first entry, C.
    EXPECT_EQ(list.NextAfter().title, "C");
}

TEST(ItemList, ReindexShowsAuthorsAndCountsEntries) {
    ItemList list;
    RssItem withAuthor = Item("A");
    withAuthor.siteName = "Sponsor";
    withAuthor.author = "Writer";
    RssItem plain = Item("B");
    plain.siteName = "Sponsor";
    list.AddUnlessPresent(withAuthor);
    list.AddUnlessPresent(plain);
    list.Reindex();
    // Reindex puts the author into siteName when one is set. Without an author the site name
    // stays.
    EXPECT_EQ(list.GetAt(0).siteName, "Writer");
    EXPECT_EQ(list.GetAt(1).siteName, "Sponsor");
    EXPECT_EQ(list.GetIndexedCount(), 2);
    // Gives the index of the entry with this title-and-seconds key, or -1 when no entry has it.
    EXPECT_EQ(list.FindByTitleTime(MakeTitleTimeKey(plain)), 1);
    EXPECT_EQ(list.FindByTitleTime("missing\t2024/05/01 12:00:00"), -1);
}

// FindByTitleTime and Contains must answer like a walk over the items after any
// mix of operations, also where SetAt makes two items equal.
TEST(ItemList, LookupsMatchAWalkAfterEveryOperation) {
    // A fixed seed makes failures repeatable. pick(n) returns 0..n-1.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto randomItem = [&] {
        // Twelve titles, three hours, two minutes and seconds of 0 or 30 make collisions frequent.
        // Duplicates, shared minute keys and items that differ only in seconds all occur.
        return Item("t" + std::to_string(pick(12)), At(pick(3), pick(2), pick(2) * 30));
    };

    ItemList list;
    for (int step = 0; step < 3000; ++step) {
        // One past the count, so SetAt and RemoveAt sometimes get an out-of-range index.
        const int count = list.GetCount() + 1;
        switch (pick(8)) {
            case 0:
            case 1:
                list.AddUnlessPresent(randomItem());
                break;
            case 2:
                list.SetAt(pick(count), randomItem());
                break;
            case 3:
                list.RemoveAt(pick(count));
                break;
            case 4:
                list.SortNewestFirst();
                break;
            case 5:
                list.Reindex();
                break;
            case 6:
                list.NextAfter();
                break;
            default:
                // RemoveAll runs only rarely, so the list can grow between clears.
                if (pick(20) == 0) list.RemoveAll();
        }
        const RssItem probe = randomItem();
        const std::string key = MakeTitleTimeKey(probe);
        int first = -1;
        bool present = false;
        // Reference answers: the first index whose tab key matches, and whether any item shares
        // the probe's minute key.
        for (int i = 0; i < list.GetCount(); ++i) {
            if (first < 0 && MakeTitleTimeKey(list.GetAt(i)) == key) first = i;
            present = present || MakeItemKey(list.GetAt(i)) == MakeItemKey(probe);
        }
        ASSERT_EQ(list.FindByTitleTime(key), first) << "step " << step;
        ASSERT_EQ(list.Contains(probe), present) << "step " << step;
    }
}

TEST(ItemList, DropsOnlyTheOldestUncarriedAndKnowsThemAfterwards) {
    ItemList list;
    // BeginPass starts the first pass, and the callback later reports 1 for the items added here.
    list.BeginPass();
    for (int i = 1; i <= 6; ++i)
        list.AddUnlessPresent(Item("n" + std::to_string(i), At(12, 10 - i)));
    const auto carriedOnly = [](std::set<std::string> titles) {
        return [titles](const RssItem& item, std::uint32_t) { return titles.contains(item.title); };
    };

    // Not over the limit, or nothing uncarried: nothing goes.
    EXPECT_EQ(list.DropOldestUncarried(6, carriedOnly({})), 0u);
    // Every item is carried, so nothing is dropped even though the list is over the limit of 3.
    EXPECT_EQ(list.DropOldestUncarried(3, carriedOnly({"n1", "n2", "n3", "n4", "n5", "n6"})), 0u);
    EXPECT_EQ(list.GetCount(), 6);

    // From the oldest end, past the carried ones, until the limit is reached.
    EXPECT_EQ(list.DropOldestUncarried(3, carriedOnly({"n5"})), 3u);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"n1", "n2", "n5"}));
    // A dropped item that comes back is not new.
    EXPECT_TRUE(list.Contains(Item("n6", At(12, 4))));
    EXPECT_FALSE(list.AddUnlessPresent(Item("n4", At(12, 6))));
    EXPECT_TRUE(list.AddUnlessPresent(Item("n7", At(12, 3))));
    // The index follows the drops, and n5 now sits at position 2.
    EXPECT_EQ(list.FindByTitleTime(MakeTitleTimeKey(Item("n5", At(12, 5)))), 2);

    // Each item knows the last pass that saw it.
    list.BeginPass();
    // n1 is already present, yet the callback below reports pass 2 for it, so the re-add marks the
    // item with the current pass.
    list.AddUnlessPresent(Item("n1", At(12, 9)));
    std::vector<std::pair<std::string, std::uint32_t>> seen;
    // With a limit of 0 and a callback that always carries, the callback sees every item, from the
    // list's end backwards, and nothing is dropped.
    list.DropOldestUncarried(0, [&](const RssItem& item, std::uint32_t pass) {
        seen.emplace_back(item.title, pass);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint32_t>>{
                        {"n7", 1}, {"n5", 1}, {"n2", 1}, {"n1", 2}}));

    // Emptying the list forgets the dropped keys too.
    list.RemoveAll();
    EXPECT_FALSE(list.Contains(Item("n6", At(12, 4))));
}

TEST(RetiredKeys, RemembersTwoGenerationsOfKeys) {
    RetiredKeys keys;
    const auto batch = [](const std::string& prefix, std::size_t count) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
        return out;
    };
    keys.Add(batch("a", 10));
    keys.Add(batch("a", 10));  // repeats are kept once
    // The repeated batch of ten keys adds nothing new.
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_TRUE(keys.Contains("a9"));
    EXPECT_FALSE(keys.Contains("a10"));

    // A full generation becomes the older one and is still known ...
    keys.Add(batch("b", RetiredKeys::kGenerationSize));
    keys.Add(batch("c", 5));
    EXPECT_TRUE(keys.Contains("a0"));
    EXPECT_TRUE(keys.Contains("b0"));
    EXPECT_TRUE(keys.Contains("c4"));
    // ... until the next one fills up: then the oldest keys are forgotten.
    keys.Add(batch("d", RetiredKeys::kGenerationSize));
    EXPECT_FALSE(keys.Contains("a0"));
    EXPECT_TRUE(keys.Contains("c4"));
    EXPECT_TRUE(keys.Contains("d0"));
    // At most two full generations plus the partial batch of five remain.
    EXPECT_LE(keys.size(), 2 * RetiredKeys::kGenerationSize + 5);
}

}  // namespace
