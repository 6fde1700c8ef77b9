/*
 * Drives the ticker's popup feed list through its whole life: opened from a strip rectangle and a
 * screen rectangle, then shown, clicked, painted and closed. Each test builds the same three
 * items, opens a CFeedListWnd through OpenList and waits until it is exposed. It then checks
 * geometry, signals or grabbed pixels. After opening an item or closing, the window deletes
 * itself, which the tests see as their QPointer going null. The cleanup slot runs after every test
 * and deletes any window still open, so no test sees another's popup.
 */
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include "UiTestEnvironment.h"
#include "ticker/CFeedListBox.h"
#include "ticker/CFeedListWnd.h"
#include "ticker/core/FeedListGeometry.h"

// RssItem must be a registered metatype so that QSignalSpy can store the itemOpened argument and
// value<RssItem>() can read it back.
Q_DECLARE_METATYPE(RssItem)

namespace {

// Every item gets the same feed URL; only title, link, site and date vary between items.
RssItem Item(const std::string& title, const std::string& link, const std::string& site,
             DateTime date) {
    RssItem item;
    item.title = title;
    item.link = link;
    item.siteName = site;
    item.date = date;
    item.feedUrl = "http://feed.example/rss";
    return item;
}

// The items cover the edge cases: a dated item with a link, one without a link dated 2000 whose
// date shows blank, and one whose 40 'W's and 30 'S's are too long for the row and force ellipses.
// The box is expected to show them in the list's order.
ItemList ThreeItems() {
    ItemList list;
    list.AddUnlessPresent(Item("最初の見出し", "http://a.example/1", "サイトA",
                               DateTime::FromFields(2024, 5, 6, 7, 8)));
    list.AddUnlessPresent(
        Item("リンクのない見出し", "", "サイトB", DateTime::FromFields(2000, 1, 2)));
    list.AddUnlessPresent(Item(std::string(40, 'W') + " 長い見出しは一行で省略されます",
                               "http://a.example/3", std::string(30, 'S'),
                               DateTime::FromFields(2023, 12, 31, 23, 59)));
    return list;
}

// A popup shown where the ticker would open it.
QPointer<CFeedListWnd> OpenList(const ItemList& list) {
    // With the strip rectangle {100, 600, 417, 639} near the bottom of a 1024x768 screen, the list
    // lands at (101, 389), sized 316x212. Its last row is y 600, so it sits above the strip.
    auto* wnd = new CFeedListWnd(list, QStringLiteral("feed_list"));
    wnd->Open(CFeedListWnd::ListRect({100, 600, 417, 639}, {0, 0, 1024, 768}));
    return wnd;
}

// Clicks aimed at a row's centre hit that row whatever the font metrics are.
QPoint RowCentre(const CFeedListBox& box, int row) {
    return box.visualItemRect(box.item(row)).center();
}

// Unpacks a colour whose low byte is red, then green, then blue: 0xA7A7A6 becomes qRgb(0xA6, 0xA7,
// 0xA7).
QRgb Rgb(std::uint32_t colorref) {
    return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

}  // namespace

class FeedListTest : public QObject {
    Q_OBJECT

private slots:
    // A list a test left open goes with it: the strip closes its lists too.
    void cleanup() {
        // All windows are collected into guarded pointers before any is deleted, because deleting
        // one window may delete others it owns. Those then read as null, and deleting null does
        // nothing.
        QList<QPointer<QWidget>> open;
        for (QWidget* window : QApplication::topLevelWidgets()) open.append(window);
        for (const QPointer<QWidget>& window : open) delete window.data();
    }

    // The box keeps its own copy of the items. Removing and adding items in the list after opening
    // still leaves three rows equal to the original ones, stacked kRowHeight apart across the full
    // viewport width.
    void showsTheItemsAsTheyWereWhenOpened() {
        ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        // The list box sits inside a 1-pixel border below a 14-pixel title bar, hence its position
        // (1, 14), width 316 - 2 and height 212 - 14 - 1.
        QCOMPARE(wnd->geometry(), QRect(101, 389, 316, 212));
        const Qt::WindowFlags flags = wnd->windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool) && flags.testFlag(Qt::FramelessWindowHint) &&
                flags.testFlag(Qt::WindowStaysOnTopHint));
        CFeedListBox& box = *wnd->ListBox();
        QCOMPARE(box.geometry(), QRect(1, 14, 314, 197));

        list.RemoveAt(0);
        list.AddUnlessPresent(Item("後から来た見出し", "http://a.example/4", "サイトC",
                                   DateTime::FromFields(2024, 6, 1)));
        QCOMPARE(box.count(), 3);
        const ItemList original = ThreeItems();
        for (int row = 0; row < 3; ++row) {
            const RssItem want = original.GetAt(row);
            const RssItem got = box.ItemAt(row);
            QCOMPARE(got.title, want.title);
            QCOMPARE(got.link, want.link);
            QCOMPARE(got.siteName, want.siteName);
            QCOMPARE(got.date, want.date);
            const QRect r = box.visualItemRect(box.item(row));
            QCOMPARE(r.height(), FeedListGeometry::kRowHeight);
            QCOMPARE(r.top(), row * FeedListGeometry::kRowHeight);
            QCOMPARE(r.width(), box.viewport()->width());
        }
        // Dates are shown as yyyy/MM/dd HH:mm, but the item dated 2000 shows an empty date.
        QCOMPARE(box.Shown(0).date, QStringLiteral("2024/05/06 07:08"));
        QCOMPARE(box.Shown(1).date, QString());  // dated 2000
        delete wnd;
    }

    void doubleClickOpensTheRowsItemAndCloses_data() {
        QTest::addColumn<int>("row");
        QTest::addRow("with a link") << 0;
        QTest::addRow("without a link") << 1;
    }
    // Each data row double-clicks one item, first with a link and then without. Either way
    // itemOpened carries that row's item, closed is not emitted, and the window deletes itself
    // later, so QTRY_VERIFY polls until the guard is null. A double click at y 150, below the
    // three 33-pixel rows, hits no item and leaves the window open.
    void doubleClickOpensTheRowsItemAndCloses() {
        QFETCH(int, row);
        const ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        QSignalSpy opened(wnd.data(), &CFeedListWnd::itemOpened);
        QSignalSpy closed(wnd.data(), &CFeedListWnd::closed);
        CFeedListBox& box = *wnd->ListBox();

        // Blank space below the rows opens nothing.
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(50, 150));
        QCOMPARE(opened.count(), 0);
        QVERIFY(wnd->isVisible());

        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, RowCentre(box, row));
        QCOMPARE(opened.count(), 1);
        const RssItem got = opened.at(0).at(0).value<RssItem>();
        const RssItem want = list.GetAt(row);
        QCOMPARE(got.title, want.title);
        QCOMPARE(got.link, want.link);
        QCOMPARE(got.siteName, want.siteName);
        QCOMPARE(got.date, want.date);
        QCOMPARE(closed.count(), 0);
        QTRY_VERIFY(wnd.isNull());
    }

    // The close area is at the right end of the title bar. A left click at w - 13 lies outside it
    // and a right click inside it is ignored. A left click at (w - 1, 13), the last column and the
    // bottom row of the title bar, emits closed once and deletes the window.
    void closeMarkClosesAndReports() {
        const ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        QSignalSpy closed(wnd.data(), &CFeedListWnd::closed);
        const int w = wnd->width();

        // The title bar left of the close area and a right click do nothing.
        QTest::mouseClick(wnd, Qt::LeftButton, {}, QPoint(w - 13, 7));
        QTest::mouseClick(wnd, Qt::RightButton, {}, QPoint(w - 6, 7));
        QCOMPARE(closed.count(), 0);
        QVERIFY(wnd->isVisible());

        QTest::mouseClick(wnd, Qt::LeftButton, {}, QPoint(w - 1, 13));
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(wnd.isNull());
    }

    void drawsFrameCloseMarkAndRows() {
        const ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        CFeedListBox& box = *wnd->ListBox();
        // Row 1 is made current before the grab so the selected-row colour can be checked in the
        // second row.
        box.setCurrentRow(1);
        const QImage image = wnd->grab().toImage();
        const int w = wnd->width(), h = wnd->height();

        // The border colour is found on all four outer edges and on the title bar's bottom line at
        // y 13.
        const QRgb border = Rgb(CFeedListWnd::kBorderColour);
        QCOMPARE(border, qRgb(0xA6, 0xA7, 0xA7));
        for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(40, 13), QPoint(0, h - 1),
                               QPoint(w - 1, h - 1), QPoint(w - 1, 100), QPoint(120, h - 1)}) {
            QCOMPARE(image.pixel(p), border);
        }
        // The close mark, and nothing of it beside its runs.
        const QRgb mark = Rgb(CFeedListWnd::kCloseMarkColour);
        QCOMPARE(mark, qRgb(0x69, 0x6A, 0x6B));
        // Inside the 12x12 close area (x from w - 13, y from 1 to 12) exactly 12 pixels have the
        // mark colour, and both ends of every CloseMark run are painted.
        int markPixels = 0;
        for (int y = 1; y < 13; ++y) {
            for (int x = w - 13; x < w - 1; ++x) markPixels += image.pixel(x, y) == mark;
        }
        QCOMPARE(markPixels, 12);
        for (const FeedListGeometry::Run& run : FeedListGeometry::CloseMark(w)) {
            QCOMPARE(image.pixel(run.x, run.y), mark);
            QCOMPARE(image.pixel(run.x + run.length - 1, run.y), mark);
        }
        // Something of the name in the title bar.
        int nameInk = 0;
        // More than 10 non-white pixels between x 6 and 60 of the title bar show that the window's
        // name was drawn.
        for (int y = 1; y < 13; ++y) {
            for (int x = 6; x < 60; ++x) nameInk += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        QVERIFY(nameInk > 10);

        // Rows in the list's coordinates: background, selection, separator.
        const QPoint origin = box.viewport()->mapTo(wnd.data(), QPoint(0, 0));
        const auto at = [&](int x, int y) { return image.pixel(origin + QPoint(x, y)); };
        QCOMPARE(at(2, 2), Rgb(CFeedListWnd::kRowColour));
        QCOMPARE(at(2, 33 + 2), Rgb(CFeedListWnd::kSelectedRowColour));
        QCOMPARE(at(2, 32), Rgb(CFeedListWnd::kRowColour));
        QCOMPARE(at(3, 32), Rgb(CFeedListBox::kSeparatorColour));
        QCOMPARE(at(3, 33 + 32), Rgb(CFeedListBox::kSeparatorColour));
        QCOMPARE(at(2, 150), Rgb(CFeedListWnd::kRowColour));  // below the rows

        // Labels are drawn in their colours' hue (pink, then orange).
        const auto inked = [&](int left, int top, int right, int bottom, auto test) {
            int n = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) n += test(QColor(at(x, y)));
            }
            return n;
        };
        QVERIFY(inked(6, 6, 56, 21, [](QColor c) { return c.red() > c.green() + 40; }) > 10);
        QVERIFY(inked(166, 6, 216, 21, [](QColor c) { return c.red() > c.blue() + 60; }) > 10);
    }

    void longTextsEndWithAnEllipsisOnOneLine() {
        const ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        CFeedListBox& box = *wnd->ListBox();
        const QFontMetrics metrics(box.RowFont());
        // right is 12 pixels short of the viewport width. The title starts at 6 and the site at
        // 216, so those are the widths each must fit in.
        const int right = box.viewport()->width() - 12;

        // Row 2's title and site are cut with U+2026 so each fits its column on one line, while a
        // short title stays whole.
        const CFeedListBox::ShownRow shown = box.Shown(2);
        QVERIFY2(shown.title.endsWith(QChar(0x2026)), qPrintable(shown.title));
        QVERIFY(shown.title.startsWith(QStringLiteral("WWWW")));
        QVERIFY(metrics.horizontalAdvance(shown.title) <= right - 6);
        QVERIFY2(shown.site.endsWith(QChar(0x2026)), qPrintable(shown.site));
        QVERIFY(metrics.horizontalAdvance(shown.site) <= right - 216);
        QCOMPARE(box.Shown(0).title, QStringLiteral("最初の見出し"));  // short: whole

        // Nothing is drawn right of the cells, nor below the title's line
        // (the last row: a second line would show in the blank space below).
        const QImage image = box.viewport()->grab().toImage();
        const QRgb back = Rgb(CFeedListWnd::kRowColour);
        const int top = 2 * 33;
        // Row 2 starts at y 66 and its title line begins 20 pixels down, so the title ends at top
        // + 20 + the font height. Above that point only the columns from right onward must be
        // blank; below it whole lines must be blank for three rows' height, except the separator
        // line at top + 32.
        const int titleBottom = top + 6 + 14 + metrics.height();
        const int separatorY = top + 32;
        for (int y = top; y < top + 3 * 33; ++y) {
            if (y == separatorY) continue;
            for (int x = y < titleBottom ? right : 0; x < image.width(); ++x) {
                QCOMPARE(image.pixel(x, y), back);
            }
        }
        // More than 100 ink pixels on the title's line show the title was actually drawn there.
        int titleInk = 0;
        for (int y = top + 20; y < titleBottom; ++y) {
            for (int x = 6; x < right; ++x) titleInk += image.pixel(x, y) != back;
        }
        QVERIFY(titleInk > 100);
        delete wnd;
    }

    // Moving to the strip {200, 20, 577, 59} near the top of the screen puts the list below the
    // strip at y 58, 376 wide. The list box keeps its 1-pixel border and title-bar offset, and
    // QTRY_COMPARE allows the move to land asynchronously.
    void followsTheStrip() {
        const ItemList list = ThreeItems();
        QPointer<CFeedListWnd> wnd = OpenList(list);
        QVERIFY(QTest::qWaitForWindowExposed(wnd));
        wnd->MoveTo(CFeedListWnd::ListRect({200, 20, 577, 59}, {0, 0, 1024, 768}));
        QTRY_COMPARE(wnd->geometry(), QRect(201, 58, 376, 212));
        QTRY_COMPARE(wnd->ListBox()->geometry(), QRect(1, 14, 374, 197));
        delete wnd;
    }

    void standaloneListKeepsItsColoursAndCanBeRefilled() {
        CFeedListBox box;
        box.resize(300, 120);
        // The second SetItems replaces the whole content, leaving one row, and ItemAt past the end
        // returns an empty item. On its own the box paints the default background both on its row
        // and below it.
        box.SetItems(ThreeItems().items());
        box.SetItems(
            {Item("一つだけ", "http://b.example/", "B", DateTime::FromFields(2022, 2, 2))});
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.ItemAt(0).title, std::string("一つだけ"));
        QCOMPARE(box.ItemAt(1).title, std::string());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage image = box.viewport()->grab().toImage();
        QCOMPARE(image.pixel(2, 2), Rgb(CFeedListBox::kDefaultBackColour));
        QCOMPARE(image.pixel(2, 80), Rgb(CFeedListBox::kDefaultBackColour));
    }
};

RSSSCRODA_UI_TEST_MAIN(FeedListTest)
#include "FeedListTest.moc"
