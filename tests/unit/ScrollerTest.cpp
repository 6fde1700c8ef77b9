// The scroller's logic without a window: the slide and fade state machines
// driven by a hand-moved tick count, the layout with its end ellipsis, the
// mouse, and the frame drawn from kept coverage masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ticker/core/EllipsisText.h"
#include "ticker/core/HoldClock.h"
#include "ticker/core/ScrollerFonts.h"
#include "ticker/core/ScrollerModel.h"
#include "ticker/core/ScrollerPainter.h"

namespace {

using Frame = ScrollerModel::Frame;

class FakeTicks : public TickSource {
public:
    std::uint32_t now = 1000;
    std::uint32_t Milliseconds() override { return now; }
};

std::size_t CountCharacters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Every character is 6 pixels wide.
class FakeMeasurer : public TextMeasurer {
public:
    int TextWidth(std::string_view text) override {
        return static_cast<int>(CountCharacters(text)) * 6;
    }
    int LineHeight() override { return 12; }
};

// A deterministic pattern instead of glyphs: 6 x 13 pixels per character at
// 1x, with blocks partly black so that supersampling gives grey levels.
class PatternRasterizer : public LineRasterizer {
public:
    int renders = 0;
    ScratchRaster Render(std::string_view line, int factor) override {
        ++renders;
        ScratchRaster r;
        if (line.empty()) return r;
        r.width = static_cast<int>(CountCharacters(line)) * 6 * factor;
        r.height = 13 * factor + factor / 2;  // not a multiple of the factor
        r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0xFFFFFF);
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const unsigned char c =
                    static_cast<unsigned char>(line[(x / (6 * factor)) % line.size()]);
                if ((x * 7 + y * 3 + c) % 11 < 4)
                    r.pixels[static_cast<std::size_t>(y) * r.width + x] = 0;
            }
        }
        return r;
    }
};

RssItem Item(const std::string& title, const std::string& feedUrl = "http://a.example/rss",
             const std::string& site = "Site") {
    RssItem item;
    item.title = title;
    item.feedUrl = feedUrl;
    item.siteName = site;
    return item;
}

struct Scroller {
    FakeTicks ticks;
    FakeMeasurer lower, upper, site;
    ScrollerModel model{ticks};

    explicit Scroller(int style, int step = 10, int width = ScrollerGeometry::kNormalWidth) {
        model.SetMeasurers(&lower, &upper, &site);
        model.SetClientSize(width, ScrollerGeometry::kHeight);
        model.SetSpeed(30);
        model.SetStep(step);
        model.SetEffectStyle(style);
    }
    // One frame, `ms` after the previous one.
    Frame Tick(std::uint32_t ms = 33) {
        ticks.now += ms;
        return model.Tick();
    }
};

TEST(ScrollerSlide, MovesStopsExactlyAtTheLeftEdgeAndHoldsSixSecondsOfTicks) {
    Scroller s(0);
    s.model.SetFeedItem(Item("headline"), 0x123456);
    s.model.SetInfoItem(Item("weather"), 0x654321);
    const int right = 317 - 23;
    EXPECT_EQ(s.model.FeedLine().x, right);
    EXPECT_EQ(s.model.FeedLine().opacity, 100);
    EXPECT_EQ(s.Tick(), Frame::kDraw);
    EXPECT_EQ(s.model.FeedLine().x, right - 10);
    // The upper line (from 77) arrives two frames before the lower (from 61):
    // (294 - 61) / 10 = 23.3, so the 24th frame would pass the edge and
    // stops on it instead.
    for (int i = 2; i < 24; ++i) s.Tick();
    EXPECT_EQ(s.model.InfoLine().x, 77);
    EXPECT_TRUE(s.model.InfoLine().clock.Running());
    EXPECT_EQ(s.model.FeedLine().x, right - 230);
    EXPECT_FALSE(s.model.FeedLine().clock.Running());
    s.Tick();
    EXPECT_EQ(s.model.FeedLine().x, 61);
    EXPECT_EQ(s.model.DrawX(s.model.FeedLine(), true), 61);

    // The frame that reached the edge only started the clock: six seconds
    // from there, however few frames come.
    EXPECT_EQ(s.Tick(3000), Frame::kDraw);  // info 3066 ms, feed 3000 ms
    EXPECT_EQ(s.Tick(2934), Frame::kNextInfo);
    EXPECT_EQ(s.model.InfoLine().x, right);
    EXPECT_EQ(s.Tick(65), Frame::kDraw);
    EXPECT_EQ(s.model.FeedLine().x, 61);
    EXPECT_EQ(s.Tick(1), Frame::kNextHeadline);
    EXPECT_EQ(s.model.FeedLine().x, right);
    EXPECT_FALSE(s.model.FeedLine().clock.Running());
    // Nobody gave a new headline: the same one slides in again.
    EXPECT_EQ(s.Tick(), Frame::kDraw);
    EXPECT_EQ(s.model.FeedLine().x, right - 10);
    EXPECT_EQ(s.model.FeedLine().text, "headline");
}

TEST(ScrollerSlide, ANewItemRestartsOnlyItsLineAndSpeedZeroStandsStill) {
    Scroller s(0, 500);  // a step larger than the way: at the edge at once
    s.model.SetFeedItem(Item("news"), 0);
    s.Tick();
    s.Tick(3000);
    s.model.SetInfoItem(Item("weather"), 0);
    EXPECT_EQ(s.model.InfoLine().x, 294);
    EXPECT_FALSE(s.model.InfoLine().clock.Running());
    s.Tick();
    EXPECT_EQ(s.model.InfoLine().x, 77);
    EXPECT_EQ(s.Tick(2967), Frame::kNextHeadline);
    EXPECT_EQ(s.Tick(3033), Frame::kNextInfo);
    EXPECT_EQ(s.model.InfoLine().x, 294);

    s.model.SetSpeed(0);
    s.Tick();
    EXPECT_EQ(s.model.InfoLine().x, 294);
}

TEST(ScrollerSlide, BothFinishingInOneFrameAskOnlyForTheHeadline) {
    Scroller s(0, 1000);
    s.model.SetFeedItem(Item("news"), 0);
    s.model.SetInfoItem(Item("weather"), 0);
    s.Tick();
    EXPECT_EQ(s.Tick(6000), Frame::kNextHeadline);
    // The info line lost its turn and runs its entry once more.
    EXPECT_EQ(s.model.InfoLine().x, 294);
    EXPECT_EQ(s.Tick(), Frame::kDraw);
    EXPECT_EQ(s.Tick(5999), Frame::kDraw);
    EXPECT_EQ(s.Tick(1), Frame::kNextHeadline);
}

TEST(ScrollerFade, TwentyFramesInHoldTwentyOutWaitASecond) {
    Scroller s(1, 5);
    s.model.SetFeedItem(Item("news"), 0);
    EXPECT_EQ(s.model.FeedLine().opacity, 0);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kFadingIn);
    for (int i = 1; i <= 19; ++i) s.Tick();
    EXPECT_EQ(s.model.FeedLine().opacity, 95);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kFadingIn);
    s.Tick();
    EXPECT_EQ(s.model.FeedLine().opacity, 100);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kHolding);

    s.Tick();  // starts the hold clock
    s.Tick(5999);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kHolding);
    s.Tick(1);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kFadingOut);
    EXPECT_EQ(s.model.FeedLine().opacity, 100);  // nothing else in that frame

    for (int i = 1; i <= 19; ++i) s.Tick();
    EXPECT_EQ(s.model.FeedLine().opacity, 5);
    EXPECT_EQ(s.Tick(), Frame::kDraw);  // reaches 0 and starts the wait
    EXPECT_EQ(s.model.FeedLine().opacity, 0);
    EXPECT_EQ(s.Tick(999), Frame::kDraw);
    EXPECT_EQ(s.Tick(1), Frame::kNextHeadline);
    // The text is drawn at the line's left edge whatever its scroll position.
    EXPECT_EQ(s.model.DrawX(s.model.FeedLine(), true), 61);
}

TEST(ScrollerFade, BothFinishingInOneFrameAskForTheInfoOnTheNextFrame) {
    Scroller s(1, 100);
    s.model.SetFeedItem(Item("news"), 0);
    s.model.SetInfoItem(Item("weather"), 0);
    s.Tick();      // faded in
    s.Tick();      // hold starts
    s.Tick(6000);  // fading out
    s.Tick();      // at 0, the wait starts
    EXPECT_EQ(s.Tick(1000), Frame::kNextHeadline);
    EXPECT_EQ(s.Tick(0), Frame::kNextInfo);
    EXPECT_EQ(s.Tick(0), Frame::kDraw);
}

TEST(ScrollerEffect, NoStyleShowsBothLinesStillAndAChangedStyleRestartsThem) {
    Scroller s(-1);
    s.model.SetFeedItem(Item("news"), 0);
    s.model.SetInfoItem(Item("weather"), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Tick(6000), Frame::kDraw);
    EXPECT_EQ(s.model.FeedLine().opacity, 100);
    EXPECT_EQ(s.model.FeedLine().x, 294);

    s.model.SetEffectStyle(1);
    EXPECT_EQ(s.model.FeedLine().opacity, 0);
    EXPECT_EQ(s.model.InfoLine().phase, ScrollLine::kFadingIn);
    s.model.SetEffectStyle(0);
    EXPECT_EQ(s.model.InfoLine().opacity, 100);
    EXPECT_EQ(s.model.InfoLine().x, 294);
}

TEST(HoldClock, FirstReadingStartsAndTheTickCountMayWrap) {
    FakeTicks ticks;
    HoldClock clock;
    ticks.now = 0xFFFFF000u;
    EXPECT_EQ(clock.Run(ticks), 0u);
    ticks.now = 0x800;
    EXPECT_EQ(clock.Run(ticks), 0x1800u);
    clock.Reset();
    EXPECT_EQ(clock.Run(ticks), 0u);
}

TEST(EllipsisText, CutsAtWholeCharactersWithThreeDots) {
    struct Case {
        const char* text;
        int width;
        const char* want;
    } cases[] = {
        {"abc", 18, "abc"},
        {"", 0, ""},
        {"abcdef", 36, "abcdef"},
        {"abcdef", 35, "ab..."},
        {"abcdef", 30, "ab..."},
        {"abcdef", 29, "a..."},
        {"abcdef", 10, "..."},
        {"abcdef", -5, "..."},
        {"日本語ニュース", 36, "日本語..."},
        {"日本語ニュース", 41, "日本語..."},
    };
    FakeMeasurer measurer;
    for (const Case& c : cases) {
        EXPECT_EQ(EllipsisText::Fit(c.text, c.width, measurer), c.want)
            << c.text << " in " << c.width;
    }
}

TEST(EllipsisText, LongTextsAreTruncatedToWholeCharactersFirst) {
    const std::string text = std::string(2046, 'a') + "日本";
    EXPECT_EQ(EllipsisText::TruncateBytes(text, EllipsisText::kMaxBytes).size(), 2046u);
    EXPECT_EQ(EllipsisText::TruncateBytes("abc", 2), "ab");
    FakeMeasurer measurer;
    EXPECT_EQ(EllipsisText::Fit(text, 1 << 20, measurer), std::string(2046, 'a'));
}

TEST(ScrollerLayout, LinesAreCutToTheirRectangleAndTheSiteNameColumn) {
    const std::string title(100, 'x');
    struct Case {
        int width;
        bool siteNames;
        bool swapped;
        std::size_t feedChars;  // before the "..."
    } cases[] = {
        {317, false, false, 35},  // 294 - 61 = 233 px
        {317, true, false, 35},   // normal mode has no site-name column
        {377, false, false, 45},  // 354 - 61 = 293 px
        {377, true, false, 35},   // 294 - 61 = 233 px beside the site names
        {377, true, true, 43},    // upper line: 354 - 77 = 277 px, no site names
    };
    for (const Case& c : cases) {
        Scroller s(0, 10, c.width);
        s.model.SetSiteNameDisplay(c.siteNames);
        s.model.SetFeedItem(Item(title, "u", "A long site name"), 0);
        if (c.swapped) s.model.ButtonUp(25, 10);
        EXPECT_EQ(s.model.FeedLine().text, std::string(c.feedChars, 'x') + "...") << c.width;
        EXPECT_EQ(s.model.FeedLine().textWidth, 600);
        EXPECT_EQ(s.model.FeedLine().siteName, "A long...");
        EXPECT_EQ(s.model.ShowsSiteName(), c.width == 377 && c.siteNames && !c.swapped);
    }
}

TEST(ScrollerMouse, ButtonsSwapListsAndOptions) {
    struct Case {
        int x, y;
        bool feedBelowBefore;
        int openListBefore;
        bool swapped;
        bool options;
        int showList;
        int openListAfter;
    } cases[] = {
        {23, 6, true, 0, true, false, 0, 0},
        {34, 19, true, 1, true, false, 0, 2},  // the open mark follows its line
        {30, 10, false, 2, true, false, 0, 1},
        {35, 10, true, 1, false, false, 0, 1},  // right edge is outside
        {7, 5, true, 0, false, true, 0, 0},
        {16, 18, true, 2, false, true, 0, 2},
        {317 - 19, 7, true, 0, false, false, 2, 1},    // upper: the info list
        {316, 16, true, 1, false, false, 2, 0},        // a second click clears the mark
        {317 - 19, 10, false, 2, false, false, 1, 1},  // swapped: the upper line is the feed
        {317 - 20, 22, true, 0, false, false, 1, 2},   // lower: the feed list
        {316, 32, false, 2, false, false, 2, 0},
        {150, 30, true, 1, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        Scroller s(0);
        if (!c.feedBelowBefore) s.model.ButtonUp(25, 10);
        s.model.SetOpenList(c.openListBefore);
        const ScrollerModel::Click click = s.model.ButtonUp(c.x, c.y);
        EXPECT_EQ(click.swapped, c.swapped) << c.x << "," << c.y;
        EXPECT_EQ(click.options, c.options) << c.x << "," << c.y;
        EXPECT_EQ(click.showList, c.showList) << c.x << "," << c.y;
        EXPECT_EQ(s.model.OpenList(), c.openListAfter) << c.x << "," << c.y;
        EXPECT_EQ(s.model.FeedBelow(), c.feedBelowBefore != c.swapped);
    }
}

TEST(ScrollerMouse, SwapKeepsTheLinesWhereTheyAre) {
    Scroller s(0);
    s.model.SetFeedItem(Item("news"), 0);
    s.Tick();
    s.model.ButtonUp(25, 10);
    EXPECT_EQ(s.model.FeedLine().x, 284);
    EXPECT_EQ(s.model.LineRect(true).left, 77);
}

TEST(ScrollerMouse, DoubleClickPicksTheLineUnderItUnlessItHasNoFeed) {
    Scroller s(0);
    s.model.SetFeedItem(Item("news", "http://feed/"), 0);
    s.model.SetInfoItem(Item("weather", "http://info/"), 0);
    struct Case {
        int x, y;
        const char* want;  // title, or null for nothing
    } cases[] = {
        {77, 7, "weather"}, {293, 26, "weather"}, {100, 25, "weather"},  // upper first
        {61, 27, "news"},   {293, 38, "news"},    {294, 30, nullptr},
        {60, 30, nullptr},  {76, 10, nullptr},    {150, 39, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<RssItem> item = s.model.DoubleClick(c.x, c.y);
        ASSERT_EQ(item.has_value(), c.want != nullptr) << c.x << "," << c.y;
        if (c.want) {
            EXPECT_EQ(item->title, c.want) << c.x << "," << c.y;
        }
    }
    s.model.SetFeedText("");  // an empty line (no feed) sends nothing
    EXPECT_FALSE(s.model.DoubleClick(100, 35));
}

TEST(ScrollerFonts, LineFontsDrawAtWholePoints) {
    EXPECT_EQ(ScrollerFonts::DrawnTenths(95), 90);
    EXPECT_EQ(ScrollerFonts::DrawnTenths(85), 80);
    EXPECT_EQ(ScrollerFonts::DrawnTenths(90), 90);
    EXPECT_EQ(ScrollerFonts::DrawnTenths(0), 0);
}

struct PainterRig {
    FakeTicks ticks;
    FakeMeasurer measurer;
    PatternRasterizer lower, upper, site;
    ScrollerModel model{ticks};
    ScrollerPainter painter;
    PixelSurface surface{ScrollerGeometry::kWideWidth, ScrollerGeometry::kHeight};

    explicit PainterRig(int width) {
        model.SetMeasurers(&measurer, &measurer, &measurer);
        model.SetClientSize(width, ScrollerGeometry::kHeight);
        painter.SetRasterizers(&lower, &upper, &site);
    }
};

// Blending kept coverage must give the pixels of rendering afresh, frame
// after frame, whatever moves or changes.
TEST(ScrollerPainter, KeptMasksDrawTheSamePictureAsRenderingAfresh) {
    for (int width : {317, 377}) {
        PainterRig cached(width);
        PainterRig fresh(width);
        fresh.painter.SetMaskCaching(false);
        for (PainterRig* rig : {&cached, &fresh}) {
            rig->model.SetSpeed(60);
            rig->model.SetStep(7);
            rig->model.SetSiteNameDisplay(true);
            rig->model.SetEffectStyle(0);
            rig->model.SetFeedItem(Item("Feed headline\nsecond line", "u", "Site name"), 0x2040C0);
            rig->model.SetInfoItem(Item("Info entry"), 0xC04020);
        }
        for (int frame = 0; frame < 60; ++frame) {
            for (PainterRig* rig : {&cached, &fresh}) {
                if (frame == 20) rig->model.SetAntialiasLevel(1);
                if (frame == 30) rig->model.ButtonUp(25, 10);
                if (frame == 35) rig->model.SetEffectStyle(1);
                if (frame == 45) rig->model.SetBackColour(ScrollerModel::kNightBackColour);
                if (frame == 50) rig->model.SetAntialiasLevel(0);
                rig->ticks.now += 40;
                rig->model.Tick();
                rig->painter.PaintFrame(rig->surface, rig->model);
            }
            ASSERT_EQ(cached.surface.Width(), fresh.surface.Width());
            const std::size_t n =
                static_cast<std::size_t>(cached.surface.Width()) * cached.surface.Height();
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(cached.surface.Pixels()[i], fresh.surface.Pixels()[i])
                    << "frame " << frame << " pixel " << i % cached.surface.Width() << ","
                    << i / cached.surface.Width() << " width " << width;
            }
        }
        // Rendering happened on changes only, not on every frame.
        EXPECT_LT(cached.painter.RenderCount(), 15);
        EXPECT_GT(fresh.painter.RenderCount(), 100);
    }
}

TEST(ScrollerPainter, TextStaysInsideItsLineClip) {
    PainterRig rig(317);
    rig.model.SetEffectStyle(-1);
    rig.painter.PaintFrame(rig.surface, rig.model);
    const PixelSurface blank = rig.surface;
    rig.model.SetFeedItem(Item(std::string(80, 'W')), 0x0000FF);
    rig.model.SetInfoItem(Item(std::string(80, 'W') + "\nmore\nand more"), 0xFF0000);
    rig.painter.PaintFrame(rig.surface, rig.model);
    int lowerInk = 0;
    int upperInk = 0;
    for (int y = 0; y < rig.surface.Height(); ++y) {
        for (int x = 0; x < rig.surface.Width(); ++x) {
            if (rig.surface.GetPixel(x, y) == blank.GetPixel(x, y)) continue;
            const bool inLower = x >= 61 && x < 294 && y >= 22 && y < 39;
            const bool inUpper = x >= 77 && x < 294 && y >= 7 && y < 29;
            ASSERT_TRUE(inLower || inUpper) << x << "," << y;
            lowerInk += inLower && !inUpper;
            upperInk += inUpper && y < 22;
        }
    }
    EXPECT_GT(lowerInk, 100);
    EXPECT_GT(upperInk, 100);
    // Nothing of the lower line above its top, nothing of the upper below 29.
    EXPECT_EQ(rig.surface.ClipRight(), rig.surface.Width());
}

}  // namespace
