/*
 * Checks the settings dialog's custom widgets in three ways: by painting them off screen and
 * reading pixels, by querying their accessibility interfaces, and by calling their pure helper
 * functions with tables of cases. The gradient rows checked in the first test are the same rows
 * the swatch test then expects on screen. The file-filter translation checked on its own reappears
 * in the browse button's file request. Button tests replace the file dialog with a recording
 * chooser, so no dialog opens and each request can be inspected. Colours are taken from the
 * controls' own constants, so the checks follow their palettes.
 */
#include <QAbstractItemView>
#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "UiTestEnvironment.h"
#include "settings/CBrowseButton.h"
#include "settings/CColorStatic.h"
#include "settings/CFontCombo.h"
#include "settings/CReadonlyEdit.h"
#include "settings/FileDialogFilter.h"
#include "settings/FontFamilyFilter.h"
#include "settings/QtColorref.h"
#include "settings/SwatchGradient.h"
#include "ticker/SystemFontRasterizer.h"

namespace {

// Converting to RGB32 gives every grab one opaque format, so pixelColor can be compared directly
// with the opaque colours the controls paint.
QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A browse button whose chooser records the requests and answers `answer`.
struct RecordingChooser {
    // Every request the button made, in order; the tests expect exactly one per opening.
    QList<CBrowseButton::Request> requests;
    QString answer;

    // The lambda captures this, so the recorder must stay alive as long as the button can call its
    // chooser; the parent widget argument is ignored.
    void Attach(CBrowseButton& button) {
        button.SetChooser([this](const CBrowseButton::Request& request, QWidget*) {
            requests << request;
            return answer;
        });
    }
};

}  // namespace

class CustomControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Every channel gets the same offset, chosen by the row's place in the height. With height 20,
    // row 10 adds 0x10, so 0x204060 becomes 0x305070; row 5 adds 0x08, row 18 adds 0x20, and row
    // 19 falls back to 0x10. Each channel clips at 0xFF on its own: 0xF0F8E8 plus 0x10 gives
    // 0xFFFFF8.
    void gradientRisesAndFallsBackSaturating() {
        struct Case {
            const char* what;
            quint32 colour;
            int height;
            int row;
            quint32 want;
        };
        const Case cases[] = {
            {"top is the colour", 0x204060, 20, 0, 0x204060},
            {"half-way is 16 lighter", 0x204060, 20, 10, 0x305070},
            {"a quarter is between", 0x204060, 20, 5, 0x284868},
            {"90 % is 32 lighter", 0x204060, 20, 18, 0x406080},
            {"towards the bottom it returns", 0x204060, 20, 19, 0x305070},
            {"channels saturate alone", 0xF0F8E8, 20, 10, 0xFFFFF8},
            {"odd heights too", 0x000000, 7, 3, 0x101010},
        };
        for (const Case& c : cases) {
            const auto rows = SwatchGradientRows(c.colour, c.height);
            QVERIFY2(rows.size() == static_cast<std::size_t>(c.height), c.what);
            // On failure the message prints the row that was actually produced, in hexadecimal, so
            // a wrong channel can be read off directly.
            QVERIFY2(rows[static_cast<std::size_t>(c.row)] == c.want,
                     qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(
                         rows[static_cast<std::size_t>(c.row)], 6, 16)));
        }
        // White is saturated in every channel, so every row of every height stays 0xFFFFFF.
        for (int height : {1, 2, 10, 33})
            for (quint32 row : SwatchGradientRows(0xFFFFFF, height)) QCOMPARE(row, 0xFFFFFFu);
        // A zero height yields no rows rather than failing.
        QVERIFY(SwatchGradientRows(0x123456, 0).empty());
    }

    // The page's window colour is set to the unusual (1, 2, 3), so pixels outside the swatch's
    // rounded corners can be told apart from the gradient.
    void swatchPaintsTheGradientInRoundedCorners() {
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette background = page.palette();
        background.setColor(QPalette::Window, QColor(1, 2, 3));
        page.setPalette(background);
        auto* swatch = new CColorStatic(&page);
        swatch->setGeometry(0, 0, 40, 20);
        page.resize(40, 20);
        swatch->SetColour(0x204060);
        const QImage image = Grab(page);
        // Height 20 matches the swatch's geometry, so the pixels down its middle column must equal
        // the helper's rows.
        const auto rows = SwatchGradientRows(0x204060, 20);
        for (int y : {1, 5, 10, 18})
            QCOMPARE(image.pixelColor(20, y), ToQColor(rows[static_cast<std::size_t>(y)]));
        // The extreme corners show the page, which proves the corners are cut. Point (3, 0) on the
        // top edge already shows the gradient's first row.
        QCOMPARE(image.pixelColor(0, 0), QColor(1, 2, 3));
        QCOMPARE(image.pixelColor(39, 19), QColor(1, 2, 3));
        QCOMPARE(image.pixelColor(3, 0), ToQColor(rows[0]));

        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(swatch);
        QCOMPARE(access->role(), QAccessible::Graphic);
        // The value text treats the low byte as red, so 0x204060 is announced as #604020; white is
        // announced by name instead of by code.
        QCOMPARE(access->text(QAccessible::Value), QStringLiteral("#604020"));
        swatch->SetColour(0xFFFFFF);
        QCOMPARE(access->text(QAccessible::Value), QStringLiteral("White"));
    }

    // An entry is dropped if its name is empty, if it begins with '@', or if either flag is false.
    // The rest come back sorted without regard to case, which is why "b Mincho" sits between "A
    // Gothic" and "IPAゴシック" rather than after "Noto Sans CJK JP".
    void fontFilterKeepsScalableJapaneseHorizontalFaces() {
        const std::vector<FontFamilyInfo> families = {
            {"IPAゴシック", true, true},
            {"@IPAゴシック", true, true},
            {"DejaVu Sans", true, false},
            {"Fixed", false, true},
            {"b Mincho", true, true},
            {"A Gothic", true, true},
            {"", true, true},
            {"Noto Sans CJK JP", true, true},
        };
        const std::vector<std::string> want = {"A Gothic", "b Mincho", "IPAゴシック",
                                               "Noto Sans CJK JP"};
        QVERIFY(FilterFontFamilies(families) == want);
    }

    void fontListShowsInstalledJapaneseFamiliesInFourteenPixelRows() {
        CFontCombo combo;
        QStringList listed;
        // The combo's entries must equal JapaneseFamilies() exactly, and each must be scalable,
        // free of a leading '@' and report the Japanese writing system. This makes the check hold
        // on whatever fonts the machine has.
        for (int i = 0; i < combo.count(); ++i) listed << combo.itemText(i);
        QCOMPARE(listed, CFontCombo::JapaneseFamilies());
        for (const QString& family : listed) {
            QVERIFY2(!family.startsWith('@'), qPrintable(family));
            QVERIFY2(QFontDatabase::isScalable(family), qPrintable(family));
            QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese),
                     qPrintable(family));
        }
        // Every scalable Japanese family without a leading '@' that the database reports must
        // appear in the list.
        for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
            if (QFontDatabase::isScalable(family) && !family.startsWith('@'))
                QVERIFY2(listed.contains(family), qPrintable(family));
        // The names are drawn in the interface face, not in their own.
        QCOMPARE(CFontCombo::ItemFont().family(), SystemFontRasterizer::ResolveFamily(QString()));
        // Items use a 9-point font. When any family exists, rows are 14 pixels high and the
        // accessible value follows the current index.
        QCOMPARE(CFontCombo::ItemFont().pointSize(), 9);
        // On a machine with no Japanese fonts the list is empty and the row and accessibility
        // checks are skipped.
        if (combo.count() > 0) {
            QCOMPARE(combo.view()->sizeHintForRow(0), 14);
            combo.setCurrentIndex(combo.count() - 1);
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&combo);
            QCOMPARE(access->text(QAccessible::Value), listed.last());
        }

        struct Row {
            bool selected, enabled;
            QColor corner, inside;
        };
        // For each row state a 120x14 item is painted onto black. The corners show the frame or
        // background colour and (2, 7) shows the fill, so selected items get a frame distinct from
        // their fill and disabled items use the disabled background.
        for (const Row& row :
             {Row{false, true, CFontCombo::kBackgroundColor, CFontCombo::kBackgroundColor},
              Row{true, true, CFontCombo::kSelectionFrameColor, CFontCombo::kSelectionFillColor},
              Row{false, false, CFontCombo::kDisabledBackgroundColor,
                  CFontCombo::kDisabledBackgroundColor}}) {
            QImage image(120, 14, QImage::Format_RGB32);
            image.fill(Qt::black);
            {
                QPainter painter(&image);
                CFontCombo::PaintItem(painter, image.rect(), QStringLiteral("ＭＳ ゴシック"),
                                      row.selected, row.enabled, CFontCombo::ItemFont());
            }
            QCOMPARE(image.pixelColor(0, 0), row.corner);
            QCOMPARE(image.pixelColor(119, 13), row.corner);
            QCOMPARE(image.pixelColor(2, 7), row.inside);
            // The name begins 5 pixels in and leaves the background elsewhere.
            bool ink = false;
            // Inside the 1-pixel border, any pixel that differs from the fill counts as text ink
            // and must lie at x 5 or beyond; the ink flag proves the name was drawn at all.
            for (int x = 1; x < 119; ++x)
                for (int y = 1; y < 13; ++y) {
                    if (image.pixelColor(x, y) == row.inside) continue;
                    QVERIFY2(x >= 5, qPrintable(QString::number(x)));
                    ink = true;
                }
            QVERIFY(ink);
        }
    }

    // Each description and pattern pair, separated by '|' and closed by '||', becomes one entry. A
    // description that already ends in its pattern in parentheses is kept as is; otherwise "
    // (pattern)" is appended, so "*wav" gives "wave file(*.wav) (*wav)". Semicolons between
    // patterns become spaces. Empty input or a bare "||" gives no entries.
    void fileFilterTranslatesToDialogEntries() {
        struct Case {
            const char* filter;
            std::vector<std::string> want;
        };
        const Case cases[] = {
            {"wave file(*.wav)|*.wav|mp3 file(*.mp3)|*.mp3||",
             {"wave file(*.wav)", "mp3 file(*.mp3)"}},
            {"wave file(*.wav)|*wav||", {"wave file(*.wav) (*wav)"}},
            {"Texts|*.txt;*.log||", {"Texts (*.txt *.log)"}},
            {"", {}},
            {"||", {}},
        };
        for (const Case& c : cases) QVERIFY2(TranslateFileFilter(c.filter) == c.want, c.filter);
    }

    // A file request carries the button's default two filters and "*.wav;*.mp3" as the initial
    // name. A folder request carries its title and the current caption as the start path. A
    // non-empty answer becomes the caption, and folderChosen fires only for a folder answer. An
    // empty answer keeps "/start/here" and emits nothing.
    void browseButtonChoosesAndShowsThePath() {
        struct Case {
            const char* what;
            int mode;
            QString answer;
            QString caption;
            int folderSignals;
        };
        const Case cases[] = {
            {"a file", CBrowseButton::kFileMode, "/music/news.wav", "/music/news.wav", 0},
            {"a folder", CBrowseButton::kFolderMode, "/home/me/feeds", "/home/me/feeds", 1},
            {"nothing", CBrowseButton::kFolderMode, "", "/start/here", 0},
        };
        for (const Case& c : cases) {
            CBrowseButton button;
            // Every new button starts in file mode before SetMode changes it.
            QCOMPARE(button.Mode(), CBrowseButton::kFileMode);
            button.SetMode(c.mode);
            // The caption is set to a path first, so the empty-answer case can show that the
            // caption is kept and serves as the folder start path.
            button.setText(QStringLiteral("/start/here"));
            RecordingChooser chooser{{}, c.answer};
            chooser.Attach(button);
            // The spy is attached before opening, so a signal emitted from within OpenChooser is
            // counted.
            QSignalSpy folder(&button, &CBrowseButton::folderChosen);
            button.OpenChooser();
            QVERIFY2(chooser.requests.size() == 1, c.what);
            const CBrowseButton::Request& request = chooser.requests.front();
            QVERIFY2(request.mode == c.mode, c.what);
            if (c.mode == CBrowseButton::kFileMode) {
                QVERIFY2(request.filters == QStringList({"wave file(*.wav)", "mp3 file(*.mp3)"}),
                         c.what);
                QVERIFY2(request.initialName == "*.wav;*.mp3", c.what);
            } else {
                QVERIFY2(request.title == QStringLiteral("フォルダの選択"), c.what);
                QVERIFY2(request.startPath == "/start/here", c.what);
            }
            QVERIFY2(button.text() == c.caption, c.what);
            QVERIFY2(folder.count() == c.folderSignals, c.what);
        }
    }

    // The chooser opens on the left-button press, so the later release adds nothing and a right
    // click is ignored. Space and Return each open it once more.
    void browseButtonOpensOnPressAndFromTheKeyboard() {
        CBrowseButton button;
        button.resize(200, 22);
        RecordingChooser chooser{{}, QStringLiteral("/a.wav")};
        chooser.Attach(button);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(chooser.requests.size(), 1);  // on the press
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(chooser.requests.size(), 1);
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(chooser.requests.size(), 1);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(chooser.requests.size(), 2);
        QTest::keyClick(&button, Qt::Key_Return);
        QCOMPARE(chooser.requests.size(), 3);

        // The buddy label supplies the button's accessible name. After the accessible press action
        // opens the chooser, both the value and the description read back the chosen path.
        QWidget page;
        auto* label = new QLabel(QStringLiteral("着信サウンドファイル"), &page);
        auto* sound = new CBrowseButton(&page);
        label->setBuddy(sound);
        RecordingChooser soundChooser{{}, QStringLiteral("/b.mp3")};
        soundChooser.Attach(*sound);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(sound);
        QCOMPARE(access->role(), QAccessible::Button);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("着信サウンドファイル"));
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(soundChooser.requests.size(), 1);
        QCOMPARE(access->text(QAccessible::Value), QStringLiteral("/b.mp3"));
        QCOMPARE(access->text(QAccessible::Description), QStringLiteral("/b.mp3"));
    }

    // The frame runs along the top, left and bottom edges but stops 8 pixels short of the right
    // side, which stays white. Frame and caption switch to their hover colours after the mouse
    // moves over the button, and a synthetic Leave event clears the hover state.
    void browseButtonDrawsAnOpenFrameThatLightsUpOnHover() {
        CBrowseButton button;
        button.setText(QStringLiteral("/music/news.wav"));
        button.resize(120, 22);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        struct Look {
            bool hovered;
            QColor frame;
        };
        for (const Look& look : {Look{false, CBrowseButton::kFrameColor},
                                 Look{true, CBrowseButton::kHoverFrameColor}}) {
            if (look.hovered) QTest::mouseMove(&button, QPoint(30, 10));
            QCOMPARE(button.IsHovered(), look.hovered);
            const QImage image = Grab(button);
            QCOMPARE(image.pixelColor(10, 0), look.frame);
            QCOMPARE(image.pixelColor(111, 21), look.frame);
            QCOMPARE(image.pixelColor(0, 11), look.frame);
            QCOMPARE(image.pixelColor(112, 0), QColor(Qt::white));  // the right 8 stay open
            QCOMPARE(image.pixelColor(119, 11), QColor(Qt::white));
            QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
            const QColor text =
                look.hovered ? CBrowseButton::kHoverTextColor : CBrowseButton::kTextColor;
            // Ink of the caption's colour (anti-aliased edges aside), from 4 in.
            bool ink = false;
            // Columns are scanned left to right up to the first one holding an exact
            // caption-colour pixel, which must be at x 4 or more. Anti-aliased pixels never match
            // exactly and are passed over.
            for (int x = 1; x < 112 && !ink; ++x)
                for (int y = 1; y < 21; ++y)
                    if (image.pixelColor(x, y) == text) {
                        QVERIFY2(x >= 4, qPrintable(QString::number(x)));
                        ink = true;
                        break;
                    }
            QVERIFY(ink);
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.IsHovered());
    }

    // The edit is read-only. Its background at (90, 11), right of the short text, stays white
    // whether it is enabled or disabled, and its accessible value is the text.
    void readonlyFieldIsWhite() {
        CReadonlyEdit edit;
        edit.setText(QStringLiteral("ニュース"));
        edit.resize(100, 22);
        QVERIFY(edit.isReadOnly());
        for (bool enabled : {true, false}) {
            edit.setEnabled(enabled);
            QCOMPARE(Grab(edit).pixelColor(90, 11), QColor(Qt::white));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(&edit)->text(QAccessible::Value),
                 QStringLiteral("ニュース"));
    }
};

RSSSCRODA_UI_TEST_MAIN(CustomControlsTest)
#include "CustomControlsTest.moc"
