/*
 * Checks the two-line ticker widget CScrollStaticRev2 from the outside: the pixels of its
 * PixelSurface, the signals it emits as time passes, its frame and sleep timers, and how it reacts
 * to double-clicks and button clicks. Several tests pass a FakeTicks clock to the constructor, so
 * AnimationTick sees time move only when the test adds to `now`, and hold lengths can be checked
 * to the millisecond. Pixel checks copy the surface before a change and count the pixels that
 * differ afterwards inside known rectangles of the 317 x 39 widget. The other tests use the real
 * clock and event loop.
 */
#include <QSignalSpy>
#include <vector>

#include "UiTestEnvironment.h"
#include "ticker/CScrollStaticRev2.h"

namespace {

class FakeTicks : public TickSource {
public:
    std::uint32_t now = 5000;
    std::uint32_t Milliseconds() override { return now; }
};

RssItem Item(const char* title, const char* feedUrl) {
    RssItem item;
    item.title = title;
    item.feedUrl = feedUrl;
    item.link = std::string(feedUrl) + "item";
    return item;
}

// Half-open rectangle: left and top are inside, right and bottom are not, so {61, 22, 294, 39}
// covers x 61..293 and y 22..38. {0, 0, 0, 0} contains no pixel at all.
struct Region {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixels that differ between two pictures, all expected inside `region`;
// returns how many differ, or -1 when one lies outside.
int CountChangesInside(const PixelSurface& before, const PixelSurface& after, Region region) {
    // The walk covers the size of `after` and stops with -1 at the first differing pixel outside
    // the region, so a result above 0 means "changed, and only inside", and 0 means identical.
    int changed = 0;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            if (before.GetPixel(x, y) == after.GetPixel(x, y)) continue;
            if (!region.Contains(x, y)) return -1;
            ++changed;
        }
    }
    return changed;
}

}  // namespace

class ScrollerWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Takes a blank picture as reference, then sets a long title with smoothing off: the text must
    // change only the lower line's clip, draw more than 30 pixels in exactly the given colour, and
    // be cut to end in "...". With smoothing level 3 the same text must produce intermediate
    // shades.
    void drawsTheLowerLineInItsColourInsideItsClip() {
        FakeTicks ticks;
        CScrollStaticRev2 scroller(nullptr, &ticks);
        QCOMPARE(scroller.size(), QSize(317, 39));
        scroller.SetAntialiasLevel(0);  // no smoothing: text pixels are the colour itself
        scroller.Redraw();
        // A copy, so it keeps the blank picture while the widget redraws its own surface.
        const PixelSurface blank = scroller.Surface();
        QCOMPARE(blank.GetPixel(150, 0), 0xB3B2B3);   // outline
        QCOMPARE(blank.GetPixel(150, 15), 0xEFEBEF);  // background (0xEFEBEF swapped is itself)

        const std::uint32_t blue = 0x1030E0;
        scroller.SetFeedItem(Item("Headline 日本語のニュース WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                  "http://feed.example/"),
                             blue);
        scroller.Redraw();
        const PixelSurface& picture = scroller.Surface();
        // 317 - 23 = 294 is the clip's right edge; the left 61 columns, the right 23 columns and
        // rows 0..21 must stay as in the blank picture.
        QVERIFY(CountChangesInside(blank, picture, {61, 22, 317 - 23, 39}) > 50);
        int inColour = 0;
        for (int y = 22; y < 39; ++y) {
            for (int x = 61; x < 294; ++x) inColour += picture.GetPixel(x, y) == int(blue);
        }
        QVERIFY(inColour > 30);
        // Cut with an ellipsis: the line never needs to scroll beyond its width.
        QVERIFY(scroller.Model().FeedLine().text.ends_with("..."));

        // Anti-aliased, the text has shades between the background and the colour.
        scroller.SetAntialiasLevel(3);
        scroller.Redraw();
        int shades = 0;
        for (int y = 22; y < 39; ++y) {
            for (int x = 61; x < 294; ++x) {
                const std::int32_t p = scroller.Surface().GetPixel(x, y);
                // A pixel that is neither the exact colour nor the background can only come from
                // smoothing the glyph edges.
                shades += p != int(blue) && p != 0xEFEBEF;
            }
        }
        QVERIFY(shades > 30);
    }

    // Trace with the fake clock: the feed clock starts at 5000, and the next headline is asked for
    // at 11000, not at 10999, so a line is held exactly 6000 ms. The info item arrives at 8000 and
    // its notice comes at 14000, again 6000 ms later. The slot replaces the feed item during the
    // signal, which GetFeedItem then shows.
    void asksForTheNextHeadlineAndEntryWhenShownLongEnough() {
        FakeTicks ticks;
        CScrollStaticRev2 scroller(nullptr, &ticks);
        scroller.SetEffectStyle(0);
        scroller.SetScrollSpeed(30);
        scroller.SetScrollStep(500);
        int headlines = 0;
        int infos = 0;
        connect(&scroller, &CScrollStaticRev2::tickerNextHeadline, [&] {
            ++headlines;
            scroller.SetFeedItem(Item("second", "http://feed/"), 0);
        });
        connect(&scroller, &CScrollStaticRev2::tickerNextInfo, [&] { ++infos; });
        scroller.SetFeedItem(Item("first", "http://feed/"), 0);
        scroller.AnimationTick();  // both lines at their left edge, clocks started
        ticks.now += 3000;
        scroller.AnimationTick();
        // The tick right after, still at 8000, is what starts the info line's clock.
        scroller.SetInfoItem(Item("weather", "http://info/"), 0);
        scroller.AnimationTick();
        // 8000 + 2999 = 10999, one millisecond short of 6000 ms after the feed clock started at
        // 5000.
        ticks.now += 2999;
        scroller.AnimationTick();
        QCOMPARE(headlines, 0);
        ticks.now += 1;
        scroller.AnimationTick();
        QCOMPARE(headlines, 1);
        QCOMPARE(scroller.GetFeedItem().title, std::string("second"));
        QCOMPARE(infos, 0);
        // 11000 + 3000 = 14000, 6000 ms after the info line's clock started at 8000.
        ticks.now += 3000;
        scroller.AnimationTick();
        QCOMPARE(infos, 1);
    }

    // Real clock here. StartAnimation does nothing while no speed is set. The intervals match 1000
    // / speed with the fraction dropped: 1000 / 15 gives 66 and 1000 / 60 gives 16.
    void frameTimerFollowsTheSpeed() {
        CScrollStaticRev2 scroller;
        scroller.SetEffectStyle(0);
        scroller.SetFeedItem(Item("moving", "http://feed/"), 0);
        scroller.StartAnimation(true);
        QVERIFY(!scroller.IsAnimating());  // no speed yet
        scroller.SetScrollSpeed(15);
        scroller.SetScrollStep(3);
        scroller.StartAnimation(true);
        QVERIFY(scroller.IsAnimating());
        QCOMPARE(scroller.FrameInterval(), 66);
        scroller.SetScrollSpeed(60);
        scroller.StartAnimation(false);
        QCOMPARE(scroller.FrameInterval(), 16);
        // QTRY_VERIFY runs the event loop until its timeout, so the real frame timer has to move
        // the feed line's x below 294, the clip's right edge.
        QTRY_VERIFY(scroller.Model().FeedLine().x < 317 - 23);
        scroller.StopAnimation();
        QVERIFY(!scroller.IsAnimating());
    }

    // The lower line (rows 22..38) holds the feed item, the upper line the info item; each
    // double-click emits tickerOpenItem with the item of the line under the pointer. Once the
    // upper line only has plain text, a double-click there emits nothing.
    void doubleClickOpensTheItemOfTheLineUnderIt() {
        CScrollStaticRev2 scroller;
        scroller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroller));
        std::vector<RssItem> opened;
        connect(&scroller, &CScrollStaticRev2::tickerOpenItem,
                [&](const RssItem& item) { opened.push_back(item); });
        scroller.SetFeedItem(Item("news", "http://feed.example/"), 0);
        scroller.SetInfoItem(Item("weather", "http://info.example/"), 0);
        QTest::mouseDClick(&scroller, Qt::LeftButton, {}, QPoint(150, 33));
        QCOMPARE(opened.size(), std::size_t(1));
        QCOMPARE(opened[0].title, std::string("news"));
        QCOMPARE(opened[0].link, std::string("http://feed.example/item"));
        QTest::mouseDClick(&scroller, Qt::LeftButton, {}, QPoint(150, 12));
        QCOMPARE(opened.size(), std::size_t(2));
        QCOMPARE(opened[1].title, std::string("weather"));
        scroller.SetInfoText("");  // no feed behind it: nothing to open
        QTest::mouseDClick(&scroller, Qt::LeftButton, {}, QPoint(150, 12));
        QCOMPARE(opened.size(), std::size_t(2));
    }

    // Clicking at (28, 12) swaps the lines: the feed moves up, the open-list mark goes with it
    // from 2 to 1, and the red text appears in the upper rows. Clicks at x 307 emit tickerShowList
    // with the number of the line clicked, and (10, 10) emits optionsClicked.
    void buttonsSwapTheLinesOpenListsAndOptions() {
        CScrollStaticRev2 scroller;
        scroller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroller));
        QSignalSpy lists(&scroller, &CScrollStaticRev2::tickerShowList);
        QSignalSpy options(&scroller, &CScrollStaticRev2::optionsClicked);
        const std::uint32_t red = 0xE01010;
        scroller.SetAntialiasLevel(0);
        scroller.SetFeedItem(Item("news headline", "http://feed/"), red);
        scroller.SetOpenList(2);
        // Counts red pixels in x 77..293 from row 7 up to, not including, `bottom`, which is the
        // upper line's area when called with 20.
        const auto redAbove = [&](int bottom) {
            int n = 0;
            for (int y = 7; y < bottom; ++y) {
                for (int x = 77; x < 294; ++x) n += scroller.Surface().GetPixel(x, y) == int(red);
            }
            return n;
        };
        // The feed line starts below, so nothing red is drawn above yet.
        QCOMPARE(redAbove(20), 0);

        QTest::mouseClick(&scroller, Qt::LeftButton, {}, QPoint(28, 12));
        QVERIFY(!scroller.Model().FeedBelow());
        QCOMPARE(scroller.OpenList(), 1);  // the open mark moved with the feed line
        QVERIFY(redAbove(20) > 0);         // the feed line is now drawn above
        QCOMPARE(lists.count(), 0);

        QTest::mouseClick(&scroller, Qt::LeftButton, {}, QPoint(307, 10));
        QCOMPARE(lists.count(), 1);
        QCOMPARE(lists.at(0).at(0).toInt(), 1);  // the upper line is the feed line now
        QTest::mouseClick(&scroller, Qt::LeftButton, {}, QPoint(307, 28));
        QCOMPARE(lists.at(1).at(0).toInt(), 2);
        QTest::mouseClick(&scroller, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(options.count(), 1);
    }

    // Hiding the busy glyph changes only the box x 4..60, y 18..36. A frame and a full Redraw
    // afterwards change only the text line compared with the hidden picture, so the glyph stays
    // hidden; showing it again leaves only the text differences compared with the first picture.
    void busyMarkBlinksAndFullFramesKeepIt() {
        FakeTicks ticks;
        CScrollStaticRev2 scroller(nullptr, &ticks);
        scroller.SetEffectStyle(1);
        scroller.SetScrollSpeed(30);
        scroller.SetScrollStep(5);
        scroller.SetFeedItem(Item("news", "http://feed/"), 0);
        // Copies taken before and after hiding the glyph, since the widget keeps drawing into one
        // surface.
        const PixelSurface shown = scroller.Surface();
        scroller.DrawBusyIndicator(false);
        const PixelSurface hidden = scroller.Surface();
        QVERIFY(CountChangesInside(shown, hidden, {4, 18, 61, 37}) > 10);  // the glyph alone
        // Whole frames change the line, and leave the glyph hidden.
        const Region line{61, 22, 317 - 23, 39};
        scroller.AnimationTick();  // the text fades in
        QVERIFY(CountChangesInside(hidden, scroller.Surface(), line) > 0);
        scroller.Redraw();
        QVERIFY(CountChangesInside(hidden, scroller.Surface(), line) > 0);
        scroller.DrawBusyIndicator(true);
        QVERIFY(CountChangesInside(shown, scroller.Surface(), line) > 0);
    }

    // With a fade of one frame: after fading in, frames stop and a single wake-up is set for one
    // frame plus the 6000 ms hold. The wake-up tick only switches the phase to fading out and
    // restarts frames; the next tick finishes the fade and sleeps 1000 ms. StopAnimation clears
    // both timers.
    void sleepsWhileBothLinesHoldAndWakesForTheFadeOut() {
        FakeTicks ticks;
        CScrollStaticRev2 scroller(nullptr, &ticks);
        scroller.SetEffectStyle(1);
        scroller.SetScrollSpeed(30);
        scroller.SetScrollStep(100);  // a fade takes one frame
        scroller.SetFeedItem(Item("news", "http://feed/"), 0x1030E0);
        scroller.StartAnimation(true);
        QVERIFY(scroller.FramesRunning());
        scroller.AnimationTick();  // faded in: the hold starts with the next frame's time
        QVERIFY(scroller.IsAnimating());
        QVERIFY(!scroller.FramesRunning());
        // The hold is counted from the next frame's time, hence FrameInterval added to the 6000
        // ms.
        QCOMPARE(scroller.SleepInterval(), scroller.FrameInterval() + 6000);
        const PixelSurface holding = scroller.Surface();
        ticks.now += scroller.FrameInterval() + 6000;
        scroller.AnimationTick();  // as the wake-up timer calls it
        QVERIFY(scroller.FramesRunning());
        QCOMPARE(scroller.SleepInterval(), -1);
        QCOMPARE(scroller.Model().FeedLine().phase, int(ScrollLine::kFadingOut));
        // That frame only ended the hold: the picture was not drawn again.
        QCOMPARE(CountChangesInside(holding, scroller.Surface(), {0, 0, 0, 0}), 0);
        scroller.AnimationTick();  // faded out, the wait starts
        // After fading out the widget waits 1000 ms without running frames.
        QCOMPARE(scroller.SleepInterval(), 1000);
        scroller.StopAnimation();
        QVERIFY(!scroller.FramesRunning());
        QCOMPARE(scroller.SleepInterval(), -1);
    }

    // For each effect style, setting the speed to 0 and restarting stops the animation; a headline
    // set afterwards must still reach the screen in its colour, with no frame timer and no wake-up
    // pending.
    void withoutSpeedTheHeadlineStandsShownAndNoTimerRuns() {
        const std::uint32_t blue = 0x1030E0;
        for (int style : {-1, 0, 1}) {
            CScrollStaticRev2 scroller;
            scroller.SetAntialiasLevel(0);
            scroller.SetEffectStyle(style);
            scroller.SetScrollSpeed(30);
            scroller.SetScrollStep(3);
            scroller.StartAnimation(true);
            // As the ticker applies a speed of 0: the animation stops.
            scroller.SetScrollSpeed(0);
            scroller.StartAnimation(false);
            QVERIFY(!scroller.IsAnimating());
            scroller.show();
            QVERIFY(QTest::qWaitForWindowExposed(&scroller));
            scroller.SetFeedItem(Item("Headline 日本語", "http://feed/"), blue);
            QVERIFY(!scroller.FramesRunning());
            QCOMPARE(scroller.SleepInterval(), -1);
            // On the screen, without any frame or explicit redraw.
            const QImage screen = scroller.grab().toImage();
            int inColour = 0;
            for (int y = 22; y < 39; ++y) {
                // QImage::pixel returns ARGB; masking with 0xFFFFFF drops the alpha so it compares
                // with the plain RGB colour.
                for (int x = 61; x < 294; ++x) inColour += (screen.pixel(x, y) & 0xFFFFFF) == blue;
            }
            QVERIFY2(inColour > 30, qPrintable(QString("style %1").arg(style)));
        }
    }
};

RSSSCRODA_UI_TEST_MAIN(ScrollerWidgetTest)
#include "ScrollerWidgetTest.moc"
