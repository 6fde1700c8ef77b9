// What a screen reader finds in the strip's scroller: its lines, named by
// what they show and pressable, and its named buttons.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>

#include "UiTestEnvironment.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/ScrollerAccessible.h"

class StripAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void linesAndButtonsAreNamedAndPressable() {
        CScrollStaticRev2 scroller;
        scroller.resize(317, 39);
        scroller.show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&scroller);
        QVERIFY(face);
        QCOMPARE(face->childCount(), int(ScrollerAccessible::kPartCount));
        const struct {
            int part;
            QAccessible::Role role;
            const char* name;
        } parts[] = {
            {ScrollerAccessible::kFeedLine, QAccessible::Link, "見出しなし"},
            {ScrollerAccessible::kInfoLine, QAccessible::Link, "インフォなし"},
            {ScrollerAccessible::kOptions, QAccessible::Button, "オプション"},
            {ScrollerAccessible::kSwap, QAccessible::Button, "表示行の入れ替え"},
            {ScrollerAccessible::kFeedList, QAccessible::Button, "ヘッドライン一覧"},
            {ScrollerAccessible::kInfoList, QAccessible::Button, "インフォ一覧"},
        };
        for (const auto& p : parts) {
            QAccessibleInterface* part = face->child(p.part);
            QVERIFY(part);
            QCOMPARE(part->role(), p.role);
            QCOMPARE(part->text(QAccessible::Name), QString::fromUtf8(p.name));
            QCOMPARE(face->indexOfChild(part), p.part);
            QVERIFY(!part->rect().isEmpty());
            QVERIFY(part->actionInterface());
        }

        // A new entry renames its line, and the screen reader is told.
        RssItem item;
        item.siteName = "町だより";
        item.title = "図書館の読み聞かせ会";
        item.link = "http://news.example/1";
        item.feedUrl = "http://news.example/rss";
        // (The offscreen platform has no accessibility bridge, so the
        // name-changed event itself cannot be watched here.)
        scroller.SetFeedItem(item, 0x000000);
        const QString name = QStringLiteral("見出し：町だより　図書館の読み聞かせ会");
        QCOMPARE(face->child(ScrollerAccessible::kFeedLine)->text(QAccessible::Name), name);
        QCOMPARE(face->child(ScrollerAccessible::kFeedLine)->text(QAccessible::Description),
                 QStringLiteral("http://news.example/1"));

        // Pressing a line opens its entry; pressing a button acts as a click.
        QSignalSpy opened(&scroller, &CScrollStaticRev2::tickerOpenItem);
        QSignalSpy options(&scroller, &CScrollStaticRev2::optionsClicked);
        QSignalSpy list(&scroller, &CScrollStaticRev2::tickerShowList);
        const QString press = QAccessibleActionInterface::pressAction();
        face->child(ScrollerAccessible::kFeedLine)->actionInterface()->doAction(press);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].value<RssItem>().title, item.title);
        face->child(ScrollerAccessible::kInfoLine)->actionInterface()->doAction(press);
        QCOMPARE(opened.count(), 1);  // nothing to open
        face->child(ScrollerAccessible::kOptions)->actionInterface()->doAction(press);
        QCOMPARE(options.count(), 1);
        face->child(ScrollerAccessible::kFeedList)->actionInterface()->doAction(press);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list[0][0].toInt(), 1);  // the feed list, wherever its line is
        const bool below = scroller.Model().FeedBelow();
        face->child(ScrollerAccessible::kSwap)->actionInterface()->doAction(press);
        QCOMPARE(scroller.Model().FeedBelow(), !below);
        face->child(ScrollerAccessible::kFeedList)->actionInterface()->doAction(press);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list[1][0].toInt(), 1);
    }
};

RSSSCRODA_UI_TEST_MAIN(StripAccessibilityTest)
#include "StripAccessibilityTest.moc"
