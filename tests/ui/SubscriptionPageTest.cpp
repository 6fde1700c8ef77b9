// The favourites page on its own, with its message boxes, file chooser and
// dialogs answered by the test: the form's two modes, Add and Change with
// their duplicate checks, where new entries land, the tree's notifications,
// drops, OPML import, the life cycle and the update outcomes in the tree.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UiTestEnvironment.h"
#include "feeds/formats/OpmlImport.h"
#include "settings/CColorStatic.h"
#include "settings/CColourPickerXP.h"
#include "settings/CEllipsisStatic.h"
#include "settings/CRegistDlg.h"
#include "settings/CSiteArrayDlg.h"
#include "settings/CSubscriptionPage.h"
#include "settings/OutcomeText.h"
#include "settings/SiteTreeCtrl.h"
#include "settings/SubscriptionForm.h"
#include "storage/SiteList.h"
#include "ticker/CUrlDropTarget.h"

namespace {

using Mode = SubscriptionForm::Mode;

// Text of the placeholder label shown while no entry is being edited; NothingEdited checks that
// this label is visible, and the first test compares its text.
const QString kNothingEdited = QStringLiteral("編集中サイトなし。。。");
// Caption of the question asked when the name about to be added already exists on the level where
// the entry would land; it offers OK and Cancel.
const QString kOverwrite = QStringLiteral("上書き保存確認");
const QString kOverwriteText =
    QStringLiteral("すでに同じサイト名が登録されています。\n置き換えしてもよろしいですか？");
// Caption shown after the overwrite question is cancelled, and also when Change would rename an
// entry onto a name its level already holds.
const QString kNameError = QStringLiteral("同一サイト名エラー");
const QString kNameErrorText =
    QStringLiteral("サイト名を変更してから『追加』ボタンをクリックして下さい");
// Caption of the warning shown when Add meets an address that another favourite already has.
const QString kAddressError = QStringLiteral("同一アドレスエラー");
const QString kAddressErrorText = QStringLiteral(
    "他に同じアドレスで登録されているサイトがあります\n"
    "アドレスを変更してから、『追加』をクリックして下さい");
// Keyword kinds carry their category in multiples of 256 above the base kind. 4 is the index of
// スポーツ in the category list, so a keyword added with category 4 is expected to get exactly this
// kind.
constexpr std::int32_t kSportsKeyword = RssSite::kKeyword + 256 * 4;  // "スポーツ"

// Sets only the five fields the tests care about; every other member keeps the value a
// default-built RssSite has. The engine is 0 unless it is given.
RssSite Entry(std::int32_t kind, const std::string& name, const std::string& address,
              const std::string& path, int engine = 0) {
    RssSite site;
    site.kind = kind;
    site.name = name;
    site.address = address;
    site.path = path;
    site.engine = engine;
    return site;
}

// Tree order: the folder News holding the site Foo and the keyword 猫; the
// top-level sites Bar and the default news feed.
std::vector<RssSite> Sample() {
    // Held as a std::string so that ".rssitem" can be appended to it. A folder's path ends in a
    // backslash and prefixes the paths of its children. Sites end in .rssitem and keywords in
    // .keyword, and a keyword's address is its name and its category name joined by a space.
    const std::string news = kDefaultNewsFeedName;
    return {
        Entry(RssSite::kFolder, "News", "", "News\\"),
        Entry(RssSite::kFeedSite, "Foo", "http://example.com/foo", "News\\Foo.rssitem"),
        Entry(kSportsKeyword, "猫", "猫 スポーツ", "News\\猫.keyword", 2),
        Entry(RssSite::kFeedSite, "Bar", "http://example.com/bar", "Bar.rssitem"),
        Entry(RssSite::kFeedSite, news, "http://news.example.jp/all", news + ".rssitem"),
    };
}

// One message box exactly as the page asked the hook for it, kept in order so the tests can
// compare captions, texts, icons and buttons.
struct Box {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// A shown page over its own lists, initialised and active; every message box
// is recorded and answered from `answers` (OK when none is left).
struct Fixture {
    // The favourites are declared before the page, so they are built before it is. The page is
    // given their addresses at construction.
    SiteList favourites;
    SiteList sites;
    std::vector<Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    // Constructed after the three members above it, because members are initialised in declaration
    // order.
    CSubscriptionPage page{&favourites, &sites};

    // The favourites are filled before the page is shown and activated, so the first activation
    // loads all five Sample entries.
    explicit Fixture(const std::vector<RssSite>& entries = Sample()) {
        for (const RssSite& site : entries) favourites.Add(site);
        // The site list holds one entry, Listed. The pick dialog offers it, and deleting the
        // default news feed adds a second entry here.
        sites.Add(
            Entry(RssSite::kFeedSite, "Listed", "http://example.net/listed", "Listed.rssitem"));
        // The hook is installed before the page is shown, so no message box reaches the screen or
        // blocks the test.
        page.SetMessageHook([this](QWidget*, QMessageBox::Icon icon, const QString& caption,
                                   const QString& text, QMessageBox::StandardButtons buttons) {
            boxes.push_back({icon, caption, text, buttons});
            // An empty queue answers OK. The Cancel cases therefore queue only their first answer,
            // and the follow-up error box gets OK.
            if (answers.empty()) return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        });
        page.resize(820, 520);
        page.show();
        // Activation fills the tree from the favourites; expandAll then opens every folder.
        page.Activate();
        page.Tree()->expandAll();
    }

    SiteTreeCtrl* Tree() const { return page.Tree(); }
    // A linear walk over every item at every level, matching the path the tree derives for each
    // item. It returns the first match, or nullptr when no item has that path.
    QTreeWidgetItem* Item(const QString& path) const {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            if (Tree()->GetItemPath(*it) == path) return *it;
        return nullptr;
    }
    // Counts folders, sites and keywords at all depths. The Sample fixture gives 5: News, Foo, 猫,
    // Bar and the default feed.
    int ItemCount() const {
        int count = 0;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) ++count;
        return count;
    }
    // The selection is cleared first, so an empty path leaves nothing selected. The landing tests
    // use that to stand for "no selection", which puts a new entry at the top level.
    void Select(const QString& path) {
        Tree()->clearSelection();
        if (!path.isEmpty()) Tree()->setCurrentItem(Item(path));
    }
    // Chooses the mode as the user does and types into the form.
    void Fill(Mode mode, const QString& name, const QString& address = {}, int category = 0) {
        (mode == Mode::kSite ? page.SiteRadio() : page.KeywordRadio())->click();
        // The radio is clicked before any text is set, as a user would do. Only the field the
        // chosen mode uses is then written: the address for a site, the category for a keyword.
        page.NameField()->setText(name);
        if (mode == Mode::kSite) page.AddressField()->setText(address);
        if (mode == Mode::kKeyword) page.CategoryList()->setCurrentIndex(category);
    }
    // A real mouse click, so a disabled Add button does nothing, just as it would for a user.
    void ClickAdd() { QTest::mouseClick(page.AddButton(), Qt::LeftButton); }
    // Gives the entry's index in the favourites, or -1 when no entry has that path.
    int Find(const std::string& path) const { return favourites.FindByPath(path); }
    // Captions in the order the boxes appeared. The tests compare the whole list, so an extra box
    // or one in the wrong order fails.
    QStringList Captions() const {
        QStringList captions;
        for (const Box& box : boxes) captions << box.caption;
        return captions;
    }
    // All three must hold: the page reports no edited item, the placeholder label is shown, and
    // the edited entry's name display is hidden within the page.
    bool NothingEdited() const {
        return page.EditedItem() == nullptr && !page.NothingEditedLabel()->isHidden() &&
               !page.EditedName()->isVisibleTo(&page);
    }
    // Edits the entry of `path` as a double-click on it does.
    void Edit(const QString& path) {
        // This goes through the tree's own edit request. QTRY_VERIFY then keeps the event loop
        // running until the page reports that item, so handling that happens later still passes.
        Tree()->EditItem(Item(path));
        QTRY_VERIFY(page.EditedItem() == Item(path));
    }
};

// Whether a screen reader says `name` for the widget: its accessible name,
// or (lists on AT-SPI, whose name is their text) the label related to it.
bool NamedBy(QWidget* widget, const QString& name) {
    // The check accepts either of two ways a field can be named.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    if (access->text(QAccessible::Name) == name) return true;
    // Otherwise each widget related as a label counts, so a list named by its buddy label also
    // passes.
    for (const auto& [label, relation] : access->relations(QAccessible::Label))
        if (label->text(QAccessible::Name) == name) return true;
    return false;
}

// Runs `act` on the first modal dialog of type T that opens while `open`
// runs; a dialog left open is closed after a while, so a fault fails
// instead of hanging.
template <typename T>
bool WithModal(const std::function<void()>& open, const std::function<void(T&)>& act) {
    // Set on the first matching dialog, so `act` runs once even though the timer keeps firing
    // while the dialog stays open.
    bool seen = false;
    // The timer fires only while an event loop runs. A modal dialog opened inside `open` runs its
    // own loop, so this is how `act` reaches the dialog before `open` returns.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null when there is no modal widget or when it has another type, and the
        // timer then just waits for the next tick.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        act(*dialog);
        // The single-shot timer is parented to the dialog, so it dies with the dialog when `act`
        // closes it. Otherwise, 3 seconds later, done(-2) ends the modal loop and `open` returns.
        if (dialog->isVisible()) QTimer::singleShot(3000, dialog, [dialog] { dialog->done(-2); });
    });
    poll.start();
    // Returns only after any modal dialog has closed. When it returns, the timer goes out of scope
    // and stops.
    open();
    return seen;
}

}  // namespace

// Each slot builds its own Fixture, so no lists, page or recorded boxes carry over from one test
// to the next.
class SubscriptionPageTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTemplatesControlsAndTexts() {
        Fixture f;
        CSubscriptionPage& p = f.page;
        QCOMPARE(p.Caption(), QStringLiteral("お気に入り"));
        QCOMPARE(p.FormGroup()->title(), QStringLiteral("お気に入りの追加／編集"));
        QCOMPARE(p.EditedGroup()->title(), QStringLiteral("編集中のお気に入り情報"));
        QCOMPARE(p.TreeHint()->text(),
                 QStringLiteral("お気に入りをダブルクリックまはた右クリック\n"
                                "メニューからサイト編集をすることができます"));
        QCOMPARE(p.Tree()->toolTip(),
                 QStringLiteral("お気に入りのRSSサイトアイテムをダブルクリックまはた右クリック"
                                "メニュー\nからサイト編集をすることができます"));
        QCOMPARE(p.SiteRadio()->text(), QStringLiteral("RSSサイト(&R)"));
        QCOMPARE(p.KeywordRadio()->text(), QStringLiteral("キーワード登録(&K)"));
        QCOMPARE(p.NameLabel()->text(), QStringLiteral("サイト名(&S)"));
        QCOMPARE(p.PickButton()->text(), QStringLiteral("..."));
        QCOMPARE(p.AddButton()->text(), QStringLiteral("追加"));
        QCOMPARE(p.ChangeButton()->text(), QStringLiteral("変更"));
        QCOMPARE(p.ClearButton()->text(), QStringLiteral("クリア"));
        QCOMPARE(p.SiteListButton()->text(), QStringLiteral("サイト一覧編集"));
        QCOMPARE(p.OpmlButton()->text(), QStringLiteral("OPMLインポート"));
        QCOMPARE(p.NothingEditedLabel()->text(), kNothingEdited);

        // The order matters to the other tests: index 4 is スポーツ, index 16 is the last category
        // stored by its own number, and index 17, その他, is stored as 99.
        const QStringList categories = {"すべてのカテゴリ",
                                        "ニュース・メディア",
                                        "コミュニティ",
                                        "コンピュータ・インターネット",
                                        "スポーツ",
                                        "趣味",
                                        "女性",
                                        "企業情報",
                                        "エンターテインメント",
                                        "ビジネス＆経済",
                                        "仕事＆就職",
                                        "有名人",
                                        "コラム",
                                        "ショッピング",
                                        "健康＆医学",
                                        "住まい・暮らし",
                                        "個人の日記",
                                        "その他"};
        // The selected index becomes the entry's engine number, so index 5 is stored as engine 5.
        const QStringList engines = {"RSSミトラ", "Goo",       "So-net",  "ブログ人",
                                     "LoveLog",   "bulkfeeds", "bulknews"};
        // Both lists must match exactly, start at index 0 and stay disabled until keyword mode
        // enables them.
        for (const auto& [list, want] :
             {std::pair{p.CategoryList(), categories}, std::pair{p.SearchSiteList(), engines}}) {
            QStringList got;
            for (int i = 0; i < list->count(); ++i) got << list->itemText(i);
            QCOMPARE(got, want);
            QCOMPARE(list->currentIndex(), 0);
            QVERIFY(!list->isEnabled());
        }

        // Nothing chosen yet: no mode, no button to press, nothing edited.
        QVERIFY(!p.SiteRadio()->isChecked() && !p.KeywordRadio()->isChecked());
        QVERIFY(p.SiteRadio()->isEnabled() && p.KeywordRadio()->isEnabled());
        QVERIFY(!p.AddButton()->isEnabled() && !p.ChangeButton()->isEnabled());
        // The page starts with this colour, and both Clear and a double-click on empty space reset
        // it to the same value.
        QCOMPARE(p.ColourButton()->Colour(), quint32{0xB76868});
        QVERIFY(f.NothingEdited());
        QVERIFY(f.Tree()->selectedItems().isEmpty());
        // All five Sample entries are shown, counting the folder as one item.
        QCOMPARE(f.ItemCount(), 5);
    }

    // Every field must have a label whose buddy it is. Tab order is also checked here.
    void everyFieldIsNamedByItsLabelInTabOrder() {
        Fixture f;
        CSubscriptionPage& p = f.page;
        struct Case {
            QWidget* field;
            const char* label;  // as shown, with its mnemonic
            const char* spoken;
        };
        const Case cases[] = {
            {p.NameField(), "サイト名(&S)", "サイト名"},
            {p.CategoryList(), "カテゴリ(&C)", "カテゴリ"},
            {p.SearchSiteList(), "検索ｻｲﾄ(&W)", "検索ｻｲﾄ"},
            {p.AddressField(), "アドレス(&A)", "アドレス"},
            {p.ColourButton(), "記事ﾃｷｽﾄｶﾗｰ(&T)", "記事ﾃｷｽﾄｶﾗｰ"},
        };
        for (const Case& c : cases) {
            QLabel* label = nullptr;
            // If several labels share a buddy, the last one found is the one whose text is
            // checked.
            for (QLabel* candidate : p.findChildren<QLabel*>())
                if (candidate->buddy() == c.field) label = candidate;
            QVERIFY2(label, c.label);
            QCOMPARE(label->text(), QString::fromUtf8(c.label));
            // The label shows its mnemonic (&S), while the spoken name leaves it out.
            QVERIFY2(NamedBy(c.field, QString::fromUtf8(c.spoken)), c.spoken);
        }
        // The name field is called what its label says in each mode.
        f.Fill(Mode::kKeyword, {});
        // Switching to keyword mode relabels the name field, and its accessible name follows the
        // new label.
        QCOMPARE(p.NameLabel()->text(), QStringLiteral("キーワード"));
        QVERIFY(NamedBy(p.NameField(), QStringLiteral("キーワード")));

        const std::vector<QWidget*> order = {p.Tree(),           p.SiteRadio(),    p.KeywordRadio(),
                                             p.NameField(),      p.PickButton(),   p.CategoryList(),
                                             p.SearchSiteList(), p.AddressField(), p.ColourButton(),
                                             p.AddButton(),      p.ChangeButton(), p.ClearButton(),
                                             p.SiteListButton(), p.OpmlButton()};
        // Walks the focus chain from the tree and keeps only the widgets listed above, skipping
        // anything in between. The walk stops on returning to the tree or once as many widgets as
        // listed have been found. Equality then proves that the relative order matches.
        std::vector<QWidget*> chain;
        QWidget* w = p.Tree();
        do {
            if (std::find(order.begin(), order.end(), w) != order.end()) chain.push_back(w);
            w = w->nextInFocusChain();
        } while (w != p.Tree() && chain.size() < order.size());
        QVERIFY(chain == order);
    }

    void modesSetTheControlsAndTheButtons() {
        struct Case {
            const char* what;
            Mode mode;
            const char* label;
            bool siteRadio, keywordRadio;  // enabled
            bool lists, address, pick;     // enabled
        };
        const Case cases[] = {
            {"site", Mode::kSite, "サイト名", true, false, false, true, true},
            {"keyword", Mode::kKeyword, "キーワード", false, true, true, false, false},
        };
        // A fresh page for each mode, so the first mode cannot leave state behind for the second.
        for (const Case& c : cases) {
            Fixture f;
            CSubscriptionPage& p = f.page;
            (c.mode == Mode::kSite ? p.SiteRadio() : p.KeywordRadio())->click();
            // A second click keeps the mode.
            (c.mode == Mode::kSite ? p.SiteRadio() : p.KeywordRadio())->click();
            QVERIFY2(p.CurrentMode() == c.mode, c.what);
            QVERIFY2(p.SiteRadio()->isChecked() == (c.mode == Mode::kSite), c.what);
            QVERIFY2(p.KeywordRadio()->isChecked() == (c.mode == Mode::kKeyword), c.what);
            QCOMPARE(p.NameLabel()->text(), QString::fromUtf8(c.label));
            QVERIFY2(p.SiteRadio()->isEnabled() == c.siteRadio, c.what);
            QVERIFY2(p.KeywordRadio()->isEnabled() == c.keywordRadio, c.what);
            QVERIFY2(p.CategoryList()->isEnabled() == c.lists, c.what);
            QVERIFY2(p.SearchSiteList()->isEnabled() == c.lists, c.what);
            QVERIFY2(p.AddressField()->isEnabled() == c.address, c.what);
            QVERIFY2(p.PickButton()->isEnabled() == c.pick, c.what);

            // Add follows the fields: a site wants both, a keyword only itself.
            QVERIFY2(!p.AddButton()->isEnabled(), c.what);
            // One typed character is enough. A keyword enables Add at once, while a site still
            // needs an address too.
            QTest::keyClicks(p.NameField(), QStringLiteral("n"));
            QVERIFY2(p.AddButton()->isEnabled() == (c.mode == Mode::kKeyword), c.what);
            if (c.mode == Mode::kSite) {
                QTest::keyClicks(p.AddressField(), QStringLiteral("a"));
                QVERIFY2(p.AddButton()->isEnabled(), c.what);
            }
            QVERIFY2(!p.ChangeButton()->isEnabled(), c.what);
        }

        // ButtonStates is checked directly, without widgets. The flags are mode, name filled,
        // address filled, an entry being edited, and whether favourites exist.
        struct Rule {
            Mode mode;
            bool name, address, editing, list;
            bool add, change;
        };
        // Add requires a mode, a name, an address for a site (not for a keyword), no entry being
        // edited, and favourites. Change needs the same fields, with editing true. The last row: a
        // full site form with no favourites enables neither button.
        const Rule rules[] = {
            {Mode::kNone, true, true, false, true, false, false},
            {Mode::kSite, true, true, false, true, true, false},
            {Mode::kSite, true, true, true, true, false, true},
            {Mode::kSite, true, false, false, true, false, false},
            {Mode::kSite, false, true, true, true, false, false},
            {Mode::kKeyword, true, false, false, true, true, false},
            {Mode::kKeyword, true, false, true, true, false, true},
            {Mode::kKeyword, false, true, false, true, false, false},
            {Mode::kSite, true, true, false, false, false, false},  // no favourites
        };
        for (const Rule& r : rules) {
            const auto got =
                SubscriptionForm::ButtonStates(r.mode, r.name, r.address, r.editing, r.list);
            QVERIFY(got.add == r.add && got.change == r.change);
        }
    }

    // BuildEntry turns the form fields plus a target folder path into an entry, or gives nothing
    // when the form is incomplete.
    void theFormBecomesAnEntry() {
        using SubscriptionForm::Fields;
        struct Case {
            const char* what;
            Fields form;
            const char* folder;
            bool valid;
            std::int32_t kind = 0;
            const char* name = "";
            const char* address = "";
            const char* path = "";
            int engine = 0;
        };
        const Case cases[] = {
            {"site",
             {Mode::kSite, "Foo", "http://a/rss", 0, 3, 0x123456},
             "News\\",
             true,
             0,
             "Foo",
             "http://a/rss",
             "News\\Foo.rssitem",
             0},
            {"site without scheme",
             {Mode::kSite, "Foo", "a/rss"},
             "",
             true,
             0,
             "Foo",
             "http://a/rss",
             "Foo.rssitem",
             0},
            {"https kept",
             {Mode::kSite, "Foo", "https://a/rss"},
             "",
             true,
             0,
             "Foo",
             "https://a/rss",
             "Foo.rssitem",
             0},
            {"keyword",
             {Mode::kKeyword, "猫", "ignored", 4, 2},
             "",
             true,
             kSportsKeyword,
             "猫",
             "猫 スポーツ",
             "猫.keyword",
             2},
            {"その他 is 99",
             {Mode::kKeyword, "犬", "", 17, 6},
             "K\\",
             true,
             2 + 256 * 99,
             "犬",
             "犬 その他",
             "K\\犬.keyword",
             6},
            {"cleaned",
             {Mode::kSite, "a\tb\"c\\d", "http://x/\"y\n"},
             "",
             true,
             0,
             "a b＂c＼d",
             "http://x/%22y ",
             "a b＂c＼d.rssitem",
             0},
            {"no mode", {Mode::kNone, "Foo", "http://a"}, "", false},
            {"no name", {Mode::kSite, "", "http://a"}, "", false},
            {"site without address", {Mode::kSite, "Foo", ""}, "", false},
            {"keyword without address",
             {Mode::kKeyword, "猫", ""},
             "",
             true,
             2,
             "猫",
             "猫 すべてのカテゴリ",
             "猫.keyword",
             0},
        };
        for (const Case& c : cases) {
            const std::optional<RssSite> got = SubscriptionForm::BuildEntry(c.form, c.folder);
            QVERIFY2(got.has_value() == c.valid, c.what);
            if (!got) continue;
            QVERIFY2(got->kind == c.kind, c.what);
            QCOMPARE(QString::fromStdString(got->name), QString::fromUtf8(c.name));
            QCOMPARE(QString::fromStdString(got->address), QString::fromUtf8(c.address));
            QCOMPARE(QString::fromStdString(got->path), QString::fromUtf8(c.path));
            QVERIFY2(got->engine == c.engine, c.what);
            QVERIFY2(got->textColor == c.form.textColor, c.what);
        }

        // Back into the form: 99, and any category the list lacks, is "その他".
        const std::pair<std::int32_t, int> categories[] = {{2, 0},
                                                           {kSportsKeyword, 4},
                                                           {2 + 256 * 16, 16},
                                                           {2 + 256 * 99, 17},
                                                           {2 + 256 * 40, 17}};
        // Reading a kind back into the form: 2 gives index 0, スポーツ gives 4, 16 gives 16, 99 gives
        // 17, and 40 (a category the list lacks) also gives 17.
        for (const auto& [kind, index] : categories)
            QCOMPARE(SubscriptionForm::CategoryIndex(kind), index);

        // A changed entry keeps what the form does not show; its feed date
        // only while the address stays.
        RssSite old = Entry(RssSite::kFeedSite, "Foo", "http://a/rss", "Foo.rssitem", 5);
        old.lastModified = DateTime::FromFields(2024, 5, 1);
        // With the same address, the renamed entry keeps engine 5 and its date. With a new
        // address, it gets a default-built entry's date.
        const auto same =
            SubscriptionForm::BuildEntry({Mode::kSite, "Foo2", "http://a/rss"}, "", old);
        const auto moved =
            SubscriptionForm::BuildEntry({Mode::kSite, "Foo", "http://b/rss"}, "", old);
        QVERIFY(same->engine == 5 && same->lastModified == old.lastModified);
        QVERIFY(moved->lastModified == RssSite().lastModified);
    }

    void addingAKnownAddressIsRefused() {
        for (const char* address : {"http://example.com/bar", "example.com/bar"}) {
            Fixture f;
            // The favourites as text before the refused Add, compared afterwards to show nothing
            // changed.
            const std::string before = f.favourites.FormatLines();
            f.Fill(Mode::kSite, QStringLiteral("New"), QString::fromUtf8(address));
            f.ClickAdd();
            QCOMPARE(f.Captions(), QStringList{kAddressError});
            QCOMPARE(f.boxes[0].text, kAddressErrorText);
            QCOMPARE(f.boxes[0].icon, QMessageBox::Warning);
            QVERIFY2(f.favourites.FormatLines() == before, address);
            QCOMPARE(f.ItemCount(), 5);
            // The form stays for a corrected address.
            QCOMPARE(f.page.NameField()->text(), QStringLiteral("New"));
        }
    }

    void aKeywordMaySubscribeTwice() {
        Fixture f;
        // 猫 in スポーツ is in News; another one goes to the top level.
        f.Fill(Mode::kKeyword, QStringLiteral("猫"), {}, 4);
        // Keywords have no address check. The same keyword and category sit in News, while nothing
        // is selected, so the new one lands at the top level. No name clashes there, and no box
        // appears.
        f.ClickAdd();
        QVERIFY(f.boxes.empty());
        const int added = f.Find("猫.keyword");
        QVERIFY(added >= 0);
        QCOMPARE(f.favourites.GetAt(added).address, std::string("猫 スポーツ"));
        QVERIFY(f.Find("News\\猫.keyword") >= 0);
        QCOMPARE(SiteTreeCtrl::ItemImage(f.Item(QStringLiteral("猫.keyword"))),
                 SiteTreeCtrl::kKeywordImage);
    }

    void aNameOnTheReceivingLevelAsksToOverwrite() {
        struct Case {
            const char* what;
            const char* selected;
            const char* name;
            QMessageBox::StandardButton answer;
            QStringList captions;
            const char* changedPath;  // its entry took the new address; null: nothing changed
        };
        // The clash is checked on the receiving level. With nothing selected that is the top
        // level. A selected folder means its contents, and a selected site means its siblings. OK
        // replaces the existing entry's address, so the count stays 5. Cancel adds a name-error
        // box and changes nothing.
        const Case cases[] = {
            {"OK overwrites the site",
             "Bar.rssitem",
             "Bar",
             QMessageBox::Ok,
             {kOverwrite},
             "Bar.rssitem"},
            {"Cancel",
             "Bar.rssitem",
             "Bar",
             QMessageBox::Cancel,
             {kOverwrite, kNameError},
             nullptr},
            {"the whole level, not only after the selection",
             "",
             "Bar",
             QMessageBox::Ok,
             {kOverwrite},
             "Bar.rssitem"},
            {"a selected folder's contents",
             "News\\",
             "Foo",
             QMessageBox::Ok,
             {kOverwrite},
             "News\\Foo.rssitem"},
            {"beside a selected site",
             "News\\猫.keyword",
             "Foo",
             QMessageBox::Cancel,
             {kOverwrite, kNameError},
             nullptr},
        };
        for (const Case& c : cases) {
            Fixture f;
            const std::string before = f.favourites.FormatLines();
            f.Select(QString::fromUtf8(c.selected));
            // Only the overwrite question is answered from the queue. A second box falls back to
            // OK.
            f.answers = {c.answer};
            f.Fill(Mode::kSite, QString::fromUtf8(c.name),
                   QStringLiteral("http://example.org/new"));
            f.ClickAdd();
            QVERIFY2(f.Captions() == c.captions, c.what);
            QCOMPARE(f.boxes[0].text, kOverwriteText);
            QVERIFY2(f.boxes[0].buttons == (QMessageBox::Ok | QMessageBox::Cancel), c.what);
            QCOMPARE(f.ItemCount(), 5);
            QCOMPARE(f.favourites.GetCount(), 5);
            if (!c.changedPath) {
                QCOMPARE(f.boxes[1].text, kNameErrorText);
                QVERIFY2(f.favourites.FormatLines() == before, c.what);
                continue;
            }
            // The entry keeps its path and takes the new address, and the page then edits it.
            const RssSite changed = f.favourites.GetAt(f.Find(c.changedPath));
            QCOMPARE(changed.address, std::string("http://example.org/new"));
            // The overwritten entry is now the one being edited.
            QVERIFY2(f.page.EditedItem() == f.Item(QString::fromUtf8(c.changedPath)), c.what);
            QCOMPARE(f.page.EditedAddress()->FullText(), QStringLiteral("http://example.org/new"));
        }

        // A name on another level is no duplicate.
        Fixture f;
        // Bar is at the top level, where no Foo exists. The new Foo is added beside Bar, and the
        // Foo in News stays.
        f.Select(QStringLiteral("Bar.rssitem"));
        f.Fill(Mode::kSite, QStringLiteral("Foo"), QStringLiteral("http://example.org/new"));
        f.ClickAdd();
        QVERIFY(f.boxes.empty());
        QVERIFY(f.Find("Foo.rssitem") >= 0 && f.Find("News\\Foo.rssitem") >= 0);
    }

    void theOtherCategoryIsStoredAs99AndLoadedAgain() {
        Fixture f;
        // Index 17 is その他, and search site index 5 becomes engine 5.
        f.Fill(Mode::kKeyword, QStringLiteral("犬"), {}, 17);
        f.page.SearchSiteList()->setCurrentIndex(5);
        f.ClickAdd();
        const int index = f.Find("犬.keyword");
        QVERIFY(index >= 0);
        const RssSite stored = f.favourites.GetAt(index);
        // The category is stored as 99, not as its list index of 17.
        QCOMPARE(stored.kind, 2 + 256 * 99);
        QCOMPARE(stored.address, std::string("犬 その他"));
        QCOMPARE(stored.engine, 5);

        // Editing it loads the form back, mapping 99 to index 17. Keyword mode locks the site
        // radio and the address.
        f.Edit(QStringLiteral("犬.keyword"));
        CSubscriptionPage& p = f.page;
        QCOMPARE(p.CategoryList()->currentText(), QStringLiteral("その他"));
        QCOMPARE(p.SearchSiteList()->currentIndex(), 5);
        QVERIFY(p.KeywordRadio()->isChecked() && !p.SiteRadio()->isEnabled());
        QVERIFY(!p.AddressField()->isEnabled());
        QVERIFY(p.ChangeButton()->isEnabled() && !p.AddButton()->isEnabled());
        QCOMPARE(p.EditedName()->FullText(), QStringLiteral("犬"));
    }

    void newEntriesLandBesideOrInsideTheSelection() {
        struct Case {
            const char* selected;
            const char* path;
        };
        // A selected folder takes the entry inside it. A selected site puts it on that site's
        // level, and with no selection it goes on the top level.
        const Case cases[] = {
            {"News\\", "News\\New.rssitem"},
            {"News\\Foo.rssitem", "News\\New.rssitem"},
            {"Bar.rssitem", "New.rssitem"},
            {"", "New.rssitem"},
        };
        for (const Case& c : cases) {
            Fixture f;
            f.Select(QString::fromUtf8(c.selected));
            f.page.ColourButton()->SetColour(0x00FF00);
            f.Fill(Mode::kSite, QStringLiteral("New"), QStringLiteral("http://example.org/new"));
            f.ClickAdd();
            QVERIFY2(f.boxes.empty(), c.selected);
            const int index = f.Find(c.path);
            QVERIFY2(index >= 0, c.path);
            QCOMPARE(f.favourites.GetAt(index).textColor, quint32{0x00FF00});
            QTreeWidgetItem* item = f.Item(QString::fromUtf8(c.path));
            QVERIFY2(item, c.path);
            // Always last on its level.
            const QTreeWidgetItem* level =
                item->parent() ? item->parent() : f.Tree()->invisibleRootItem();
            // Appended after every other child of its level, never placed at the selection.
            QVERIFY2(level->indexOfChild(item) == level->childCount() - 1, c.path);

            // The form is empty again and waits for a mode; the colour stays.
            CSubscriptionPage& p = f.page;
            // After a successful Add, the form returns to having no mode, both radios enabled and
            // no entry being edited. Only the colour is kept.
            QVERIFY(!p.SiteRadio()->isChecked() && !p.KeywordRadio()->isChecked());
            QVERIFY(p.SiteRadio()->isEnabled() && p.KeywordRadio()->isEnabled());
            QVERIFY(p.CurrentMode() == Mode::kNone);
            QVERIFY(p.NameField()->text().isEmpty() && p.AddressField()->text().isEmpty());
            QVERIFY(!p.AddButton()->isEnabled() && !p.ChangeButton()->isEnabled());
            QCOMPARE(p.CategoryList()->currentIndex(), 0);
            QCOMPARE(p.ColourButton()->Colour(), quint32{0x00FF00});
            QVERIFY(f.NothingEdited());
        }
    }

    void changeRewritesTheEditedEntryAndClearStopsEditing() {
        Fixture f;
        CSubscriptionPage& p = f.page;
        // Editing a site loads its name and address, checks the site radio and disables the
        // keyword radio.
        f.Edit(QStringLiteral("News\\Foo.rssitem"));
        QCOMPARE(p.NameField()->text(), QStringLiteral("Foo"));
        QCOMPARE(p.AddressField()->text(), QStringLiteral("http://example.com/foo"));
        QVERIFY(p.SiteRadio()->isChecked() && !p.KeywordRadio()->isEnabled());
        QVERIFY(p.NothingEditedLabel()->isHidden());

        p.NameField()->setText(QStringLiteral("Foo2"));
        p.ColourButton()->SetColour(0x0000FF);
        // Change rewrites the edited entry in place: its path follows the new name, the count
        // stays 5, and the edited-entry display shows the new name and colour.
        QTest::mouseClick(p.ChangeButton(), Qt::LeftButton);
        const int index = f.Find("News\\Foo2.rssitem");
        QVERIFY(index >= 0);
        QCOMPARE(f.favourites.GetAt(index).textColor, quint32{0x0000FF});
        QCOMPARE(f.favourites.GetCount(), 5);
        QVERIFY(p.EditedItem() == f.Item(QStringLiteral("News\\Foo2.rssitem")));
        QCOMPARE(p.EditedName()->FullText(), QStringLiteral("Foo2"));
        QCOMPARE(p.EditedSwatch()->Colour(), quint32{0x0000FF});
        QVERIFY(!p.ChangeButton()->isEnabled());

        // Renaming onto a neighbour would give two entries one path.
        p.NameField()->setText(QStringLiteral("猫"));
        // The clash is decided by name on the level. 猫 is a keyword and Foo2 a site, yet the name
        // error still comes and Foo2 keeps its path.
        QTest::mouseClick(p.ChangeButton(), Qt::LeftButton);
        QCOMPARE(f.Captions(), QStringList{kNameError});
        QVERIFY(f.Find("News\\Foo2.rssitem") >= 0);

        // Clear, and a double-click on no item, end the editing.
        for (const char* how : {"Clear", "double-click on no item"}) {
            // Each way of ending the edit starts from a fresh edit with a changed colour. That
            // shows the colour goes back to its default along with the fields.
            f.Edit(QStringLiteral("Bar.rssitem"));
            p.ColourButton()->SetColour(0x0000FF);
            if (std::string_view(how) == "Clear") {
                QTest::mouseClick(p.ClearButton(), Qt::LeftButton);
            } else {
                emit f.Tree()->clearFormRequested();
            }
            QVERIFY2(f.NothingEdited(), how);
            QVERIFY2(p.NameField()->text().isEmpty() && p.AddressField()->text().isEmpty(), how);
            QVERIFY2(p.ColourButton()->Colour() == 0xB76868, how);
            QVERIFY2(p.CurrentMode() == Mode::kNone && !p.ChangeButton()->isEnabled(), how);
        }
    }

    void deletingTheDefaultNewsFeedMovesItToTheSiteList() {
        struct Case {
            const char* path;
            const char* notice;
            bool toSites;
        };
        const std::string news = kDefaultNewsFeedName;
        const std::string newsPath = news + ".rssitem";
        // Deleting the default news feed moves it into the site list, which goes from one entry to
        // two. Deleting Bar only removes it. Both show the same kind of information box naming the
        // entry.
        const Case cases[] = {
            {newsPath.c_str(), nullptr, true},
            {"Bar.rssitem", "『Bar』をお気に入りから削除しました", false},
        };
        for (const Case& c : cases) {
            Fixture f;
            f.Edit(QString::fromUtf8(c.path));
            // The entry is both edited and selected, so the check also covers that deleting it
            // ends the editing.
            f.Select(QString::fromUtf8(c.path));
            QTest::keyClick(f.Tree(), Qt::Key_Delete);
            QCOMPARE(f.Captions(), QStringList{QStringLiteral("削除インフォメーション")});
            QCOMPARE(f.boxes[0].icon, QMessageBox::Information);
            const QString notice = c.notice ? QString::fromUtf8(c.notice)
                                            : QStringLiteral("『%1』をお気に入りから削除しました")
                                                  .arg(QString::fromStdString(news));
            QCOMPARE(f.boxes[0].text, notice);
            QCOMPARE(f.Find(c.path), -1);
            // Looked up by the same path in the site list, so the moved entry keeps its path.
            QCOMPARE(f.sites.FindByPath(c.path) >= 0, c.toSites);
            QCOMPARE(f.sites.GetCount(), c.toSites ? 2 : 1);
            // The deleted entry is no longer being edited.
            QVERIFY(f.NothingEdited());
        }
    }

    void confirmingStoresTheTreeOrderAndCancellingTheSnapshot() {
        Fixture f;
        // Bar moves in front of News without the tree numbering anything.
        QTreeWidget* tree = f.Tree();
        // Top-level index 1 is Bar, after the News folder at index 0, so this moves Bar to the
        // front.
        QTreeWidgetItem* bar = tree->takeTopLevelItem(1);
        tree->insertTopLevelItem(0, bar);
        // Confirm numbers the entries by their place in the tree and reorders the favourites to
        // match.
        f.page.Confirm();
        // The expected order puts a folder's contents before the folder itself: Bar 0, Foo 1, 猫 2,
        // News 3.
        const char* order[] = {"Bar.rssitem", "News\\Foo.rssitem", "News\\猫.keyword", "News\\"};
        for (int i = 0; i < static_cast<int>(std::size(order)); ++i) {
            QCOMPARE(f.favourites.GetAt(f.Find(order[i])).order, i);
            QCOMPARE(f.favourites.GetAt(i).path, std::string(order[i]));
        }

        Fixture g;
        const std::string before = g.favourites.FormatLines();
        g.Fill(Mode::kSite, QStringLiteral("New"), QStringLiteral("http://example.org/new"));
        // The Add goes straight into the favourites, making 6 entries before any Confirm.
        g.ClickAdd();
        QCOMPARE(g.favourites.GetCount(), 6);
        // Cancel puts the favourites back to the snapshot, which equals the list as it was before
        // the Add.
        g.page.Cancel();
        QCOMPARE(g.favourites.FormatLines(), before);
        QCOMPARE(g.page.Snapshot().FormatLines(), before);
    }

    void activationShowsWhatOthersAdded() {
        Fixture f;
        f.Edit(QStringLiteral("Bar.rssitem"));
        // The entry is added while the page is inactive. The next Activate rebuilds the tree from
        // the favourites and finds the edited entry again.
        f.page.Deactivate();
        f.favourites.Add(Entry(kSportsKeyword, "鳥", "鳥 スポーツ", "鳥.keyword"));
        f.page.Activate();
        QVERIFY(f.Item(QStringLiteral("鳥.keyword")));
        QCOMPARE(f.ItemCount(), 6);
        // The entry being edited is still the one being edited.
        QVERIFY(f.page.EditedItem() == f.Item(QStringLiteral("Bar.rssitem")));
        // Change is still enabled, so the editing state survives the rebuild.
        QVERIFY(f.page.ChangeButton()->isEnabled());
    }

    void opmlImport() {
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.opml");
        const QString good = dir.filePath("good.opml");
        // The bad file's root element is spelled OPML. The good one holds a folder Cat with one
        // feed inside it.
        for (const auto& [path, text] :
             {std::pair{bad, QByteArray("<OPML><body><outline text=\"X\" xmlUrl=\"http://x/\"/>"
                                        "</body></OPML>")},
              std::pair{good, QByteArray("<opml version=\"1.0\"><body><outline text=\"Cat\">"
                                         "<outline text=\"Imported\" xmlUrl=\"http://imp/rss\"/>"
                                         "</outline></body></opml>")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        struct Case {
            QString chosen;
            const char* message;  // null: no message
            int items;
        };
        // A failed import, whether from bad content or a missing file, leaves 5 items. A good
        // import adds exactly one item, 6 in all, and the Cat folder is not added. A cancelled
        // chooser returns an empty path, and no box appears.
        const Case cases[] = {
            {bad, "OPMLのインポートに失敗しました", 5},
            {dir.filePath("missing.opml"), "OPMLのインポートに失敗しました", 5},
            {good, "OPMLのインポートに成功しました", 6},
            {QString(), nullptr, 5},  // the chooser was cancelled
        };
        for (const Case& c : cases) {
            Fixture f;
            QStringList filters;
            QString initialName;
            // Replaces the file dialog. It records the filters and initial name asked for, and
            // answers with the case's path.
            f.page.SetFileChooser([&](QWidget*, const QStringList& asked, const QString& initial) {
                filters = asked;
                initialName = initial;
                return c.chosen;
            });
            const std::string before = f.favourites.FormatLines();
            QTest::mouseClick(f.page.OpmlButton(), Qt::LeftButton);
            // Filters and initial name are checked in every case, including the cancelled one, so
            // the chooser is always asked.
            QCOMPARE(filters, QStringList{QStringLiteral("opmpファイル (*.opml)")});
            QCOMPARE(initialName, QStringLiteral("*.opml"));
            QCOMPARE(f.ItemCount(), c.items);
            if (!c.message) {
                QVERIFY(f.boxes.empty());
                continue;
            }
            QCOMPARE(f.boxes.size(), std::size_t{1});
            QCOMPARE(f.boxes[0].text, QString::fromUtf8(c.message));
            QCOMPARE(f.boxes[0].caption, QGuiApplication::applicationDisplayName());
            QVERIFY(f.boxes[0].buttons == QMessageBox::Ok);
            // Failure must leave the favourites unchanged, and success must show the imported feed
            // at the top level.
            if (c.items == 5) {
                QCOMPARE(f.favourites.FormatLines(), before);
            } else {
                QVERIFY(f.Item(QStringLiteral("Imported.rssitem")));
            }
        }
    }

    void opmlExportComesBackThroughTheImport() {
        QTemporaryDir dir;
        const QString path = dir.filePath("favourites.opml");
        Fixture f;
        // The save dialog is replaced so the export writes into the temporary folder.
        f.page.SetSaveChooser([&](QWidget*, const QStringList&, const QString&) { return path; });
        QTest::mouseClick(f.page.OpmlExportButton(), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].text, QStringLiteral("OPMLのエクスポートに成功しました"));

        // Into an empty list: the same feed sites (the import puts them all at
        // the top level), each address once.
        SiteList imported;
        QVERIFY(OpmlImport().Import(QFile::encodeName(path).toStdString(), &imported));
        // Compared as name and address pairs. Folders and keywords are left out of the expected
        // set, and the import drops the folder structure.
        std::set<std::pair<std::string, std::string>> want, got;
        for (const RssSite& site : f.favourites.entries())
            if (site.IsFeedSite()) want.insert({site.name, site.address});
        for (const RssSite& site : imported.entries()) got.insert({site.name, site.address});
        QVERIFY(!want.empty());
        // Every exported feed must come back. The import may bring more, and the check only
        // requires each expected pair.
        for (const auto& feed : want) QVERIFY2(got.count(feed), feed.first.c_str());

        // A place that cannot be written says so.
        f.page.SetSaveChooser([&](QWidget*, const QStringList&, const QString&) {
            return dir.filePath("missing/folder/x.opml");
        });
        // The folder does not exist, so writing fails, and the last box reports that.
        QTest::mouseClick(f.page.OpmlExportButton(), Qt::LeftButton);
        QCOMPARE(f.boxes.back().text, QStringLiteral("OPMLのエクスポートに失敗しました"));
    }

    void aDroppedFeedFillsTheForm() {
        Fixture f;
        CSubscriptionPage& p = f.page;
        // A drop while a keyword is being edited ends the editing and turns the form to site mode.
        f.Edit(QStringLiteral("News\\猫.keyword"));
        QVERIFY(p.DropTarget());
        // The signal is emitted directly, as if the drop target had checked the dropped address.
        // The address and title fill the form.
        emit p.DropTarget()->siteDropped(QStringLiteral("http://example.org/rss"),
                                         QStringLiteral("Example"));
        QVERIFY(f.NothingEdited());
        QVERIFY(p.CurrentMode() == Mode::kSite && p.SiteRadio()->isChecked());
        QVERIFY(!p.KeywordRadio()->isEnabled());
        QCOMPARE(p.AddressField()->text(), QStringLiteral("http://example.org/rss"));
        QCOMPARE(p.NameField()->text(), QStringLiteral("Example"));
        QVERIFY(p.AddButton()->isEnabled());
        // A new limit for the check makes a new drop target that still reports.
        p.SetHttpOptions(HttpOptions{});
        // An empty title empties the name field, so Add stays off although the address is filled.
        emit p.DropTarget()->siteDropped(QStringLiteral("http://example.org/2"), QString());
        QCOMPARE(p.AddressField()->text(), QStringLiteral("http://example.org/2"));
        QVERIFY(!p.AddButton()->isEnabled());  // a name is still wanted
    }

    void theSiteListButtonsOpenTheirDialogs() {
        Fixture f;
        CSubscriptionPage& p = f.page;
        // The real pick dialog opens modally. It shows no label editing and offers only the site
        // list, here the Fixture's Listed entry.
        const bool picked = WithModal<CSiteArrayDlg>(
            [&] { QTest::mouseClick(p.PickButton(), Qt::LeftButton); },
            [&](CSiteArrayDlg& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("サイト一覧の選択"));
                QCOMPARE(dialog.GetMode(), int{CSiteArrayDlg::kNoLabelEditing});
                // Only the site list to choose from.
                QCOMPARE(dialog.KindList()->count(), 1);
                QVERIFY(dialog.Tree()->List() == &f.sites);
                dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
                dialog.OkButton()->click();
            });
        // Choosing Listed fills the form in site mode with that entry's name and address.
        QVERIFY(picked);
        QVERIFY(p.CurrentMode() == Mode::kSite);
        QCOMPARE(p.NameField()->text(), QStringLiteral("Listed"));
        QCOMPARE(p.AddressField()->text(), QStringLiteral("http://example.net/listed"));
        QCOMPARE(p.ColourButton()->Colour(), quint32{0x808080});

        // A keyword from the list turns the form to keyword mode.
        p.Clear();
        // The picker is replaced by a function returning a keyword with category 99 and engine 3.
        // The form maps these to index 17 and search site 3.
        p.SetSitePicker([](QWidget*, SiteList*) {
            return std::optional<RssSite>(Entry(2 + 256 * 99, "魚", "魚 その他", "魚.keyword", 3));
        });
        QTest::mouseClick(p.PickButton(), Qt::LeftButton);
        QVERIFY(p.CurrentMode() == Mode::kKeyword);
        QCOMPARE(p.CategoryList()->currentIndex(), 17);
        QCOMPARE(p.SearchSiteList()->currentIndex(), 3);

        // The site-list button opens its dialog over the same site list. Rejecting it only shows
        // that the dialog opened.
        const bool edited =
            WithModal<CRegistDlg>([&] { QTest::mouseClick(p.SiteListButton(), Qt::LeftButton); },
                                  [&](CRegistDlg& dialog) {
                                      QCOMPARE(dialog.windowTitle(), QStringLiteral("サイト一覧"));
                                      QVERIFY(dialog.Tree()->List() == &f.sites);
                                      dialog.reject();
                                  });
        QVERIFY(edited);
    }

    void updateOutcomesAreMarkedInTheTree() {
        using Kind = SiteOutcome::Kind;
        // Builds an outcome with only the fields the texts use. The count, status and error
        // default to none.
        auto outcome = [](Kind kind, int newItems = 0, long status = 0, std::string error = {}) {
            SiteOutcome o;
            o.kind = kind;
            o.newItems = newItems;
            o.httpStatus = status;
            o.error = std::move(error);
            return o;
        };
        struct Text {
            SiteOutcome outcome;
            const char* text;
            bool failed;
        };
        // Only Unchanged and Fetched count as not failed. An HTTP error shows its status, and a
        // network error adds its message only when there is one.
        const Text texts[] = {
            {outcome(Kind::Unchanged), "変更なし", false},
            {outcome(Kind::Fetched, 3), "取得済み：新着3件", false},
            {outcome(Kind::HttpError, 0, 404), "HTTPエラー 404", true},
            {outcome(Kind::NetworkError, 0, 0, "Connection refused"),
             "ネットワークエラー：Connection refused", true},
            {outcome(Kind::NetworkError), "ネットワークエラー", true},
            {outcome(Kind::NotAFeed), "フィードではありません", true},
            {outcome(Kind::TooLarge), "大きすぎます", true},
            {outcome(Kind::Stopped), "中断", true},
        };
        for (const Text& t : texts) {
            QCOMPARE(QString::fromStdString(OutcomeText(t.outcome)), QString::fromUtf8(t.text));
            QCOMPARE(t.outcome.Failed(), t.failed);
        }

        Fixture f;
        // Outcomes are looked up by address, so the keyword matches through its "猫 スポーツ" address.
        // The default feed has no entry here.
        std::unordered_map<std::string, SiteOutcome> outcomes = {
            {"http://example.com/foo", outcome(Kind::HttpError, 0, 404)},
            {"http://example.com/bar", outcome(Kind::Fetched, 3)},
            {"猫 スポーツ", outcome(Kind::NetworkError, 0, 0, "timeout")},
        };
        f.page.SetOutcomes(&outcomes);
        struct Mark {
            const char* path;
            const char* tip;  // empty: no outcome
            bool marked;
        };
        const std::string newsPath = std::string(kDefaultNewsFeedName) + ".rssitem";
        // For each path: the tooltip and the accessible description carry the same text, empty
        // when no outcome is known. Only failed outcomes put an icon in the outcome column.
        auto check = [&](const std::vector<Mark>& marks) {
            for (const Mark& m : marks) {
                QTreeWidgetItem* item = f.Item(QString::fromUtf8(m.path));
                QVERIFY2(item, m.path);
                QCOMPARE(item->toolTip(0), QString::fromUtf8(m.tip));
                QCOMPARE(item->data(0, Qt::AccessibleDescriptionRole).toString(),
                         QString::fromUtf8(m.tip));
                QVERIFY2(!item->icon(CSubscriptionPage::kOutcomeColumn).isNull() == m.marked,
                         m.path);
            }
        };
        // Fetched shows its text without a mark. The default feed has no outcome and the folder
        // has none, so both stay blank.
        check({{"News\\Foo.rssitem", "HTTPエラー 404", true},
               {"Bar.rssitem", "取得済み：新着3件", false},
               {"News\\猫.keyword", "ネットワークエラー：timeout", true},
               {newsPath.c_str(), "", false},
               {"News\\", "", false}});

        // The next pass's outcomes show on the next activation.
        outcomes["http://example.com/foo"] = outcome(Kind::Unchanged);
        outcomes["http://example.com/bar"] = outcome(Kind::TooLarge);
        // Changes to the map show only after the page is activated again.
        f.page.Deactivate();
        f.page.Activate();
        check({{"News\\Foo.rssitem", "変更なし", false}, {"Bar.rssitem", "大きすぎます", true}});

        // A new entry shows its feed's outcome at once; without outcomes nothing is marked.
        outcomes["http://example.org/new"] = outcome(Kind::NotAFeed);
        f.Fill(Mode::kSite, QStringLiteral("New"), QStringLiteral("http://example.org/new"));
        // A new entry looks up its address at once, without waiting for another activation.
        f.ClickAdd();
        check({{"New.rssitem", "フィードではありません", true}});
        // With no outcome map at all, every tooltip and mark is cleared straight away, for old and
        // new entries alike.
        f.page.SetOutcomes(nullptr);
        check({{"New.rssitem", "", false}, {"Bar.rssitem", "", false}});
    }
};

RSSSCRODA_UI_TEST_MAIN(SubscriptionPageTest)
#include "SubscriptionPageTest.moc"
