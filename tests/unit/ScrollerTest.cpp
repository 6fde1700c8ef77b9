// The scroller's logic without a window: the slide and fade state machines
// driven by a hand-moved tick count, when the frame timer may sleep, the
// layout with its end ellipsis, the mouse, and the frame drawn from kept
// coverage masks at one or more device pixels per pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ticker/core/BitmapFontWriter.h"
#include "ticker/core/DeviceScale.h"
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

// Runs a scroller the way the widget's timers do, for `totalMs` of ticks, and
// writes down what happens and when: every request for a new item and every
// change of the picture. The parent hands over a new headline on every
// request and a new info entry on every second one (on the others it has none).
// With `sleep` the driver follows NextWake; without, a frame comes every
// `frameMs`, as before the timer learnt to sleep.
struct Timeline {
    std::vector<std::string> events;
    int frames = 0;
};

std::string Describe(const ScrollerModel::LineLook& look) {
    if (look.text.empty()) return "-";
    return look.text + "@" + std::to_string(look.x) + "/" + std::to_string(look.opacity);
}

Timeline Drive(int style, int step, bool sleep, std::uint32_t totalMs) {
    constexpr std::uint32_t kFrameMs = 40;  // speed 25: holds are whole frames
    Scroller s(style, step);
    s.model.SetSpeed(1000 / kFrameMs);
    s.model.SetFeedItem(Item("headline 0"), 0x111111);
    Timeline out;
    ScrollerModel::Picture shown = s.model.CurrentPicture();
    int headlines = 0;
    int infos = 0;
    for (std::uint32_t t = 0;;) {
        std::uint32_t wait = kFrameMs;
        if (sleep) {
            const ScrollerModel::Wake wake = s.model.NextWake(kFrameMs);
            if (wake.kind == ScrollerModel::Wake::kStop) break;
            if (wake.kind == ScrollerModel::Wake::kSleep) wait = wake.milliseconds;
        }
        if (t + wait > totalMs) break;
        t += wait;
        s.ticks.now += wait;
        ++out.frames;
        const Frame frame = s.model.Tick();
        if (frame == Frame::kNextHeadline) {
            out.events.push_back(std::to_string(t) + " asks for a headline");
            s.model.SetFeedItem(Item("headline " + std::to_string(++headlines)), 0x111111);
        } else if (frame == Frame::kNextInfo) {
            out.events.push_back(std::to_string(t) + " asks for an entry");
            if (++infos % 2 == 0) s.model.SetInfoItem(Item("entry " + std::to_string(infos)), 0);
        }
        const ScrollerModel::Picture picture = s.model.CurrentPicture();
        if (picture == shown) continue;
        shown = picture;
        out.events.push_back(std::to_string(t) + " " + Describe(picture.feed) + " " +
                             Describe(picture.info));
    }
    return out;
}

TEST(ScrollerWake, SleepingThroughHoldsAndWaitsKeepsEveryTimingAndPicture) {
    struct Case {
        int style;
        int step;
        int mostFramesPercent;  // frames taken, in percent of a frame every 40 ms
    } cases[] = {
        {1, 3, 50},                // fades of 34 frames each way, 6 s hold, 1 s wait, on both lines
        {1, 25, 12},               // short fades: nearly all of the time is held or waited
        {1, 1000, 6}, {0, 7, 30},  // slides of 33 and 31 frames, 6 s hold
        {0, 500, 2},  {-1, 0, 0},  // nothing moves: the timer never runs
    };
    for (const Case& c : cases) {
        const Timeline ticking = Drive(c.style, c.step, false, 60000);
        const Timeline sleeping = Drive(c.style, c.step, true, 60000);
        ASSERT_EQ(sleeping.events.size(), ticking.events.size())
            << "style " << c.style << " step " << c.step;
        for (std::size_t i = 0; i < ticking.events.size(); ++i) {
            ASSERT_EQ(sleeping.events[i], ticking.events[i])
                << "style " << c.style << " step " << c.step << " event " << i;
        }
        if (c.style >= 0) {
            EXPECT_GT(ticking.events.size(), 20u);
        }
        EXPECT_LE(sleeping.frames * 100, ticking.frames * c.mostFramesPercent)
            << "style " << c.style << " step " << c.step << ": " << sleeping.frames << " of "
            << ticking.frames;
    }
}

TEST(ScrollerWake, TheTimerSleepsThroughTheHoldAndRunsAgainForTheFadeOut) {
    using Wake = ScrollerModel::Wake;
    Scroller s(1, 50);
    s.model.SetFeedItem(Item("news"), 0);
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kFrames, 0}));  // fading in
    s.Tick();
    s.Tick();  // at 100: both lines hold (the info line an empty text)
    // The frame that would start the hold clocks is not needed: they start
    // from when it would have come, 33 ms on.
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kSleep, 6033}));
    s.ticks.now += 2000;  // asked again halfway, after some change
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kSleep, 4033}));
    s.Tick(4023);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kHolding);
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kFrames, 0}));  // 10 ms left: the next frame
    s.Tick(10);
    EXPECT_EQ(s.model.FeedLine().phase, ScrollLine::kFadingOut);
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kFrames, 0}));
    s.Tick();
    s.Tick();  // at 0: the wait starts
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kSleep, 1000}));
    EXPECT_EQ(s.Tick(1000), Frame::kNextHeadline);              // and nothing new comes
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kFrames, 0}));  // the info line's turn
    EXPECT_EQ(s.Tick(), Frame::kNextInfo);
    EXPECT_EQ(s.model.NextWake(33), (Wake{Wake::kSleep, 1000}));

    // Nothing that could change: no frames at all.
    struct Case {
        int style, speed, step;
    } still[] = {{1, 0, 5}, {0, 0, 5}, {-1, 30, 5}, {1, 30, 0}, {0, 30, 0}};
    for (const Case& c : still) {
        Scroller t(c.style, c.step);
        t.model.SetSpeed(c.speed);
        t.model.SetFeedItem(Item("news"), 0);
        t.Tick();
        EXPECT_EQ(t.model.NextWake(33), Wake{}) << c.style << " " << c.speed << " " << c.step;
    }
}

TEST(ScrollerStill, WithoutSpeedBothLinesStandFullyShownAtTheirLeftEdge) {
    for (int style : {-1, 0, 1}) {
        Scroller s(style);
        s.model.SetSpeed(0);
        s.model.SetFeedItem(Item("news"), 0x102030);
        s.model.SetInfoItem(Item("weather"), 0x405060);
        const ScrollerModel::Picture picture = s.model.CurrentPicture();
        EXPECT_EQ(Describe(picture.feed), "news@61/100") << style;
        EXPECT_EQ(Describe(picture.info), "weather@77/100") << style;
        EXPECT_EQ(picture.feed.colour, 0x102030u);
        // Moving again, the effect shows: a fade starts invisible.
        s.model.SetSpeed(30);
        // (a slide from its right edge)
        EXPECT_EQ(Describe(s.model.CurrentPicture().feed), style < 0 ? "news@61/100" : "-")
            << style;
    }
}

TEST(DeviceScale, WholeDevicePixelsPerPixel) {
    struct Case {
        double ratio;
        int want;
    } cases[] = {
        {1.0, 1},          {1.25, 1},
        {1.49, 1},         {1.5, 2},
        {2.0, 2},          {2.49, 2},
        {2.5, 3},          {3.0, 3},
        {4.0, 3},          {0.5, 1},
        {0.0, 1},          {-2, 1},
        {std::nan(""), 1}, {std::numeric_limits<double>::infinity(), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceScale::ForRatio(c.ratio), c.want) << c.ratio;
}

TEST(HoldClock, FirstReadingStartsAndTheTickCountMayWrap) {
    FakeTicks ticks;
    HoldClock clock;
    ticks.now = 0xFFFFF000u;
    EXPECT_EQ(clock.Run(ticks), 0u);
    ticks.now = 0x800;
    EXPECT_EQ(clock.Run(ticks), 0x1800u);
    // A look ahead reads nothing: the next reading still counts from 0x800.
    EXPECT_EQ(clock.ElapsedAt(0x900), 0x1900u);
    ticks.now = 0xA00;
    EXPECT_EQ(clock.Run(ticks), 0x1A00u);
    clock.Reset();
    EXPECT_EQ(clock.ElapsedAt(0x900), 0u);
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

// Symbol fonts and labels with a pattern in every glyph, so that enlarging
// them can be checked pixel by pixel.
struct Decoration {
    BitmapFont big, mini;
    LabelImage feed, info;

    Decoration() {
        for (BitmapFont* font : {&big, &mini}) {
            BitmapFontWriter writer(11);
            for (char code : std::string("n+jk12")) {
                GlyphImage glyph;
                glyph.width = 9;
                glyph.height = 11;
                for (int i = 0; i < 9 * 11; ++i) {
                    glyph.coverage.push_back(static_cast<std::uint8_t>((i * 37 + code) % 101));
                }
                writer.Add(static_cast<std::uint16_t>(code), glyph);
            }
            std::string bytes, error;
            if (writer.Build(bytes, error)) font->LoadBytes(bytes);
        }
        std::vector<std::int32_t> values(28 * 7);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i * 53 % 257);
        feed.Parse(LabelImage::Encode(28, 7, values));
        info.Parse(LabelImage::Encode(28, 7, std::vector<std::int32_t>(28 * 7, 200)));
    }
};

struct PainterRig {
    FakeTicks ticks;
    FakeMeasurer measurer;
    PatternRasterizer lower, upper, site;
    Decoration decoration;
    ScrollerModel model{ticks};
    ScrollerPainter painter;
    PixelSurface surface;

    explicit PainterRig(int width, int scale = 1)
        : surface(width * scale, ScrollerGeometry::kHeight * scale) {
        model.SetMeasurers(&measurer, &measurer, &measurer);
        model.SetClientSize(width, ScrollerGeometry::kHeight);
        painter.SetRasterizers(&lower, &upper, &site);
        painter.SetSymbolFonts(&decoration.big, &decoration.mini);
        painter.SetLabels(&decoration.feed, &decoration.info);
        painter.SetScale(scale);
    }
};

// Blending kept coverage must give the pixels of rendering afresh, frame
// after frame, whatever moves or changes; and a frame whose picture is the
// previous one must give the previous pixels (the widget skips drawing it).
TEST(ScrollerPainter, KeptMasksDrawTheSamePictureAsRenderingAfresh) {
    for (int scale : {1, 2}) {
        for (int width : {317, 377}) {
            PainterRig cached(width, scale);
            PainterRig fresh(width, scale);
            fresh.painter.SetMaskCaching(false);
            for (PainterRig* rig : {&cached, &fresh}) {
                rig->model.SetSpeed(60);
                rig->model.SetStep(7);
                rig->model.SetSiteNameDisplay(true);
                rig->model.SetEffectStyle(0);
                rig->model.SetFeedItem(Item("Feed headline\nsecond line", "u", "Site name"),
                                       0x2040C0);
                rig->model.SetInfoItem(Item("Info entry"), 0xC04020);
            }
            ScrollerModel::Picture previous;
            PixelSurface previousPixels;
            for (int frame = 0; frame < 70; ++frame) {
                for (PainterRig* rig : {&cached, &fresh}) {
                    if (frame == 20) rig->model.SetAntialiasLevel(1);
                    if (frame == 25) rig->model.SetStatusGlyph(false);
                    if (frame == 30) rig->model.ButtonUp(25, 10);
                    if (frame == 35) rig->model.SetEffectStyle(1);
                    if (frame == 45) rig->model.SetBackColour(ScrollerModel::kNightBackColour);
                    if (frame == 50) rig->model.SetAntialiasLevel(0);
                    if (frame == 55) rig->model.SetOpenList(2);
                    if (frame == 60) rig->model.SetSpeed(0);
                    rig->ticks.now += 40;
                    rig->model.Tick();
                    rig->painter.PaintFrame(rig->surface, rig->model);
                }
                const std::string where = "frame " + std::to_string(frame) + " width " +
                                          std::to_string(width) + " scale " + std::to_string(scale);
                ASSERT_EQ(cached.surface.Width(), fresh.surface.Width());
                const std::size_t n =
                    static_cast<std::size_t>(cached.surface.Width()) * cached.surface.Height();
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(cached.surface.Pixels()[i], fresh.surface.Pixels()[i])
                        << where << " pixel " << i % cached.surface.Width() << ","
                        << i / cached.surface.Width();
                }
                const ScrollerModel::Picture picture = cached.model.CurrentPicture();
                if (frame > 0 && picture == previous) {
                    ASSERT_TRUE(std::equal(cached.surface.Pixels(), cached.surface.Pixels() + n,
                                           previousPixels.Pixels()))
                        << where;
                }
                previous = picture;
                previousPixels = cached.surface;
            }
            // Rendering happened on changes only, not on every frame.
            EXPECT_LT(cached.painter.RenderCount(), 15);
            EXPECT_GT(fresh.painter.RenderCount(), 100);
        }
    }
}

// On a denser screen the layout stays in logical pixels: the glyphs and labels
// (pixel art) are the 1x ones enlarged block by block, while the text is
// rendered anew at the device resolution, not enlarged.
TEST(ScrollerPainter, ADenserSurfaceEnlargesPixelArtAndRendersTextAfresh) {
    PainterRig normal(317, 1);
    PainterRig dense(317, 2);
    for (PainterRig* rig : {&normal, &dense}) {
        rig->model.SetEffectStyle(-1);
        rig->model.SetAntialiasLevel(0);
        rig->model.SetFeedItem(Item("Feed headline"), 0x2040C0);
        rig->model.SetOpenList(2);
        rig->painter.PaintFrame(rig->surface, rig->model);
    }
    ASSERT_EQ(dense.surface.Width(), 634);
    ASSERT_EQ(dense.surface.Height(), 78);
    const auto enlarged = [&](const ScrollerRect& r) {
        for (int y = r.top * 2; y < r.bottom * 2; ++y) {
            for (int x = r.left * 2; x < r.right * 2; ++x) {
                if (dense.surface.GetPixel(x, y) != normal.surface.GetPixel(x / 2, y / 2))
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(enlarged(ScrollerGeometry::IndicatorArea()));  // status glyph and label
    EXPECT_TRUE(enlarged({7, 5, 40, 20}));                     // options and swap glyphs
    EXPECT_TRUE(enlarged({45, 8, 73, 15}));                    // upper label
    EXPECT_TRUE(enlarged({317 - 20, 7, 316, 38}));             // drop-down glyphs
    EXPECT_TRUE(enlarged({0, 0, 317, 1}));                     // the outline
    EXPECT_NE(normal.surface.GetPixel(12, 24), 0xEFEBEF);      // (the glyphs are drawn)

    // The text: at the same place, but some 2 x 2 block is not one colour.
    bool ink = false;
    bool finer = false;
    for (int y = 22; y < 39; ++y) {
        for (int x = 61; x < 294; ++x) {
            const std::int32_t p = dense.surface.GetPixel(2 * x, 2 * y);
            ink = ink || p == 0x2040C0;
            finer = finer || p != dense.surface.GetPixel(2 * x + 1, 2 * y) ||
                    p != dense.surface.GetPixel(2 * x, 2 * y + 1) ||
                    p != dense.surface.GetPixel(2 * x + 1, 2 * y + 1);
        }
    }
    EXPECT_TRUE(ink);
    EXPECT_TRUE(finer);
    // The bevel is a finer ramp: its second device row lies between the first
    // and the third.
    const std::int32_t a = dense.surface.GetPixel(100, 2);
    const std::int32_t b = dense.surface.GetPixel(100, 3);
    const std::int32_t c = dense.surface.GetPixel(100, 4);
    EXPECT_EQ(a, normal.surface.GetPixel(50, 1));
    EXPECT_EQ(c, normal.surface.GetPixel(50, 2));
    EXPECT_TRUE(a < b && b < c) << std::hex << a << " " << b << " " << c;
}

TEST(ScrollerPainter, TextStaysInsideItsLineClip) {
    PainterRig rig(377);
    rig.model.SetClientSize(317, ScrollerGeometry::kHeight);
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
