/*
 * Tests HeadlineRotation, which steps through an ItemList one item per Next call and colours each
 * item from the favourite site whose address matches its feedUrl. Through TakeOver it decides
 * whether a list brings a newer newest item to announce, and it resets its cursor only then.
 */
#include "session/HeadlineRotation.h"

#include <gtest/gtest.h>

namespace {

// An item dated at noon on the given day of January 2006, so a larger day is newer.
RssItem Item(const std::string& title, int day, const std::string& feed) {
    RssItem item;
    item.title = title;
    item.date = DateTime::FromFields(2006, 1, day, 12, 0, 0);
    item.feedUrl = feed;
    return item;
}

TEST(HeadlineRotation, ColoursRotationAndWrap) {
    SiteList favourites("/nonexistent/");
    RssSite site;
    site.name = "A";
    site.address = "http://a.example/rss";
    site.path = "A.rssitem";
    site.textColor = 0x1E50BE;  // COLORREF: red 0xBE, green 0x50, blue 0x1E
    favourites.Add(site);

    ItemList list;
    list.AddUnlessPresent(Item("newest", 12, "http://a.example/rss"));
    list.AddUnlessPresent(Item("older", 11, "http://gone.example/rss"));

    HeadlineRotation rotation;
    const auto empty = rotation.Next(list, favourites);  // nothing taken over yet
    EXPECT_EQ(empty.item.title, "");
    EXPECT_EQ(empty.colour, 0x808080u);

    EXPECT_TRUE(rotation.TakeOver(list));
    const auto first = rotation.Next(list, favourites);
    EXPECT_EQ(first.item.title, "newest");
    // The stored COLORREF comes out with its bytes reversed: 0x1E50BE becomes 0xBE501E, with red
    // in the high byte.
    EXPECT_EQ(first.colour, 0xBE501Eu);
    const auto second = rotation.Next(list, favourites);
    EXPECT_EQ(second.item.title, "older");
    EXPECT_EQ(second.colour, 0x6868B7u);                              // an unknown site
    EXPECT_EQ(rotation.Next(list, favourites).item.title, "newest");  // wrapped
    // Shown counts every Next call, including the one made before TakeOver.
    EXPECT_EQ(rotation.Shown(), 4);
}

// TakeOver is true only when the list's first item is dated after the last announced date; a false
// answer leaves the cursor where Next put it.
TEST(HeadlineRotation, AnnouncesEachNewerNewestItemOnce) {
    ItemList list;
    list.AddUnlessPresent(Item("a", 10, ""));
    HeadlineRotation rotation;
    SiteList none("/nonexistent/");
    EXPECT_TRUE(rotation.TakeOver(list));
    rotation.Next(list, none);
    EXPECT_FALSE(rotation.TakeOver(list));  // the same newest item again
    EXPECT_EQ(rotation.Cursor(), 0);        // wrapped after the only item, not restarted

    list.AddUnlessPresent(Item("b", 9, ""));
    EXPECT_FALSE(rotation.TakeOver(list));  // older news does not sound
    rotation.Next(list, none);
    EXPECT_EQ(rotation.Cursor(), 1);

    list.AddUnlessPresent(Item("c", 11, ""));
    list.SortNewestFirst();
    EXPECT_TRUE(rotation.TakeOver(list));
    EXPECT_EQ(rotation.Cursor(), 0);
    EXPECT_EQ(rotation.LastNotifiedDate(), DateTime::FromFields(2006, 1, 11, 12, 0, 0));

    ItemList undated;
    RssItem item;
    item.title = "x";
    item.date = DateTime::Invalid();
    undated.AddUnlessPresent(item);
    // An undated newest item never counts as newer.
    EXPECT_FALSE(rotation.TakeOver(undated));
}

}  // namespace
