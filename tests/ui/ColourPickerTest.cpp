/*
 * Exercises the colour picker from its data up to its widgets: the table of forty named colours
 * and how a colour value is described, keyboard movement through the grid and the two text rows
 * around it, the palette's pixel layout, where the popup is placed on a screen, and the button's
 * notifications, drawing and accessibility. The widget tests drive a CColourPickerXP with
 * simulated keys and mouse clicks and reach its open popup through Palette(). A null Palette() is
 * how each test sees that the popup has closed. SignalLog records every signal in order, so a
 * whole sequence of notifications can be compared at once.
 */
#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include "UiTestEnvironment.h"
#include "settings/CColourPalette.h"
#include "settings/CColourPickerXP.h"
#include "settings/ColourTable.h"
#include "settings/PaletteLayout.h"
#include "settings/PaletteNavigator.h"
#include "settings/PopupPlacement.h"
#include "settings/QtColorref.h"

namespace {

constexpr int kAuto = PaletteNavigator::kAutomaticBox;
constexpr int kMore = PaletteNavigator::kCustomBox;
// The stored value meaning "Automatic". The tests pass it like any other colour and expect it back
// from Colour().
constexpr quint32 kMarker = ColourTable::kAutomatic;

// Lowercase hex without leading zeros, so red 0x0000FF logs as "ff" and black as "0". The expected
// logs below are written in this form.
QString Hex(quint32 colour) {
    return QString::number(colour, 16);
}

// Every notification of a picker as one line each, in the order they came.
struct SignalLog {
    QStringList lines;

    // Each line is the signal's short name followed by its colour in Hex form, so a run compares
    // as one QStringList.
    explicit SignalLog(CColourPickerXP& picker) {
        QObject::connect(&picker, &CColourPickerXP::selectionChanged,
                         [this](quint32 c) { lines << "change " + Hex(c); });
        QObject::connect(&picker, &CColourPickerXP::dropDown,
                         [this](quint32 c) { lines << "drop " + Hex(c); });
        QObject::connect(&picker, &CColourPickerXP::closeUp, [this] { lines << "close"; });
        QObject::connect(&picker, &CColourPickerXP::selectionEndOk,
                         [this](quint32 c) { lines << "ok " + Hex(c); });
        QObject::connect(&picker, &CColourPickerXP::selectionEndCancel,
                         [this](quint32 c) { lines << "cancel " + Hex(c); });
    }
};

// Keys as letters: L R U D, E Enter, S Space, X Escape, 4 F4.
void Type(QWidget* widget, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        // Any letter not listed falls through to F4, including '4'.
        const Qt::Key key = *k == 'L'   ? Qt::Key_Left
                            : *k == 'R' ? Qt::Key_Right
                            : *k == 'U' ? Qt::Key_Up
                            : *k == 'D' ? Qt::Key_Down
                            : *k == 'E' ? Qt::Key_Return
                            : *k == 'S' ? Qt::Key_Space
                            : *k == 'X' ? Qt::Key_Escape
                                        : Qt::Key_F4;
        QTest::keyClick(widget, key);
    }
}

QColor SwatchPixel(CColourPickerXP& picker) {
    const QImage image = picker.grab().toImage();
    // Samples one third across and halfway down, a point the tests expect to show the swatch
    // colour.
    return image.pixelColor(image.width() / 3, image.height() / 2);
}

}  // namespace

class ColourPickerTest : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsFortyNamedColours() {
        struct Row {
            const char* name;
            int r, g, b;
        };
        // Expected names and RGB components in table order. The trailing space in "Pale green " is
        // part of the stored name.
        const Row want[] = {
            {"Black", 0, 0, 0},
            {"Brown", 165, 42, 0},
            {"Dark Olive Green", 0, 64, 64},
            {"Dark Green", 0, 85, 0},
            {"Dark Teal", 0, 0, 94},
            {"Dark blue", 0, 0, 139},
            {"Indigo", 75, 0, 130},
            {"Dark grey", 40, 40, 40},
            {"Dark red", 139, 0, 0},
            {"Orange", 255, 104, 32},
            {"Dark yellow", 139, 139, 0},
            {"Green", 0, 147, 0},
            {"Teal", 56, 142, 142},
            {"Blue", 0, 0, 255},
            {"Blue-grey", 123, 123, 192},
            {"Grey - 40", 102, 102, 102},
            {"Red", 255, 0, 0},
            {"Light orange", 255, 173, 91},
            {"Lime", 50, 205, 50},
            {"Sea green", 60, 179, 113},
            {"Aqua", 127, 255, 212},
            {"Light blue", 125, 158, 192},
            {"Violet", 128, 0, 128},
            {"Grey - 50", 128, 128, 128},
            {"Pink", 255, 192, 203},
            {"Gold", 255, 215, 0},
            {"Yellow", 255, 255, 0},
            {"Bright green", 0, 255, 0},
            {"Turquoise", 64, 224, 208},
            {"Skyblue", 192, 255, 255},
            {"Plum", 72, 0, 72},
            {"Light grey", 192, 192, 192},
            {"Rose", 255, 228, 225},
            {"Tan", 210, 180, 140},
            {"Light yellow", 255, 255, 224},
            {"Pale green ", 152, 251, 152},
            {"Pale turquoise", 175, 238, 238},
            {"Pale blue", 104, 131, 139},
            {"Lavender", 230, 230, 250},
            {"White", 255, 255, 255},
        };
        const auto table = ColourTable::Entries();
        // std::size(want) is 40, so the table must hold exactly forty entries, and the loop checks
        // each one by index.
        QCOMPARE(table.size(), std::size(want));
        for (std::size_t i = 0; i < table.size(); ++i) {
            const QString row = QString::number(i);
            QVERIFY2(QString::fromUtf8(table[i].name) == want[i].name, qPrintable(row));
            QVERIFY2(ToQColor(table[i].colorref) == QColor(want[i].r, want[i].g, want[i].b),
                     qPrintable(row));
        }
        // COLORREF is 0x00BBGGRR: brown is stored as 0x002AA5.
        QCOMPARE(table[1].colorref, 0x002AA5u);
        // ToColorref is the reverse of ToQColor: red goes to the low byte and blue to the third.
        QCOMPARE(ToColorref(QColor(165, 42, 0)), 0x002AA5u);

        struct Described {
            quint32 colour;
            const char* want;
        };
        // Describe gives "Automatic" for the marker and the table name for a listed colour.
        // 0x98FB98 is R 0x98, G 0xFB, B 0x98, the "Pale green " entry, described without its
        // trailing space. Any other colour reads as #RRGGBB, so 0x123456 gives #563412.
        for (const Described& d : {Described{kMarker, "Automatic"},
                                   {0x98FB98, "Pale green"},
                                   {0x0000FF, "Red"},
                                   {0x123456, "#563412"}})
            QCOMPARE(QString::fromStdString(ColourTable::Describe(d.colour)), QString(d.want));
        // White is the last entry, index 39. A colour not in the table gives -1.
        QCOMPARE(ColourTable::IndexOf(0xFFFFFF), 39);
        QCOMPARE(ColourTable::IndexOf(0x123456), -1);
    }

    void keysMoveThroughTheGridAndTheTextRowsWrapping() {
        struct Case {
            quint32 initial;
            const char* keys;
            std::vector<int> boxes;  // the highlight after each key
        };
        // The grid has 8 columns, so Up and Down step by 8 and Left and Right by 1. Moving past
        // the grid wraps through the Automatic row above it and the More Colors row below it. Red
        // 0x0000FF is index 16: Up gives 8, Right 9, Left 8, Up 0. Sea green at 35 sits in column
        // 3, and that column survives both text rows.
        const Case cases[] = {
            {kMarker, "DU", {0, kAuto}},
            {kMarker, "U", {kMore}},
            {0x005500, "UD", {kAuto, 3}},  // the column is kept across "Automatic"
            {0x8E8E38, "DDDD", {20, 28, 36, kMore}},
            {0x98FB98, "DDD", {kMore, kAuto, 3}},
            {0xFFFFFF, "RRR", {kMore, kAuto, 0}},
            {0x000000, "LLL", {kAuto, kMore, 39}},
            {0x123456, "U", {32}},  // not in the table: starts on "More Colors..."
            {0x0000FF, "URLU", {8, 9, 8, 0}},
        };
        for (const Case& c : cases) {
            // A fresh navigator starts on the initial colour's box. The marker starts on
            // Automatic, which is why "D" reaches 0 and "U" reaches More Colors.
            PaletteNavigator navigator(ColourTable::Entries(), c.initial);
            for (std::size_t i = 0; c.keys[i]; ++i) {
                const char k = c.keys[i];
                navigator.Move(k == 'L'   ? PaletteNavigator::Direction::kLeft
                               : k == 'R' ? PaletteNavigator::Direction::kRight
                               : k == 'U' ? PaletteNavigator::Direction::kUp
                                          : PaletteNavigator::Direction::kDown);
                QVERIFY2(navigator.Highlight() == c.boxes[i],
                         qPrintable(QStringLiteral("%1 %2: key %3 gave %4")
                                        .arg(Hex(c.initial), c.keys)
                                        .arg(i)
                                        .arg(navigator.Highlight())));
            }
        }
    }

    void paletteLaysOutEighteenPixelCells() {
        // Cells are 18 pixels apart across and down, inside a 2-pixel border, so the width is 8 ×
        // 18 + 2 × 2 = 148. The Automatic row is 13 + 4 × 2 + 2 = 23 high and lies wholly above
        // the grid. More Colors lies below it.
        const PaletteLayout layout(40, 8, 60, 13);
        QCOMPARE(layout.Box(0).width(), 18);
        QCOMPARE(layout.Box(9).left - layout.Box(8).left, 18);
        QCOMPARE(layout.Box(9).top - layout.Box(1).top, 18);
        QCOMPARE(layout.Box(39).bottom - layout.Box(0).top, 5 * 18);
        QCOMPARE(layout.Width(), 8 * 18 + 2 * 2);
        QCOMPARE(layout.Box(kAuto).height(), 13 + 4 * 2 + 2);
        QVERIFY(layout.Box(kAuto).bottom <= layout.Box(0).top);
        QVERIFY(layout.Box(kMore).top >= layout.Box(39).bottom);
        // Every box from kMore up to 39 must map its own centre back to itself through BoxAt. The
        // corner (0, 0) hits no box.
        for (int box = kMore; box < 40; ++box) {
            const PixelRect r = layout.Box(box);
            QCOMPARE(layout.BoxAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), box);
        }
        QCOMPARE(layout.BoxAt(0, 0), PaletteNavigator::kNoBox);
        // A wider text row centres the grid.
        const PaletteLayout wide(40, 8, 300, 13);
        // The gap from the left border to box 0 must equal the gap from box 7, the end of the
        // first row, to the right border.
        QCOMPARE(wide.Box(0).left - 2, wide.Width() - 2 - wide.Box(7).right);
    }

    void placesThePaletteOnTheScreen() {
        const PixelRect screen{0, 0, 1000, 800};
        struct Case {
            const char* what;
            PixelRect button;
            int wantLeft, wantTop;
        };
        // The popup is 150 by 130. It opens below the button with left edges aligned and is
        // shifted to stay on the screen. At the right edge, left = 1000 − 150 = 850. Past the left
        // edge it is clamped to 0. When 130 pixels don't fit below 722, it goes above: top = 700 −
        // 130 = 570.
        const Case cases[] = {
            {"below, left-aligned", {100, 100, 180, 122}, 100, 122},
            {"moved left at the right edge", {950, 100, 1000, 122}, 850, 122},
            {"moved right at the left edge", {-30, 100, 50, 122}, 0, 122},
            {"above at the bottom edge", {100, 700, 180, 722}, 100, 570},
            {"above and left in the corner", {960, 760, 1000, 782}, 850, 630},
        };
        for (const Case& c : cases) {
            const PixelRect placed = PlacePopup(c.button, 150, 130, screen);
            QVERIFY2(
                placed == (PixelRect{c.wantLeft, c.wantTop, c.wantLeft + 150, c.wantTop + 130}),
                c.what);
        }
        // A second screen to the right keeps its own edges.
        const PixelRect right = PlacePopup({1990, 10, 2000, 30}, 150, 130, {1000, 0, 2000, 800});
        // The clamp uses this screen's right edge: 2000 − 150 = 1850, not the first screen's 1000.
        QCOMPARE(right.left, 1850);

        // The widget asks for the same near the bottom of its screen.
        CColourPickerXP picker;
        picker.resize(60, 22);
        const QRect area = picker.screen()->availableGeometry();
        // Thirty pixels above the bottom of the available area leaves no room below the button, so
        // the popup must open above it.
        picker.move(area.left() + 10, area.bottom() - 30);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.OpenPalette();
        QVERIFY(picker.Palette());
        const QRect button(picker.mapToGlobal(QPoint(0, 0)), picker.size());
        // QRect::bottom() is top + height − 1, so this puts the palette's last pixel row directly
        // above the button's first.
        QCOMPARE(picker.Palette()->geometry().bottom(), button.top() - 1);
        // Escape closes the popup before the picker goes out of scope.
        Type(picker.Palette(), "X");
    }

    void choicesEndWithTheirNotifications() {
        struct Case {
            const char* what;
            quint32 initial;
            const char* keys;
            std::optional<quint32> dialog;  // what "More Colors..." returns
            quint32 stored;
            QStringList log;
        };
        // Moving the highlight emits selectionChanged with the highlighted box's colour, while
        // Colour() keeps the initial value until the last key. Reaching More Colors reports the
        // current colour. Enter or Space logs close and ok, and then a change only when the stored
        // colour differs from the initial one. Escape or a cancelled dialog logs close and a
        // cancel carrying the initial colour. From red at 16, "UUU" passes Dark red 8, Black 0 and
        // Automatic.
        const Case cases[] = {
            {"Automatic stores the marker",
             0x0000FF,
             "UUUE",
             std::nullopt,
             kMarker,
             {"drop ff", "change 8b", "change 0", "change ff000000", "close", "ok ff000000",
              "change ff000000"}},
            {"Escape restores and cancels",
             0x0000FF,
             "RX",
             std::nullopt,
             0x0000FF,
             {"drop ff", "change 5badff", "close", "cancel ff"}},
            {"the same colour ends without a change",
             0x0000FF,
             "E",
             std::nullopt,
             0x0000FF,
             {"drop ff", "close", "ok ff"}},
            {"Space chooses",
             kMarker,
             "DS",
             std::nullopt,
             0x000000,
             {"drop ff000000", "change 0", "close", "ok 0", "change 0"}},
            {"More Colors takes the dialog's colour",
             0x0000FF,
             "UUUUE",
             0x123456,
             0x123456,
             {"drop ff", "change 8b", "change 0", "change ff000000", "change ff", "close",
              "ok 123456", "change 123456"}},
            {"More Colors cancelled",
             0x0000FF,
             "UUUUE",
             std::nullopt,
             0x0000FF,
             {"drop ff", "change 8b", "change 0", "change ff000000", "change ff", "close",
              "cancel ff"}},
        };
        for (const Case& c : cases) {
            CColourPickerXP picker;
            picker.SetColour(c.initial);
            std::vector<quint32> asked;
            // The hook records the colour it is asked with. Returning std::nullopt makes the
            // choice end in a cancel, as the last case logs.
            picker.SetColourDialog([&](quint32 current, QWidget*) {
                asked.push_back(current);
                return c.dialog;
            });
            SignalLog log(picker);
            // Down on the closed button opens the palette and logs drop with the current colour.
            QTest::keyClick(&picker, Qt::Key_Down);
            QVERIFY2(picker.Palette(), c.what);
            // The button keeps its colour while the highlight moves.
            const std::string keys = c.keys;
            // Every key but the last only moves the highlight; the last key ends the choice.
            Type(picker.Palette(), keys.substr(0, keys.size() - 1).c_str());
            QVERIFY2(picker.Colour() == c.initial, c.what);
            Type(picker.Palette(), keys.substr(keys.size() - 1).c_str());

            QVERIFY2(!picker.Palette(), c.what);
            QVERIFY2(picker.Colour() == c.stored, c.what);
            QVERIFY2(log.lines == c.log, qPrintable(QString(c.what) + ": " + log.lines.join(", ")));
            const bool custom = std::string(c.what).starts_with("More");
            // Only the More Colors cases call the dialog, once each, passing the initial colour.
            QVERIFY2(asked == (custom ? std::vector<quint32>{c.initial} : std::vector<quint32>{}),
                     c.what);
        }
    }

    void trackedSelectionFollowsTheHighlightUntilCancelled() {
        CColourPickerXP picker;
        picker.SetColour(0x0000FF);
        // With tracking on, Colour() follows the highlight. Right from red at 16 reaches Light
        // orange, 255,173,91, stored as 0x5BADFF. Escape restores red, and the log matches the
        // untracked Escape case.
        picker.SetTrackSelection(true);
        SignalLog log(picker);
        picker.OpenPalette();
        Type(picker.Palette(), "R");
        QCOMPARE(picker.Colour(), 0x5BADFFu);
        Type(picker.Palette(), "X");
        QCOMPARE(picker.Colour(), 0x0000FFu);
        QCOMPARE(log.lines, QStringList({"drop ff", "change 5badff", "close", "cancel ff"}));
    }

    void opensByClickSpaceDownAndF4ButNotUp() {
        CColourPickerXP picker;
        picker.SetColour(0x00FFFF);
        SignalLog log(picker);
        // Up leaves the button closed, while Space, F4 and a left click each open it.
        QTest::keyClick(&picker, Qt::Key_Up);
        QVERIFY(!picker.Palette());
        QTest::keyClick(&picker, Qt::Key_Space);
        QVERIFY(picker.Palette());
        Type(picker.Palette(), "X");
        log.lines.clear();
        QTest::keyClick(&picker, Qt::Key_F4);
        QVERIFY(picker.Palette());
        // The highlight starts on the current colour's box: 0x00FFFF is Yellow, index 26.
        QCOMPARE(picker.Palette()->Navigator().Highlight(), 26);
        // Closed from outside, as a click elsewhere closes a popup: a cancel.
        picker.Palette()->hide();
        QVERIFY(!picker.Palette());
        // The earlier Space open was cleared from the log, so only the F4 open shows, ending with
        // close and a cancel carrying the unchanged yellow.
        QCOMPARE(log.lines, QStringList({"drop ffff", "close", "cancel ffff"}));

        log.lines.clear();
        // The mouse steps need a shown, exposed widget. The keyboard opens above happened without
        // showing it.
        picker.resize(60, 22);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTest::mouseClick(&picker, Qt::LeftButton);
        CColourPalette* palette = picker.Palette();
        QVERIFY(palette);
        const QPoint blue = palette->BoxRect(13).center();
        // Hovering alone moves the highlight to Blue, box 13, stored as 0xFF0000, and logs a
        // change before any click.
        QTest::mouseMove(palette, blue);
        QCOMPARE(palette->Navigator().Highlight(), 13);
        // The click chooses the hovered box, so the log ends with close, ok and a change.
        QTest::mouseClick(palette, Qt::LeftButton, {}, blue);
        QCOMPARE(picker.Colour(), 0xFF0000u);
        QCOMPARE(log.lines, QStringList({"drop ffff", "change ff0000", "close", "ok ff0000",
                                         "change ff0000"}));
    }

    void drawsTheColourOrTheDefaultColour() {
        CColourPickerXP picker;
        picker.resize(60, 22);
        // Before any SetColour the picker holds the marker, so the swatch paints the default
        // colour, green, instead.
        picker.SetDefaultColour(0x00FF00);
        QCOMPARE(picker.Colour(), kMarker);  // Automatic at first
        QCOMPARE(SwatchPixel(picker), QColor(0, 255, 0));
        // 0x2068FF is R 0xFF, G 0x68, B 0x20, the Orange entry, and it is drawn as set.
        picker.SetColour(0x2068FF);
        QCOMPARE(SwatchPixel(picker), QColor(255, 104, 32));
        QCOMPARE(picker.DisplayedColour(), 0x2068FFu);

        picker.OpenPalette();
        CColourPalette* palette = picker.Palette();
        const QImage image = palette->grab().toImage();
        // Cells are painted in their table colours: box 13 Blue and box 1 Brown.
        QCOMPARE(image.pixelColor(palette->BoxRect(13).center()), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(palette->BoxRect(1).center()), QColor(165, 42, 0));
        // Unlike Describe, BoxName keeps the stored trailing space.
        QCOMPARE(palette->BoxName(35), QStringLiteral("Pale green "));  // the tooltip
        Type(palette, "X");
    }

    void screenReadersGetNamesRolesAndValues() {
        QWidget page;
        auto* label = new QLabel(QStringLiteral("背景色(&B)"), &page);
        auto* picker = new CColourPickerXP(&page);
        // As the label's buddy, the picker takes the label text as its accessible name, with the
        // mnemonic ampersand removed.
        label->setBuddy(picker);
        auto* row = new QHBoxLayout(&page);
        row->addWidget(label);
        row->addWidget(picker);

        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(picker);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("背景色(B)"));
        QVERIFY(button->state().hasPopup);
        QVERIFY(button->state().focusable);
        struct Value {
            quint32 colour;
            const char* want;
        };
        // Value and Description both give Describe's text for the current colour.
        for (const Value& v :
             {Value{kMarker, "Automatic"}, {0x98FB98, "Pale green"}, {0x123456, "#563412"}}) {
            picker->SetColour(v.colour);
            QCOMPARE(button->text(QAccessible::Value), QString(v.want));
            QCOMPARE(button->text(QAccessible::Description), QString(v.want));
        }

        picker->SetColour(0x0000FF);
        QVERIFY(button->actionInterface());
        // The press action opens the palette as a click does.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        CColourPalette* palette = picker->Palette();
        QVERIFY(palette);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(palette);
        QCOMPARE(list->role(), QAccessible::List);
        // 42 children: Automatic at 0, the forty colours at 1 to 40 (box index plus one) and More
        // Colors at 41. Names are trimmed, so child 36 reads "Pale green".
        QCOMPARE(list->childCount(), 42);
        struct Item {
            int index;
            const char* name;
        };
        for (const Item& item :
             {Item{0, "Automatic"}, {1, "Black"}, {36, "Pale green"}, {41, "More Colors..."}}) {
            QAccessibleInterface* child = list->child(item.index);
            QVERIFY(child);
            QCOMPARE(child->text(QAccessible::Name), QString(item.name));
            QCOMPARE(child->role(), QAccessible::ListItem);
            QCOMPARE(child->parent(), list);
            QCOMPARE(list->indexOfChild(child), item.index);
        }
        // Child 17 is box 16, Red, described as uppercase #RRGGBB.
        QCOMPARE(list->child(17)->text(QAccessible::Description), QStringLiteral("#FF0000"));
        // The focused child follows the highlight, which starts on the current colour, Red.
        QCOMPARE(list->focusChild()->text(QAccessible::Name), QStringLiteral("Red"));
        QVERIFY(list->focusChild()->state().focused);
        Type(palette, "L");
        // Left moves focus to box 15, Grey - 40, and child 17 loses its focused state.
        QCOMPARE(list->focusChild()->text(QAccessible::Name), QStringLiteral("Grey - 40"));
        QVERIFY(!list->child(17)->state().focused);
        // Enter chooses the highlighted colour, and the button's value then reads its name.
        Type(palette, "E");
        QCOMPARE(button->text(QAccessible::Value), QStringLiteral("Grey - 40"));
    }
};

RSSSCRODA_UI_TEST_MAIN(ColourPickerTest)
#include "ColourPickerTest.moc"
