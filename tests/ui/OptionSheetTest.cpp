/*
 * Drives the options dialog COptionSheet and its pages through widgets and key events, then checks
 * what lands in the TickerOption and site lists it edits. Given() supplies options that differ
 * from the defaults, Sheet owns those working copies and a shown sheet over them, and Type
 * replaces a field's text with real key presses so the validators run. A page is initialised only
 * when its tab is first opened, so tests open a tab before using its page. Combo boxes get
 * activated emitted by hand, since setCurrentIndex alone does not emit it. Cases cover cancelling,
 * clamping, spins, the sample, prefix matching, the palette, the sound chooser, the zodiac mask
 * and accessible names.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "UiTestEnvironment.h"
#include "settings/CBrowseButton.h"
#include "settings/CColourPalette.h"
#include "settings/CColourPickerXP.h"
#include "settings/CFeedDispPage.h"
#include "settings/CFontCombo.h"
#include "settings/COptionSheet.h"
#include "settings/CUpdateChkPage.h"
#include "settings/CWholeOptionPage.h"
#include "settings/PaletteNavigator.h"
#include "ticker/CScrollStaticRev2.h"

namespace {

using Tab = COptionSheet::Tab;

// Options that differ from the defaults wherever the pages look.
TickerOption Given() {
    // Each number is inside the range its page accepts (interval 30 within 15–90, speed 30 within
    // 15–60, step 2 within 1–5), so tests that expect no change can compare with Given() again.
    TickerOption o;
    o.interval = 30;
    o.usesound = 0;
    o.sound = "/tmp/news.wav";
    o.font = "NoSuchFace";
    o.scrollspeed = 30;
    o.scrollstep = 2;
    o.startup = 0;
    o.addupcheck = 1;
    o.antialiaslevel = 1;
    // Later checks look for this colour both in the option and in the sample's back colour.
    o.backColor = 0x123456;
    o.timeBackcolor = 0;
    o.sitenameDisp = 0;
    o.lcdSize = 2;
    o.weatherArea = "大阪";
    // Bits 0, 2, 5 and 7 are set, a mix of checked and unchecked zodiac boxes.
    o.dispFortune = 0x0A5;
    return o;
}

// One site with an address built from its name, enough for FormatLines to show any change to the
// list.
SiteList Sites(const char* name) {
    SiteList list;
    RssSite site;
    site.name = name;
    site.address = std::string("http://example.invalid/") + name;
    list.Add(site);
    return list;
}

// A sheet over its own copies, shown on `tab`.
struct Sheet {
    // Declared before `sheet`, as the lists are, so these are built before the sheet takes their
    // addresses and are destroyed after it.
    TickerOption options;
    SiteList favourites = Sites("fav");
    SiteList sites = Sites("site");
    COptionSheet sheet{&favourites, &sites, &options};

    // The default tab is the subscription tab, the one the sheet starts on.
    explicit Sheet(const TickerOption& given = Given(), int tab = Tab::kSubscriptionTab)
        : options(given) {
        sheet.show();
        // Changing the current index is what initialises and activates the page on that tab.
        Open(tab);
    }
    void Open(int tab) { sheet.Tabs()->setCurrentIndex(tab); }
    // These return the page whether or not its tab was opened; okWithoutOpening uses Disp() to
    // check that the page stayed uninitialised.
    CFeedDispPage& Disp() { return *sheet.FeedDispPage(); }
    CUpdateChkPage& Update() { return *sheet.UpdateChkPage(); }
    CWholeOptionPage& Whole() { return *sheet.WholeOptionPage(); }
};

// Clears with select-all and Backspace, then types key by key so the field's validator sees each
// character; an empty text just leaves the field cleared.
void Type(QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromUtf8(text));
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Whether a screen reader says `name` for the widget: its accessible name,
// or (lists on AT-SPI, whose name is their text) the label related to it.
bool NamedBy(QWidget* widget, const QString& name) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    // A plain accessible name is enough for most widgets.
    if (access->text(QAccessible::Name) == name) return true;
    // Any one related label with the name is enough.
    for (const auto& [label, relation] : access->relations(QAccessible::Label))
        if (label->text(QAccessible::Name) == name) return true;
    return false;
}

}  // namespace

class OptionSheetTest : public QObject {
    Q_OBJECT

private slots:
    void sheetHasFiveTabsOpensOnTheFirstAndNeverEnablesApply() {
        Sheet s;
        QCOMPARE(s.sheet.windowTitle(), Utf8("オプション"));
        const char* captions[] = {"お気に入り", "キーワード検索", "更新チェック",
                                  "記事の表示方法の設定", "その他オプション"};
        QTabBar* bar = s.sheet.Tabs()->tabBar();
        QAccessibleInterface* barAccess = QAccessible::queryAccessibleInterface(bar);
        // The tab bar's accessible children include its scroll buttons after the tabs, so the
        // count is at least kTabCount, not exactly it.
        QVERIFY(barAccess->childCount() >= COptionSheet::kTabCount);  // and scroll buttons
        for (int tab = 0; tab < COptionSheet::kTabCount; ++tab) {
            QCOMPARE(s.sheet.Tabs()->tabText(tab), Utf8(captions[tab]));
            QCOMPARE(barAccess->child(tab)->text(QAccessible::Name), Utf8(captions[tab]));
            // Only the starting page is initialised; the others wait for their tab to open.
            QCOMPARE(s.sheet.Page(tab)->IsInitialised(), tab == Tab::kSubscriptionTab);
        }
        QCOMPARE(s.sheet.Tabs()->currentIndex(), 0);
        QVERIFY(s.sheet.OkButton()->isDefault());
        QCOMPARE(s.sheet.CancelButton()->text(), Utf8("キャンセル"));
        QCOMPARE(s.sheet.ApplyButton()->text(), Utf8("適用"));

        // Visiting every page and changing something on each leaves Apply off.
        for (int tab = 0; tab < COptionSheet::kTabCount; ++tab) s.Open(tab);
        // Changes on three different pages after every tab has been visited; none of them may
        // enable Apply.
        s.Whole().StartupCheck()->click();
        s.Update().IntervalSpin()->stepUp();
        s.Disp().SpeedSpin()->stepUp();
        QVERIFY(!s.sheet.ApplyButton()->isEnabled());
        for (int tab = 0; tab < COptionSheet::kTabCount; ++tab) {
            QVERIFY(s.sheet.Page(tab)->IsInitialised());
            // After the loop the last tab is current, and only its page reports itself active.
            QCOMPARE(s.sheet.Page(tab)->IsActive(), tab == s.sheet.Tabs()->currentIndex());
        }
    }

    void cancellingLeavesTheWorkingCopiesAsGiven() {
        struct Case {
            const char* how;
            std::function<void(COptionSheet&)> cancel;
        };
        // Three ways to reject the sheet: the button, Escape and closing the window; each must
        // bring back everything.
        const Case cases[] = {
            {"キャンセル", [](COptionSheet& sheet) { sheet.CancelButton()->click(); }},
            {"Escape", [](COptionSheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); }},
            {"closing the window", [](COptionSheet& sheet) { sheet.close(); }},
        };
        for (const Case& c : cases) {
            Sheet s;
            // Text snapshots of both lists, compared after cancelling.
            const std::string favourites = s.favourites.FormatLines();
            const std::string sites = s.sites.FormatLines();
            // The general page first: it writes its check boxes at once and
            // has no snapshot of its own.
            s.Open(Tab::kWholeOptionTab);
            s.Whole().StartupCheck()->click();
            s.Whole().AddUpCheck()->click();
            s.Whole().ZodiacCheck(0)->click();
            s.Open(Tab::kUpdateChkTab);
            // Return commits the typed 50, which is inside the 15–90 range.
            Type(s.Update().IntervalField(), "50");
            QTest::keyClick(s.Update().IntervalField(), Qt::Key_Return);
            s.Update().SoundCheck()->click();
            s.Open(Tab::kFeedDispTab);
            s.Disp().SpeedSpin()->stepUp();
            s.Disp().StepSpin()->stepUp();
            s.Disp().TimeCheck()->click();
            // setCurrentIndex alone does not emit QComboBox::activated, the signal a user's choice
            // raises, so it is emitted by hand with the same index.
            s.Disp().AntialiasList()->setCurrentIndex(3);
            emit s.Disp().AntialiasList()->activated(3);
            // Proves the changes reached the working copy before cancelling, so the equality
            // checked afterwards is not true by default.
            QVERIFY2(!(s.options == Given()), c.how);

            c.cancel(s.sheet);
            QVERIFY2(!s.sheet.isVisible(), c.how);
            QVERIFY2(s.sheet.result() == QDialog::Rejected, c.how);
            QVERIFY2(s.options == Given(), c.how);
            QVERIFY2(s.favourites.FormatLines() == favourites, c.how);
            QVERIFY2(s.sites.FormatLines() == sites, c.how);
            // The display page's sample has to stop along with the sheet.
            QVERIFY2(!s.Disp().Sample()->IsAnimating(), c.how);
        }
    }

    void eachPageTakesItsOwnChangesBackOnCancel() {
        // Without the sheet: the pages' own snapshots.
        struct Case {
            const char* what;
            std::function<COptionPage*(TickerOption*)> make;
            std::function<void(COptionPage*)> change;
            // Whether Cancel on this page alone should bring back the options; the general page is
            // expected to leave its change in place.
            bool restores;
        };
        const Case cases[] = {
            {"update page", [](TickerOption* o) { return new CUpdateChkPage(o); },
             [](COptionPage* p) {
                 auto* page = static_cast<CUpdateChkPage*>(p);
                 page->IntervalSpin()->stepUp();
                 page->SoundCheck()->click();
             },
             true},
            {"display page", [](TickerOption* o) { return new CFeedDispPage(o); },
             [](COptionPage* p) {
                 auto* page = static_cast<CFeedDispPage*>(p);
                 page->SpeedSpin()->stepDown();
                 page->TimeCheck()->click();
             },
             true},
            {"general page (no snapshot)", [](TickerOption* o) { return new CWholeOptionPage(o); },
             [](COptionPage* p) { static_cast<CWholeOptionPage*>(p)->StartupCheck()->click(); },
             false},
        };
        for (const Case& c : cases) {
            TickerOption options = Given();
            // The page is owned here and deleted at the end of each case, with no sheet around it.
            std::unique_ptr<COptionPage> page(c.make(&options));
            // The change is made on an active page, as it would be inside the sheet.
            page->Activate();
            c.change(page.get());
            QVERIFY2(!(options == Given()), c.what);
            page->Cancel();
            // Compares the outcome with the expectation both ways, so a general page that did
            // restore would also fail.
            QVERIFY2((options == Given()) == c.restores, c.what);
        }
    }

    void okWithoutOpeningThePagesKeepsWhatTheyEdit() {
        // Opened on the update tab, so the display page is never initialised.
        Sheet s(Given(), Tab::kUpdateChkTab);
        s.sheet.OkButton()->click();
        QVERIFY(s.sheet.result() == QDialog::Accepted);
        QVERIFY(!s.Disp().IsInitialised());
        // The values an uninitialised page edits come through OK unchanged.
        QCOMPARE(s.options.scrollspeed, Given().scrollspeed);
        QCOMPARE(s.options.scrollstep, Given().scrollstep);
        QCOMPARE(s.options.font, Given().font);
        QCOMPARE(s.options.dispFortune, Given().dispFortune);
        QCOMPARE(s.options.weatherArea, Given().weatherArea);
    }

    void enterClampsNumberFieldsAndNeverClosesTheSheet() {
        struct Case {
            const char* what;
            int tab;
            QLineEdit* (*field)(Sheet&);
            const char* typed;
            bool enter;  // else OK without Enter
            const char* shown;
            std::int32_t TickerOption::*option;
            std::int32_t stored;
        };
        auto speed = [](Sheet& s) { return s.Disp().SpeedField(); };
        auto step = [](Sheet& s) { return s.Disp().StepField(); };
        auto interval = [](Sheet& s) { return s.Update().IntervalField(); };
        // Ranges implied by the cases: speed 15–60, step 1–5, interval 15–90, and an empty step
        // becomes 1. Enter clamps into them. OK without Enter stores the speed as typed (80) but
        // does not read the interval field at all, so the 30 from Given() stays.
        const Case cases[] = {
            {"speed below", Tab::kFeedDispTab, speed, "3", true, "15", &TickerOption::scrollspeed,
             15},
            {"speed above", Tab::kFeedDispTab, speed, "80", true, "60", &TickerOption::scrollspeed,
             60},
            {"speed as typed on OK", Tab::kFeedDispTab, speed, "80", false, "80",
             &TickerOption::scrollspeed, 80},
            {"step above", Tab::kFeedDispTab, step, "9", true, "5", &TickerOption::scrollstep, 5},
            {"empty step", Tab::kFeedDispTab, step, "", true, "1", &TickerOption::scrollstep, 1},
            {"interval below", Tab::kUpdateChkTab, interval, "5", true, "15",
             &TickerOption::interval, 15},
            {"interval above", Tab::kUpdateChkTab, interval, "95", true, "90",
             &TickerOption::interval, 90},
            {"interval inside", Tab::kUpdateChkTab, interval, "40", true, "40",
             &TickerOption::interval, 40},
            {"interval not read on OK", Tab::kUpdateChkTab, interval, "40", false, "40",
             &TickerOption::interval, 30},
        };
        for (const Case& c : cases) {
            Sheet s(Given(), c.tab);
            QLineEdit* field = c.field(s);
            field->setFocus();
            Type(field, c.typed);
            if (c.enter) {
                // Return and keypad Enter are both tried, and neither may close the sheet.
                QTest::keyClick(field, Qt::Key_Return);
                QVERIFY2(s.sheet.isVisible(), c.what);
                QTest::keyClick(field, Qt::Key_Enter);
                QVERIFY2(s.sheet.isVisible(), c.what);
                // After Enter the whole text, now clamped, is selected.
                QVERIFY2(field->selectedText() == field->text(), c.what);
            } else {
                s.sheet.OkButton()->click();
                QVERIFY2(s.sheet.result() == QDialog::Accepted, c.what);
            }
            QVERIFY2(field->text() == QLatin1String(c.shown), c.what);
            // On failure the message shows the stored value next to the case name.
            QVERIFY2(s.options.*c.option == c.stored,
                     qPrintable(QString("%1: %2").arg(c.what).arg(s.options.*c.option)));
        }
    }

    void fieldsTakeDigitsOnly() {
        Sheet s(Given(), Tab::kFeedDispTab);
        QLineEdit* field = s.Disp().SpeedField();
        // Letters, the minus sign and the space are dropped, leaving only the digits: "4a-5 "
        // becomes "45".
        Type(field, "4a-5 ");
        QCOMPARE(field->text(), QStringLiteral("45"));
    }

    void spinsStayInTheirRangeAndDriveTheSample() {
        struct Case {
            const char* what;
            int tab;
            QSpinBox* (*spin)(Sheet&);
            QLineEdit* (*field)(Sheet&);
            int start;
            int steps;  // up when positive
            bool keys;  // Up/Down in the field instead of the arrows
            int want;
        };
        auto speedSpin = [](Sheet& s) { return s.Disp().SpeedSpin(); };
        auto speedField = [](Sheet& s) { return s.Disp().SpeedField(); };
        auto stepSpin = [](Sheet& s) { return s.Disp().StepSpin(); };
        auto stepField = [](Sheet& s) { return s.Disp().StepField(); };
        auto intervalSpin = [](Sheet& s) { return s.Update().IntervalSpin(); };
        auto intervalField = [](Sheet& s) { return s.Update().IntervalField(); };
        // The cases run at the edges and inside. The interval stays at 90 going up and at 15 going
        // down, and goes from 40 to 42 with two Up keys. Speed goes from 30 to 31 but stays at 60.
        // Step stays at 1 going down, and three steps up from 4 stop at 5.
        const Case cases[] = {
            {"interval up at 90", Tab::kUpdateChkTab, intervalSpin, intervalField, 90, 1, false,
             90},
            {"interval down at 15", Tab::kUpdateChkTab, intervalSpin, intervalField, 15, -1, true,
             15},
            {"interval up", Tab::kUpdateChkTab, intervalSpin, intervalField, 40, 2, true, 42},
            {"speed up at 30", Tab::kFeedDispTab, speedSpin, speedField, 30, 1, false, 31},
            {"speed up at 60", Tab::kFeedDispTab, speedSpin, speedField, 60, 1, true, 60},
            {"step down at 1", Tab::kFeedDispTab, stepSpin, stepField, 1, -1, false, 1},
            {"step up at 4", Tab::kFeedDispTab, stepSpin, stepField, 4, 3, true, 5},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            // All three options start at the same value, so whichever spin the case uses begins at
            // `start`.
            given.interval = given.scrollspeed = given.scrollstep = c.start;
            Sheet s(given, c.tab);
            QSpinBox* spin = c.spin(s);
            QLineEdit* field = c.field(s);
            for (int i = 0; i < std::abs(c.steps); ++i) {
                if (c.keys)
                    QTest::keyClick(field, c.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
                else if (c.steps > 0)
                    spin->stepUp();
                else
                    spin->stepDown();
            }
            QVERIFY2(spin->value() == c.want, c.what);
            QVERIFY2(field->text() == QString::number(c.want), c.what);
            // Picks the option that belongs to the spin under test, with the interval as the
            // fallback.
            const std::int32_t stored = spin == s.Disp().SpeedSpin()  ? s.options.scrollspeed
                                        : spin == s.Disp().StepSpin() ? s.options.scrollstep
                                                                      : s.options.interval;
            QVERIFY2(stored == c.want, c.what);
            if (spin == s.Disp().SpeedSpin()) {
                QVERIFY2(s.Disp().Sample()->IsAnimating(), c.what);
                // Frames are 1000 / speed milliseconds apart in integer division, so speed 31
                // gives 32.
                QVERIFY2(s.Disp().Sample()->FrameInterval() == 1000 / c.want, c.what);
            }
            if (spin == s.Disp().StepSpin())
                QVERIFY2(s.Disp().Sample()->Model().Step() == c.want, c.what);
        }
    }

    void sampleRunsOnlyWhileItsTabIsVisible() {
        struct Case {
            const char* what;
            int speed;
            bool runs;
        };
        // Speed 0 must not animate; its frame check is skipped, so 1000 / 0 is never computed.
        const Case cases[] = {{"speed 30", 30, true}, {"speed 0 stands still", 0, false}};
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.scrollspeed = c.speed;
            // The sheet starts on its default tab, and the sample is taken before the display tab
            // is opened.
            Sheet s(given);
            CScrollStaticRev2* sample = s.Disp().Sample();
            s.Open(Tab::kFeedDispTab);
            QVERIFY2(sample->IsAnimating() == c.runs, c.what);
            if (c.runs) QVERIFY2(sample->FrameInterval() == 1000 / c.speed, c.what);
            QCOMPARE(sample->height(), CFeedDispPage::kSampleHeight);
            // Leaving the tab stops the sample, coming back starts it again, and OK stops it.
            s.Open(Tab::kWholeOptionTab);
            QVERIFY2(!sample->IsAnimating(), c.what);
            s.Open(Tab::kFeedDispTab);
            QVERIFY2(sample->IsAnimating() == c.runs, c.what);
            s.sheet.OkButton()->click();
            QVERIFY2(!sample->IsAnimating(), c.what);
        }
    }

    void displayPageShowsTheStoredOptions() {
        struct Case {
            const char* what;
            int lcdSize;
            int sitenameDisp;
            int fontSize;
            bool siteListEnabled;
            // Index expected in the font size list, where -1 means no entry.
            int fontSizeEntry;
        };
        // lcdSize 1 disables the site-name list and 2 enables it. fontSize 220 selects entry 14,
        // whose text is "22.0", and 100 selects entry 2; 300 has no entry.
        const Case cases[] = {
            {"normal strip", 1, 0, 100, false, 2},
            {"wide strip", 2, 1, 220, true, 14},
            {"font size off the list", 2, 0, 300, true, -1},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.lcdSize = c.lcdSize;
            given.sitenameDisp = c.sitenameDisp;
            given.fontSize = c.fontSize;
            Sheet s(given, Tab::kFeedDispTab);
            CFeedDispPage& page = s.Disp();
            QVERIFY2(page.SiteNameList()->isEnabled() == c.siteListEnabled, c.what);
            QVERIFY2(page.SiteNameList()->currentIndex() == c.sitenameDisp, c.what);
            QVERIFY2(page.FontSizeList()->currentIndex() == c.fontSizeEntry, c.what);
            // The font size list stays hidden and disabled, yet it still shows the stored size.
            QVERIFY2(page.FontSizeList()->isHidden() && !page.FontSizeList()->isEnabled(), c.what);
            QVERIFY2(page.AntialiasList()->currentIndex() == given.antialiaslevel, c.what);
            QVERIFY2(page.ColourButton()->Colour() == quint32(given.backColor), c.what);
            QVERIFY2(page.Sample()->Model().SiteNameDisplay() == (c.sitenameDisp != 0), c.what);
        }
        Sheet s(Given(), Tab::kFeedDispTab);
        QCOMPARE(s.Disp().FontSizeList()->count(), 15);
        QCOMPARE(s.Disp().FontSizeList()->itemText(0), QStringLiteral("8.0"));
        QCOMPARE(s.Disp().FontSizeList()->itemText(14), QStringLiteral("22.0"));
        QCOMPARE(s.Disp().AntialiasList()->itemText(1), Utf8("レベル１(\u3000５段階)"));
        QCOMPARE(s.Disp().Sample()->GetFeedItem().title, std::string("サンプルテキスト(feed)"));
        QCOMPARE(s.Disp().Sample()->GetFeedItem().siteName, std::string("サイト名"));
        QCOMPARE(s.Disp().Sample()->Model().InfoLine().colour, CFeedDispPage::kSampleInfoColour);
    }

    void displayPageControlsWriteTheWorkingCopy() {
        Sheet s(Given(), Tab::kFeedDispTab);
        CFeedDispPage& page = s.Disp();
        page.SiteNameList()->setCurrentIndex(1);
        emit page.SiteNameList()->activated(1);
        QCOMPARE(s.options.sitenameDisp, 1);
        QVERIFY(page.Sample()->Model().SiteNameDisplay());
        page.AntialiasList()->setCurrentIndex(0);
        emit page.AntialiasList()->activated(0);
        QCOMPARE(s.options.antialiaslevel, 0);
        QCOMPARE(page.Sample()->Model().AntialiasLevel(), 0);
        // The time-of-day switch leaves the sample's colour alone.
        page.TimeCheck()->click();
        QCOMPARE(s.options.timeBackcolor, 1);
        // Still the 0x123456 from Given().
        QCOMPARE(page.Sample()->Model().BackColour(), 0x123456u);
    }

    void fontListSelectsByPrefixAndConfirmsItsText() {
        const QStringList names = CFontCombo::JapaneseFamilies();
        if (!names.contains(QStringLiteral("IPAPGothic")))
            QSKIP("needs fonts-ipafont-gothic (tools/install-deps.sh)");
        struct Case {
            const char* stored;
            const char* shown;  // empty: no selection
            const char* confirmed;
        };
        // "ipap" and "IPAGOTHIC" pick the family with that prefix in any letter case, and OK
        // writes the full family name. An unknown or empty name selects nothing, and OK keeps it
        // as stored. The empty case differs from FindPrefix, which returns 0 for an empty prefix.
        const Case cases[] = {
            {"ipap", "IPAPGothic", "IPAPGothic"},
            {"IPAGOTHIC", "IPAGothic", "IPAGothic"},
            {"NoSuchFace", "", "NoSuchFace"},
            {"", "", ""},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.font = c.stored;
            Sheet s(given, Tab::kFeedDispTab);
            // QLatin1String is enough, as every expected name is ASCII.
            QVERIFY2(s.Disp().FontList()->currentText() == QLatin1String(c.shown), c.stored);
            s.sheet.OkButton()->click();
            QVERIFY2(s.options.font == c.confirmed, c.stored);
        }
        Sheet s(Given(), Tab::kFeedDispTab);
        const int index = names.indexOf(QStringLiteral("IPAPGothic"));
        // Picking a family writes it to the options and to the sample at once.
        s.Disp().FontList()->setCurrentIndex(index);
        emit s.Disp().FontList()->activated(index);
        QCOMPARE(s.options.font, std::string("IPAPGothic"));
        QCOMPARE(s.Disp().Sample()->FontFamily(), QStringLiteral("IPAPGothic"));
    }

    void colourButtonReachesTheBackColour() {
        struct Case {
            const char* what;
            int highlight;
            Qt::Key key;  // Enter chooses, Escape cancels
            std::int32_t stored;
        };
        // Automatic stores 0xFF000000, table entry 0 stores 0x000000, and Escape leaves the
        // 0x123456 from Given().
        const Case cases[] = {
            {"Automatic", PaletteNavigator::kAutomaticBox, Qt::Key_Return,
             static_cast<std::int32_t>(0xFF000000u)},
            {"a table colour", 0, Qt::Key_Return, 0x000000},
            {"Escape", PaletteNavigator::kAutomaticBox, Qt::Key_Escape, 0x123456},
        };
        for (const Case& c : cases) {
            Sheet s(Given(), Tab::kFeedDispTab);
            CColourPickerXP* button = s.Disp().ColourButton();
            button->OpenPalette();
            // OpenPalette creates the palette, which must exist before it can be driven.
            QVERIFY2(button->Palette(), c.what);
            CColourPalette* palette = button->Palette();
            palette->Highlight(c.highlight);
            // Only the highlight moved: nothing is stored yet.
            QVERIFY2(s.options.backColor == 0x123456, c.what);
            // Keys go to the palette window, so Escape has to stop there.
            QTest::keyClick(palette, c.key);
            QVERIFY2(!button->Palette(), c.what);
            QVERIFY2(s.sheet.isVisible(), c.what);  // Escape ended the palette, not the sheet
            QVERIFY2(s.options.backColor == c.stored, c.what);
            // The sample gets the low 24 bits, so Automatic's 0xFF000000 shows as 0.
            QVERIFY2(s.Disp().Sample()->Model().BackColour() == (quint32(c.stored) & 0xFFFFFF),
                     c.what);
        }
    }

    void updatePageSoundFollowsTheButtonCaption() {
        struct Case {
            const char* what;
            const char* stored;
            const char* chosen;  // empty: the chooser was cancelled
            const char* caption;
            const char* confirmed;
        };
        const Case cases[] = {
            {"no sound stays none", "", "", "<サウンドファイルを選択して下さい>", ""},
            {"cancelled chooser keeps the path", "/tmp/a.wav", "", "/tmp/a.wav", "/tmp/a.wav"},
            {"chosen file", "", "/tmp/b.mp3", "/tmp/b.mp3", "/tmp/b.mp3"},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.sound = c.stored;
            Sheet s(given, Tab::kUpdateChkTab);
            CBrowseButton* button = s.Update().SoundButton();
            const QString answer = Utf8(c.chosen);
            // The chooser is replaced by a function that returns the case's answer, so no file
            // dialog opens.
            button->SetChooser(
                [answer](const CBrowseButton::Request&, QWidget*) { return answer; });
            button->OpenChooser();
            // The caption shows the path, or the prompt text when there is none.
            QVERIFY2(button->text() == Utf8(c.caption), c.what);
            s.sheet.OkButton()->click();
            // A cancelled chooser keeps the earlier path, and no sound stays empty.
            QVERIFY2(s.options.sound == c.confirmed, c.what);
        }
        Sheet s(Given(), Tab::kUpdateChkTab);
        // Given() has usesound 0, so one click turns it on.
        s.Update().SoundCheck()->click();
        QCOMPARE(s.options.usesound, 1);
    }

    void weatherListSelectsByPrefix() {
        struct Case {
            const char* stored;
            int entry;
            const char* confirmed;
        };
        // "東" picks entry 3, the area with that prefix, and OK writes the whole name. An area not
        // in the list selects nothing (-1) and is kept as stored.
        const Case cases[] = {
            {"東", 3, "東京"},
            {"名古屋", 5, "名古屋"},
            {"那覇", 11, "那覇"},
            {"京都", -1, "京都"},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.weatherArea = c.stored;
            Sheet s(given, Tab::kWholeOptionTab);
            QVERIFY2(s.Whole().WeatherList()->currentIndex() == c.entry, c.stored);
            s.sheet.OkButton()->click();
            QVERIFY2(s.options.weatherArea == c.confirmed, c.stored);
        }
    }

    void prefixMatchIgnoresLetterCase() {
        struct Case {
            const char* prefix;
            int want;
        };
        const QStringList entries = {"IPAGothic", "IPAPGothic", "東京"};
        // A case-insensitive prefix search returning the first match in list order. "IPA" matches
        // both families and gives 0. A prefix longer than every entry, or one that matches none,
        // gives -1. The empty prefix matches the first entry.
        const Case cases[] = {{"ipap", 1},        {"IPA", 0}, {"ipagothic", 0}, {"東", 2},
                              {"IPAGothicX", -1}, {"x", -1},  {"", 0}};
        for (const Case& c : cases)
            QVERIFY2(COptionPage::FindPrefix(entries, Utf8(c.prefix)) == c.want, c.prefix);
    }

    void readNumberTakesLeadingDigits() {
        struct Case {
            const char* text;
            int want;
        };
        // Only leading digits count ("7x9" gives 7, "007" gives 7). Text without any gives 0, and
        // a number beyond the int range saturates at 2147483647.
        const Case cases[] = {{"", 0},    {"abc", 0}, {"42", 42},
                              {"7x9", 7}, {"007", 7}, {"99999999999", 2147483647}};
        for (const Case& c : cases)
            QVERIFY2(COptionPage::ReadNumber(QLatin1String(c.text)) == c.want, c.text);
    }

    void zodiacBoxesMakeTheFortuneMask() {
        struct Case {
            const char* what;
            std::int32_t stored;
            std::function<void(CWholeOptionPage&)> change;
            std::int32_t confirmed;
        };
        // The mask keeps 12 bits, so 0xFFFF comes back from OK as 0xFFF. Clicking every box from
        // 0xFFF clears them all to 0, and box 11 alone sets bit 11, 0x800.
        const Case cases[] = {
            {"untouched", 0x0A5, [](CWholeOptionPage&) {}, 0x0A5},
            {"bits above 11 dropped", 0xFFFF, [](CWholeOptionPage&) {}, 0xFFF},
            {"all unchecked", 0xFFF,
             [](CWholeOptionPage& page) {
                 // Each click toggles a box that started checked.
                 for (int sign = 0; sign < CWholeOptionPage::kZodiacCount; ++sign)
                     page.ZodiacCheck(sign)->click();
             },
             0},
            {"うお座 is bit 11", 0, [](CWholeOptionPage& page) { page.ZodiacCheck(11)->click(); },
             0x800},
        };
        for (const Case& c : cases) {
            TickerOption given = Given();
            given.dispFortune = c.stored;
            Sheet s(given, Tab::kWholeOptionTab);
            c.change(s.Whole());
            QVERIFY2(s.options.dispFortune == c.stored, c.what);  // only OK writes the mask
            s.sheet.OkButton()->click();
            QVERIFY2(s.options.dispFortune == c.confirmed, c.what);
        }
        Sheet s(Given(), Tab::kWholeOptionTab);
        // The caption ties box 11 to its sign.
        QCOMPARE(s.Whole().ZodiacCheck(11)->text(), Utf8("うお座"));
    }

    void generalCheckBoxesWriteAtOnce() {
        struct Case {
            const char* what;
            // Pointer to the page's getter, called on whichever page the case's sheet builds.
            QCheckBox* (CWholeOptionPage::*check)() const;
            std::int32_t TickerOption::*option;
        };
        const Case cases[] = {
            {"startup", &CWholeOptionPage::StartupCheck, &TickerOption::startup},
            {"addupcheck", &CWholeOptionPage::AddUpCheck, &TickerOption::addupcheck},
        };
        for (const Case& c : cases) {
            Sheet s(Given(), Tab::kWholeOptionTab);
            QCheckBox* check = (s.Whole().*c.check)();
            const std::int32_t before = s.options.*c.option;
            // The box starts from the stored value.
            QVERIFY2(check->isChecked() == (before != 0), c.what);
            check->click();
            // A click toggles the option at once: startup goes from 0 to 1 and addupcheck from 1
            // to 0, starting from Given().
            QVERIFY2(s.options.*c.option == (before ? 0 : 1), c.what);
        }
        Sheet s(Given(), Tab::kWholeOptionTab);
        // Both check boxes exist but are not shown, and the first is also disabled.
        QVERIFY(s.Whole().NoBannerCheck()->isHidden() && !s.Whole().NoBannerCheck()->isEnabled());
        QVERIFY(s.Whole().NoZenkocomCheck()->isHidden());
    }

    void fieldsAreNamedByTheirLabels() {
        Sheet s;
        // Visits every tab so every page is initialised before its widgets are looked up.
        for (int tab = 0; tab < COptionSheet::kTabCount; ++tab) s.Open(tab);
        struct Case {
            QWidget* widget;
            const char* name;
        };
        const Case cases[] = {
            {s.Disp().FontList(), "フォント名"},
            {s.Disp().AntialiasList(), "アンチエリアスレベル"},
            {s.Disp().ColourButton(), "背景色"},
            {s.Disp().SiteNameList(), "サイト名表示の有無"},
            {s.Disp().SpeedField(), "スピード"},
            {s.Disp().StepField(), "表示ステップ"},
            {s.Disp().TimeCheck(), "時間帯によって背景色を変更する"},
            {s.Update().IntervalField(), "更新チェック間隔"},
            {s.Update().SoundButton(), "着信サウンドファイル"},
            {s.Update().SoundCheck(), "更新時にサウンドファイルを鳴らす"},
            {s.Whole().WeatherList(), "表示する天気予報の地域"},
            {s.Whole().StartupCheck(), "RssFlinderをスタートアップに登録"},
        };
        for (const Case& c : cases) QVERIFY2(NamedBy(c.widget, Utf8(c.name)), c.name);
        // The speed field also carries its allowed range in its accessible description.
        QCOMPARE(QAccessible::queryAccessibleInterface(s.Disp().SpeedField())
                     ->text(QAccessible::Description),
                 Utf8("FPS(最小値:15,最大値:60)"));
    }
};

RSSSCRODA_UI_TEST_MAIN(OptionSheetTest)
#include "OptionSheetTest.moc"
