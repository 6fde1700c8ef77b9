/*
 * Checks the ticker's context menu and the owner-drawn CIconMenu it is built from. Describe
 * flattens a menu into one string per action, so order, command ids and checkable flags are
 * compared in one go. Render grabs a menu as opaque RGB32 pixels for colour checks. The tests
 * cover the command ids and exclusive check groups, item measurement, pixel-level drawing of
 * columns, check boxes, separators, icons and selection, and mnemonic keys that reach into
 * submenus.
 */
#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>

#include "UiTestEnvironment.h"
#include "settings/CIconMenu.h"
#include "ticker/TickerMenu.h"

namespace {

// "text:id[c]" for every item, "-" for a separator, so one comparison shows
// the whole order.
QStringList Describe(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        // IdOf gives each action's command id; the submenu entries show 0.
        items << QStringLiteral("%1:%2%3")
                     .arg(action->text())
                     .arg(TickerMenu::IdOf(action))
                     .arg(action->isCheckable() ? "c" : "");
    }
    return items;
}

QImage Render(QMenu& menu) {
    return menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

}  // namespace

class IconMenuTest : public QObject {
    Q_OBJECT

private slots:
    void tickerMenuHasTheCommandsInOrder() {
        TickerMenu menu;
        QCOMPARE(menu.title(), QStringLiteral("メインメニュー用"));
        // The title and all nine top-level entries must match exactly, separators included.
        // Entries 2 and 3 open CIconMenu submenus, for transparency and for size.
        QCOMPARE(Describe(menu), QStringList({
                                     "オプション(&O):32784",
                                     "-",
                                     "半透明度の設定(&T):0",
                                     "表示サイズ域(&W):0",
                                     "常に手前に表示(&A):32785c",
                                     "-",
                                     "ヘルプ(&H):32830",
                                     "-",
                                     "終了(&X):32786",
                                 }));
        auto* transparency = qobject_cast<CIconMenu*>(menu.actions()[2]->menu());
        auto* size = qobject_cast<CIconMenu*>(menu.actions()[3]->menu());
        QVERIFY(transparency && size);
        QCOMPARE(Describe(*transparency), QStringList({"50%:32806c", "60%:32807c", "70%:32808c",
                                                       "80%:32809c", "90%:32810c", "100%:32811c"}));
        QCOMPARE(Describe(*size),
                 QStringList({"ノーマルモード(&N):32820c", "ワイドモード(&W):32821c"}));

        // Action(id) also finds actions inside the submenus, and an id with no command gives null.
        for (int id : {32784, 32785, 32786, 32806, 32811, 32820, 32821, 32830})
            QVERIFY2(menu.Action(id) && TickerMenu::IdOf(menu.Action(id)) == id,
                     qPrintable(QString::number(id)));
        QVERIFY(!menu.Action(32805));
        // The transparency ids run from 32806 to 32811 for 50 to 100 percent in steps of 10. A
        // percentage between steps maps as 75 does here, to the same id as 70.
        QCOMPARE(TickerMenu::TransparencyId(70), 32808);
        QCOMPARE(TickerMenu::TransparencyId(75), 32808);
        QCOMPARE(TickerMenu::TransparencyPercent(32811), 100);

        // One transparency and one size mode is checked at a time.
        menu.Action(32811)->setChecked(true);
        // Triggering 70% unchecks 100%, and triggering a checked entry again leaves it checked, as
        // in an exclusive group; the two size modes behave the same way.
        menu.Action(32808)->trigger();
        QVERIFY(menu.Action(32808)->isChecked());
        QVERIFY(!menu.Action(32811)->isChecked());
        menu.Action(32808)->trigger();  // choosing it again keeps it
        QVERIFY(menu.Action(32808)->isChecked());
        menu.Action(32820)->setChecked(true);
        menu.Action(32821)->trigger();
        QVERIFY(!menu.Action(32820)->isChecked());

        // Without a compositor the transparency submenu is not shown; it comes back.
        menu.SetTransparencyAvailable(false);
        // Only the submenu's action is hidden, and TransparencyAvailable reports the state back.
        QVERIFY(!menu.TransparencyMenu()->menuAction()->isVisible());
        QVERIFY(!menu.TransparencyAvailable());
        menu.SetTransparencyAvailable(true);
        QVERIFY(menu.TransparencyMenu()->menuAction()->isVisible());
    }

    // Item heights are fixed: 22 for commands and 6 for separators. The width is the
    // mnemonic-aware text width plus 22 for the icon column and 4 of gap, 26 in all. It never
    // drops below the widest text measured before, so after the long item even the short one
    // reports longText + 26.
    void measuresItemsByTheWidestText() {
        CIconMenu menu;
        QAction* longItem = menu.addAction(QStringLiteral("ずっと長い項目の名前(&L)"));
        QAction* separator = menu.addSeparator();
        QAction* shortItem = menu.addAction(QStringLiteral("短(&S)"));
        const QFontMetrics metrics(menu.font());
        const int longText =
            metrics.size(Qt::TextShowMnemonic, QStringLiteral("ずっと長い項目の名前(&L)")).width();

        QCOMPARE(menu.MeasureItem(shortItem).height(), 22);
        QCOMPARE(menu.MeasureItem(separator).height(), 6);
        const int shortWidth = menu.MeasureItem(shortItem).width();
        QCOMPARE(shortWidth,
                 metrics.size(Qt::TextShowMnemonic, QStringLiteral("短(&S)")).width() + 22 + 4);
        QCOMPARE(menu.MeasureItem(longItem), QSize(longText + 26, 22));
        // The width never shrinks below the widest text seen so far.
        QCOMPARE(menu.MeasureItem(shortItem).width(), longText + 26);

        // The menu's size hint adds kArrowSpace and 1 pixel of frame on each side to the width,
        // and 4 to the summed heights 22 + 6 + 22.
        menu.adjustSize();
        QCOMPARE(menu.actionGeometry(longItem).height(), 22);
        QCOMPARE(menu.actionGeometry(separator).height(), 6);
        // Frame (1 each side) and the submenu-arrow room right of the text.
        QCOMPARE(menu.sizeHint().width(), longText + 26 + CIconMenu::kArrowSpace + 2);
        QCOMPARE(menu.sizeHint().height(), 22 + 6 + 22 + 2 * 2);
    }

    void drawsColumnsCheckBoxSelectionAndIcons() {
        // The image list holds one red 16x16 pixmap, so icon index 0 draws red and index 1, past
        // the end, draws nothing.
        const QList<QPixmap> images = [] {
            QPixmap red(16, 16);
            red.fill(Qt::red);
            return QList<QPixmap>{red};
        }();
        CIconMenu menu;
        menu.SetImageList(&images);
        QAction* plain = menu.addAction(QStringLiteral("Plain"));
        QAction* checked = menu.addAction(QStringLiteral("Checked"));
        checked->setCheckable(true);
        checked->setChecked(true);
        QAction* separator = menu.addSeparator();
        QAction* iconic = menu.addAction(QStringLiteral("Icon"));
        menu.SetIconIndex(iconic, 0);
        QAction* noIcon = menu.addAction(QStringLiteral("No icon"));
        menu.SetIconIndex(noIcon, 1);  // past the end of the list
        QAction* disabled = menu.addAction(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        // The menu is popped up and exposed so that actionGeometry reports the laid-out rectangles
        // used below.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        QImage image = Render(menu);
        const QRect p = menu.actionGeometry(plain);
        // The icon column spans x 0 to 21 of each item, and the background begins at x 22.
        QCOMPARE(Pixel(image, p.left() + 2, p.top() + 2), CIconMenu::kIconColumnColor);
        QCOMPARE(Pixel(image, p.left() + 21, p.bottom()), CIconMenu::kIconColumnColor);
        QCOMPARE(Pixel(image, p.left() + 22, p.top() + 2), CIconMenu::kBackgroundColor);
        QCOMPARE(Pixel(image, p.right(), p.top()), CIconMenu::kBackgroundColor);
        // The text begins at 26 pixels.
        int firstInk = -1;
        // The first non-background column after the icon column must be 26 to 28 pixels in, which
        // allows for the glyph's side bearing.
        for (int x = p.left() + 22; x < p.right() && firstInk < 0; ++x)
            for (int y = p.top(); y <= p.bottom(); ++y)
                if (Pixel(image, x, y) != CIconMenu::kBackgroundColor) {
                    firstInk = x - p.left();
                    break;
                }
        QVERIFY2(firstInk >= 26 && firstInk <= 28, qPrintable(QString::number(firstInk)));

        // Check box: frame and fill inset by 1 in the icon column, a black
        // 7-pixel check mark centred (its lowest point in column 2).
        const QRect c = menu.actionGeometry(checked);
        QCOMPARE(Pixel(image, c.left(), c.top()), CIconMenu::kIconColumnColor);
        QCOMPARE(Pixel(image, c.left() + 1, c.top() + 1), CIconMenu::kCheckFrameColor);
        QCOMPARE(Pixel(image, c.left() + 20, c.bottom() - 1), CIconMenu::kCheckFrameColor);
        QCOMPARE(Pixel(image, c.left() + 3, c.top() + 3), CIconMenu::kCheckFillColor);
        // For a 22-pixel row the mark box starts at left + 1 + (20 - 7) / 2 = left + 7 and at top
        // + 1 + (22 - 2 - 7) / 2 = top + 7. Its lowest point is column 2, row 6 and its top-right
        // is column 6, row 0, while column 6, row 3 is still fill.
        const int markLeft = c.left() + 1 + (20 - 7) / 2;
        const int markTop = c.top() + 1 + (c.height() - 2 - 7) / 2;
        QCOMPARE(Pixel(image, markLeft + 2, markTop + 6), CIconMenu::kCheckMarkColor);
        QCOMPARE(Pixel(image, markLeft + 6, markTop), CIconMenu::kCheckMarkColor);
        QCOMPARE(Pixel(image, markLeft + 6, markTop + 3), CIconMenu::kCheckFillColor);

        const QRect s = menu.actionGeometry(separator);
        const int middle = s.top() + s.height() / 2;
        // The separator is a 1-pixel line in the disabled colour on the item's middle row, from x
        // 26 to the right edge.
        QCOMPARE(Pixel(image, s.left() + 26, middle), CIconMenu::kDisabledColor);
        QCOMPARE(Pixel(image, s.right(), middle), CIconMenu::kDisabledColor);
        QCOMPARE(Pixel(image, s.left() + 25, middle), CIconMenu::kBackgroundColor);
        QCOMPARE(Pixel(image, s.left() + 26, middle - 1), CIconMenu::kBackgroundColor);

        const QRect i = menu.actionGeometry(iconic);
        // The 16-pixel icon is centred, so (11, 11) falls inside it while (2, 2) keeps the column
        // colour.
        QCOMPARE(Pixel(image, i.left() + 11, i.top() + 11), QColor(Qt::red));
        QCOMPARE(Pixel(image, i.left() + 2, i.top() + 2), CIconMenu::kIconColumnColor);
        const QRect n = menu.actionGeometry(noIcon);
        QCOMPARE(Pixel(image, n.left() + 11, n.top() + 11), CIconMenu::kIconColumnColor);

        // Disabled text has no black pixels.
        const QRect d = menu.actionGeometry(disabled);
        // A disabled item uses the normal text colour nowhere to the right of the icon column.
        for (int x = d.left() + 26; x < d.right(); ++x)
            for (int y = d.top(); y <= d.bottom(); ++y)
                QVERIFY(Pixel(image, x, y) != CIconMenu::kTextColor);

        // Selection: framed item, filled inset by 1, the icon column included.
        menu.setActiveAction(plain);
        // Selection frames the whole item, icon column included, and fills it inset by 1.
        image = Render(menu);
        QCOMPARE(Pixel(image, p.left(), p.top()), CIconMenu::kSelectionFrameColor);
        QCOMPARE(Pixel(image, p.right(), p.bottom()), CIconMenu::kSelectionFrameColor);
        QCOMPARE(Pixel(image, p.left() + 2, p.top() + 2), CIconMenu::kSelectionFillColor);
        QCOMPARE(Pixel(image, p.right() - 1, p.top() + 1), CIconMenu::kSelectionFillColor);
        // A disabled item is never drawn selected.
        menu.setActiveAction(disabled);
        // Making the disabled action active still leaves its row in the background colour.
        image = Render(menu);
        QCOMPARE(Pixel(image, d.right(), d.top()), CIconMenu::kBackgroundColor);
        menu.close();
    }

    void mnemonicKeysTriggerCommands() {
        TickerMenu menu;
        QSignalSpy triggered(&menu, &QMenu::triggered);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // X triggers the exit command and closes the menu.
        QTest::keyClick(&menu, Qt::Key_X);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(TickerMenu::IdOf(triggered[0][0].value<QAction*>()), TickerMenu::kExit);
        QVERIFY(!menu.isVisible());

        // A submenu opens by its mnemonic; its commands reach the top menu.
        triggered.clear();
        // Normal mode is checked first, so the switch to wide mode can be seen unchecking it.
        menu.Action(TickerMenu::kNormalMode)->setChecked(true);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // W opens the size submenu, which becomes the active popup, and W there picks wide mode.
        // The top menu still emits triggered, and the size modes stay exclusive.
        QTest::keyClick(&menu, Qt::Key_W);
        auto* size = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(size && size != &menu);
        QTest::keyClick(size, Qt::Key_W);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(TickerMenu::IdOf(triggered[0][0].value<QAction*>()), TickerMenu::kWideMode);
        QVERIFY(menu.Action(TickerMenu::kWideMode)->isChecked());
        QVERIFY(!menu.Action(TickerMenu::kNormalMode)->isChecked());
    }
};

RSSSCRODA_UI_TEST_MAIN(IconMenuTest)
#include "IconMenuTest.moc"
