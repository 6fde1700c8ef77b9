/*
 * Checks the fixed pixel layout of the item list opened from a scroller, and the text line that
 * stores one item per row. FeedListGeometry places the list above or below the scroller, lays out
 * the title bar, close mark and row cells, and sizes fonts. FeedListRow turns an RssItem into a
 * line, which must match FormatItemLine, and reads it back into an item carrying only some of the
 * fields.
 */
#include "ticker/core/FeedListGeometry.h"

#include <gtest/gtest.h>

#include "storage/ItemKeys.h"
#include "ticker/core/FeedListRow.h"

namespace {

// The list is kHeight, 212, pixels tall and opens above when the scroller's top lies at least that
// far below its own screen's top. At 212 it spans 1 to 213, ending one pixel below the scroller's
// top. At 211 it opens below instead, starting one pixel above the scroller's bottom. The left
// edge is always one pixel in from the scroller's.
TEST(FeedListGeometry, OpensAboveUnlessTooCloseToTheScreenTop) {
    const PixelRect screen{0, 0, 1920, 1080};
    const PixelRect lowerScreen{0, 1080, 1920, 2160};  // a second monitor below
    struct Case {
        const char* name;
        PixelRect scroller;
        PixelRect screen;
        bool up;
        PixelRect want;
    } cases[] = {
        {"far from the top", {1590, 992, 1907, 1031}, screen, true, {1591, 781, 1907, 993}},
        {"exactly 212 below the top", {100, 212, 417, 251}, screen, true, {101, 1, 417, 213}},
        {"211 below the top", {100, 211, 417, 250}, screen, false, {101, 249, 417, 461}},
        {"at the top", {100, 3, 477, 42}, screen, false, {101, 41, 477, 253}},
        {"near the top of a lower screen",
         {100, 1100, 417, 1139},
         lowerScreen,
         false,
         {101, 1138, 417, 1350}},
        {"212 below a lower screen's top",
         {100, 1292, 417, 1331},
         lowerScreen,
         true,
         {101, 1081, 417, 1293}},
        {"above the screen's top", {100, -30, 417, 9}, screen, false, {101, 8, 417, 220}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeedListGeometry::OpensUpwards(c.scroller, c.screen), c.up) << c.name;
        const PixelRect got = FeedListGeometry::ListRect(c.scroller, c.screen);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_EQ(got.height(), FeedListGeometry::kHeight) << c.name;
    }
}

TEST(FeedListGeometry, FrameAndCloseMark) {
    // The title bar is 14 tall across the full width, and the close area is its rightmost 12
    // pixels. The box sits one pixel in at the sides and bottom, under the title bar. Each run of
    // the close mark moves one pixel further on in its first two values and is two pixels shorter.
    EXPECT_EQ(FeedListGeometry::TitleBar(316), (PixelRect{0, 0, 316, 14}));
    EXPECT_EQ(FeedListGeometry::CloseArea(316), (PixelRect{304, 0, 316, 14}));
    EXPECT_EQ(FeedListGeometry::BoxArea(316, 212), (PixelRect{1, 14, 315, 211}));
    const auto mark = FeedListGeometry::CloseMark(316);
    EXPECT_EQ(mark[0], (FeedListGeometry::Run{304, 6, 6}));
    EXPECT_EQ(mark[1], (FeedListGeometry::Run{305, 7, 4}));
    EXPECT_EQ(mark[2], (FeedListGeometry::Run{306, 8, 2}));
}

TEST(FeedListGeometry, RowCells) {
    // The second row of a list 300 wide.
    const auto layout = FeedListGeometry::LayOutRow({0, 33, 300, 66}, 8, 13);
    EXPECT_EQ(layout.separator, (FeedListGeometry::Run{3, 65, 289}));
    EXPECT_EQ(layout.dateLabel, (PixelRect{6, 39, 56, 54}));
    EXPECT_EQ(layout.date, (PixelRect{56, 39, 161, 54}));
    EXPECT_EQ(layout.siteLabel, (PixelRect{166, 39, 216, 54}));
    EXPECT_EQ(layout.site, (PixelRect{216, 39, 288, 54}));
    EXPECT_EQ(layout.title, (PixelRect{6, 53, 288, 66}));
    // Too narrow for a separator: none, never a negative run.
    EXPECT_EQ(FeedListGeometry::LayOutRow({0, 0, 10, 33}, 8, 13).separator.length, 0);
}

TEST(FeedListGeometry, FontPixelsAt96Dpi) {
    EXPECT_EQ(FeedListGeometry::FontPixels(87), 12);
    EXPECT_EQ(FeedListGeometry::FontPixels(80), 11);
    EXPECT_EQ(FeedListGeometry::FontPixels(90), 12);
}

// Fills every field, author and feedUrl included, so the test can show which ones a row line does
// not carry back.
RssItem Item(const char* title, const char* link, DateTime date) {
    RssItem item;
    item.siteName = "サイト";
    item.title = title;
    item.link = link;
    item.genre = "経済";
    item.description = "3";
    item.date = date;
    item.author = "not kept";
    item.feedUrl = "http://feed.example/rss";
    return item;
}

TEST(FeedListRow, ReadsBackWhatARowShowsAndOpens) {
    struct Case {
        const char* name;
        RssItem item;
        const char* title;
        const char* link;
        const char* dateColumn;
    } cases[] = {
        {"a plain item",
         Item("見出し", "http://a.example/1", DateTime::FromFields(2024, 5, 6, 7, 8, 9)), "見出し",
         "http://a.example/1", "2024/05/06 07:08"},
        {"a quote ends the title",
         Item("Say \"hi\" now", "http://a.example/2", DateTime::FromFields(2024, 5, 6, 7, 8)),
         "Say ", "http://a.example/2", "2024/05/06 07:08"},
        {"an empty link", Item("t", "", DateTime::FromFields(2024, 5, 6)), "t", "",
         "2024/05/06 00:00"},
        {"the last minute of 2000", Item("t", "l", DateTime::FromFields(2000, 12, 31, 23, 59)), "t",
         "l", ""},
        {"the first minute of 2001", Item("t", "l", DateTime::FromFields(2001, 1, 1)), "t", "l",
         "2001/01/01 00:00"},
        {"no date read yet", Item("t", "l", DateTime()), "t", "l", ""},
        {"an invalid date", Item("t", "l", DateTime::Invalid()), "t", "l", ""},
        {"a null date", Item("t", "l", DateTime::Null()), "t", "l", ""},
    };
    for (const Case& c : cases) {
        const std::string line = FeedListRow::LineFor(c.item);
        EXPECT_EQ(line, FormatItemLine(c.item)) << c.name;
        const RssItem got = FeedListRow::ItemFrom(line);
        EXPECT_EQ(got.title, c.title) << c.name;
        EXPECT_EQ(got.link, c.link) << c.name;
        EXPECT_EQ(got.siteName, "サイト") << c.name;
        EXPECT_EQ(got.genre, "経済") << c.name;
        EXPECT_EQ(got.description, "3") << c.name;
        EXPECT_TRUE(got.author.empty() && got.feedUrl.empty()) << c.name;
        EXPECT_EQ(FeedListRow::DateColumn(got.date), c.dateColumn) << c.name;
    }
}

TEST(FeedListRow, DatesKeepTheMinute) {
    // Seconds are dropped, not rounded: 07:08:59 reads back as 07:08:00.
    const RssItem got = FeedListRow::ItemFrom(
        FeedListRow::LineFor(Item("t", "l", DateTime::FromFields(2024, 5, 6, 7, 8, 59))));
    EXPECT_EQ(got.date, DateTime::FromFields(2024, 5, 6, 7, 8));
}

TEST(FeedListRow, TextThatIsNoRowGivesAnEmptyItem) {
    // Text without the tagged form, a value with no closing quote and an unreadable date all give
    // empty text fields and a date that is not valid.
    for (const char* line : {"", "garbage", "<title>=\"unterminated", "<date>=\"tomorrow\""}) {
        const RssItem got = FeedListRow::ItemFrom(line);
        EXPECT_TRUE(got.title.empty() && got.link.empty() && got.siteName.empty()) << line;
        EXPECT_FALSE(got.date.IsValid()) << line;
        EXPECT_EQ(FeedListRow::DateColumn(got.date), "") << line;
    }
}

}  // namespace
