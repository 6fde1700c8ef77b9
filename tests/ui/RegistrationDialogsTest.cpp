/*
 * Tests for the site-list editor CRegistDlg and the site chooser CSiteArrayDlg, driven by
 * simulated clicks and keys over small SiteList samples. The Editor fixture owns a list, a text
 * snapshot of it taken before the dialog opens, and the dialog. A hook routes the dialog's
 * messages into a vector, so the editor tests never block on a box. The list's FormatLines output
 * is the yardstick for "unchanged" and "restored", and tree contents are compared as pre-order
 * lists of item paths. BoxCatcher answers real modal boxes, and RunModal runs a dialog's exec loop
 * with a timeout so that a dialog that never closes fails the slot instead of hanging.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <string>
#include <vector>

#include "UiTestEnvironment.h"
#include "settings/CColorStatic.h"
#include "settings/CColourPickerXP.h"
#include "settings/CRegistDlg.h"
#include "settings/CSiteArrayDlg.h"
#include "settings/SiteTreeCtrl.h"
#include "storage/SiteList.h"

namespace {

// The expected caption and text of the duplicate-name warning; the tests compare them character
// for character.
const QString kNameError = QStringLiteral("同一サイト名エラー");
const QString kNameErrorText = QStringLiteral(
    "すでに同じサイト名が登録されています。\nサイト名を変更または削除してから『追加』ボタン\n"
    "をクリックして登録して下さい");
// The expected caption and text of the duplicate-address warning.
const QString kAddressError = QStringLiteral("同一アドレスエラー");
const QString kAddressErrorText = QStringLiteral(
    "他に同じアドレスで登録されているサイトがあります\n"
    "アドレスを変更してから、『追加』をクリックして下さい");
// The label shown while no entry is being edited.
const QString kNothingEdited = QStringLiteral("編集中サイトなし。。。");

RssSite Entry(std::int32_t kind, const std::string& name, const std::string& path,
              std::uint32_t textColor = 0x808080) {
    RssSite site;
    site.kind = kind;
    site.name = name;
    site.address = kind == RssSite::kFeedSite ? "http://example.com/" + name : "";
    site.path = path;
    // Defaults to the grey that the editor also starts with.
    site.textColor = textColor;
    return site;
}

// The folder News with the sites A and B, then the top-level sites top and
// last, in this tree order.
SiteList SiteListSample() {
    // Paths use backslash separators and folders end in a backslash. Entries are added in tree
    // order, so list indices 0 to 4 follow that order.
    SiteList list;
    for (const RssSite& site : {
             Entry(RssSite::kFolder, "News", "News\\"),
             Entry(RssSite::kFeedSite, "A", "News\\A.rssitem", 0x0000FF),
             Entry(RssSite::kFeedSite, "B", "News\\B.rssitem"),
             Entry(RssSite::kFeedSite, "top", "top.rssitem"),
             Entry(RssSite::kFeedSite, "last", "last.rssitem"),
         })
        list.Add(site);
    return list;
}

// Favourites: the folder Fav with the subfolder Sub holding a site, a
// top-level keyword.
SiteList FavouritesSample() {
    SiteList list;
    for (const RssSite& site : {
             // The keyword's kind keeps extra bits above kKeyword, and a later check expects them
             // to come back unchanged from the chooser.
             Entry(RssSite::kFolder, "Fav", "Fav\\"),
             Entry(RssSite::kFolder, "Sub", "Fav\\Sub\\"),
             Entry(RssSite::kFeedSite, "f", "Fav\\Sub\\f.rssitem"),
             Entry(99 * 256 + RssSite::kKeyword, "kw", "kw.keyword"),
         })
        list.Add(site);
    return list;
}

QTreeWidgetItem* Item(const SiteTreeCtrl* tree, const QString& path) {
    // A linear search over every item; the const_cast is needed because the iterator takes a
    // non-const tree. Returns null if no item has the path.
    for (QTreeWidgetItemIterator it(const_cast<SiteTreeCtrl*>(tree)); *it; ++it)
        if (tree->GetItemPath(*it) == path) return *it;
    return nullptr;
}

QStringList TreePaths(const SiteTreeCtrl* tree) {
    // QTreeWidgetItemIterator walks depth-first in pre-order, so a folder comes before its
    // children. Collapsed items are included too.
    QStringList paths;
    for (QTreeWidgetItemIterator it(const_cast<SiteTreeCtrl*>(tree)); *it; ++it)
        paths << tree->GetItemPath(*it);
    return paths;
}

void Select(SiteTreeCtrl* tree, const QString& path) {
    // An empty path means nothing is current and nothing is selected.
    if (path.isEmpty()) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
        return;
    }
    QTreeWidgetItem* item = Item(tree, path);
    // A failed QVERIFY2 returns only from this helper, but it still marks the slot as failed.
    QVERIFY2(item, qPrintable(path));
    tree->setCurrentItem(item);
}

// A left double-click on the item, the way a user picks it.
void DoubleClick(SiteTreeCtrl* tree, const QString& path) {
    QTreeWidgetItem* item = Item(tree, path);
    QVERIFY2(item, qPrintable(path));
    // Scrolls first, so that the item's rectangle lies inside the viewport where the click lands.
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void Type(QLineEdit* field, const QString& text) {
    // Clears the field with a real Backspace before typing, so the field sees user edits rather
    // than a setText call. An empty text leaves the field cleared.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

QPushButton* ButtonNamed(const QWidget* dialog, const QString& text) {
    // Returns the first button whose text matches exactly, or null.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

QStringList LabelTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// One message as passed to the dialog's message hook.
struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// The site-list editor over its own list, shown, with its messages recorded.
struct Editor {
    // Members are built in declaration order: the list, then the snapshot of it, then the dialog
    // that edits it.
    SiteList list = SiteListSample();
    std::string given = list.FormatLines();
    CRegistDlg dialog{&list};
    std::vector<Message> messages;

    Editor() {
        // With the hook set, the dialog's messages are recorded here instead of being shown.
        dialog.SetMessageHook(
            [this](QWidget*, const QString& caption, const QString& text, QMessageBox::Icon icon) {
                messages.push_back({caption, text, icon});
            });
        dialog.show();
        // Expanding puts the folder's children on screen, so they can be double-clicked.
        dialog.Tree()->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    void Fill(const QString& name, const QString& address) {
        Type(dialog.NameField(), name);
        Type(dialog.AddressField(), address);
    }
    // Selects first because the selection decides where the new entry goes, then fills the form
    // and presses Add.
    void Add(const QString& selected, const QString& name, const QString& address) {
        Select(dialog.Tree(), selected);
        Fill(name, address);
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    }
    bool NothingEdited() const {
        // The editor counts as idle only when all three agree: the idle label is visible, the
        // edited-name label is hidden, and no item is being edited.
        return dialog.NothingEditedLabel()->isVisibleTo(&dialog) &&
               !dialog.EditedNameLabel()->isVisibleTo(&dialog) && dialog.EditedItem() == nullptr;
    }
};

// Answers the message boxes that open while it lives, keeping their buttons.
class BoxCatcher {
public:
    BoxCatcher() {
        // With a zero interval the timer fires whenever the event loop is idle, including inside a
        // box's own exec loop. It records the active modal box and closes it with Ok.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            captions << box->windowTitle();
            buttons << box->standardButtons();
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    QStringList captions;
    QList<QMessageBox::StandardButtons> buttons;

private:
    // Declared after the lists, so it is destroyed first and cannot fire into lists that are
    // already gone.
    QTimer timer_;
};

// Runs `dialog` modally while `act` drives it; a dialog that does not close
// by itself is cancelled after a while, so a fault fails instead of hanging.
int RunModal(QDialog& dialog, const std::function<void()>& act) {
    QTimer start;
    start.setSingleShot(true);
    // Fires once exec has started its loop, so act runs while the dialog is modal and shown.
    QObject::connect(&start, &QTimer::timeout, &dialog, [&dialog, act] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        act();
    });
    QTimer guard;
    guard.setSingleShot(true);
    // After 5000 ms the dialog is ended with -2, a result the slots never expect, so a stuck
    // dialog fails the comparison.
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-2); });
    start.start(0);
    guard.start(5000);
    // Both timers are locals that die on return, so none of them can outlive this call.
    return dialog.exec();
}

}  // namespace

class RegistrationDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void editorOpensWithItsTextsAndStates() {
        Editor e;
        CRegistDlg& d = e.dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("サイト一覧"));
        QCOMPARE(d.Tree()->toolTip(),
                 QStringLiteral("サイト一覧のRSSサイトアイテムをダブルクリックまはた右クリック"
                                "メニュー\nからサイト編集をすることができます"));
        const QStringList labels = LabelTexts(&d);
        for (const QString& text : {
                 QStringLiteral("サイト一覧をダブルクリックまはた右クリックメニュー\nからサイト編"
                                "集をすることができます"),
                 QStringLiteral("サイト名"),
                 QStringLiteral("アドレス"),
                 QStringLiteral("記事テキストカラー"),
                 kNothingEdited,
             })
            QVERIFY2(labels.contains(text), qPrintable(text));
        QStringList groups;
        for (const QGroupBox* group : d.findChildren<QGroupBox*>()) groups << group->title();
        QCOMPARE(groups, QStringList({QStringLiteral("サイト一覧の追加／編集"),
                                      QStringLiteral("編集中のサイト一覧情報")}));
        for (const char* text : {"OK", "キャンセル", "追加", "変更", "クリア"})
            QVERIFY2(ButtonNamed(&d, QString::fromUtf8(text)), text);
        // Fields are named for screen readers by their labels.
        QCOMPARE(d.NameField()->accessibleName(), QStringLiteral("サイト名"));
        QCOMPARE(d.AddressField()->accessibleName(), QStringLiteral("アドレス"));
        QCOMPARE(d.ColourButton()->accessibleName(), QStringLiteral("記事テキストカラー"));

        // The colour button starts grey, and Add and Change both start disabled.
        QCOMPARE(d.ColourButton()->Colour(), 0x808080u);
        QVERIFY(!d.AddButton()->isEnabled());
        QVERIFY(!d.ChangeButton()->isEnabled());
        QVERIFY(e.NothingEdited());
        QVERIFY(d.Tree()->selectedItems().isEmpty());
        QCOMPARE(TreePaths(d.Tree()), QStringList({"News\\", "News\\A.rssitem", "News\\B.rssitem",
                                                   "top.rssitem", "last.rssitem"}));
    }

    // The new entry's level follows the selection. A selected site means that site's level, a
    // selected folder means inside it, and no selection means the top level. A name is refused if
    // a site on that level already has it, wherever it sits.
    void duplicateNamesAreRefusedWithoutOverwriting() {
        struct Case {
            const char* what;
            QString selected;  // empty: nothing selected
            QString name;
            bool refused;
        } cases[] = {
            {"after the selected item on its level", "top.rssitem", "last", true},
            {"the selected item itself", "top.rssitem", "top", true},
            {"nothing selected, on the top level", "", "last", true},
            {"before the selected item, on the receiving level", "last.rssitem", "top", true},
            {"inside the selected folder", "News\\", "B", true},
            {"beside the selected site in a folder", "News\\B.rssitem", "A", true},
            {"a folder's name is no site's", "", "News", false},
            {"another level's site", "News\\A.rssitem", "top", false},
        };
        // A new editor for each case, so every case starts from the five sample entries.
        for (const Case& c : cases) {
            Editor e;
            e.Add(c.selected, c.name, "http://example.com/new");
            if (!c.refused) {
                QVERIFY2(e.messages.empty(), c.what);
                // An accepted add grows the list from 5 to 6 entries.
                QCOMPARE(e.list.GetCount(), 6);
                continue;
            }
            // A refusal shows exactly one warning with the fixed caption and text.
            QVERIFY2(e.messages.size() == 1, c.what);
            QCOMPARE(e.messages[0].caption, kNameError);
            QCOMPARE(e.messages[0].text, kNameErrorText);
            QCOMPARE(e.messages[0].icon, QMessageBox::Warning);
            // Nothing added, nothing overwritten, and the form is kept.
            QVERIFY2(e.list.FormatLines() == e.given, c.what);
            QCOMPARE(e.dialog.NameField()->text(), c.name);
            QCOMPARE(TreePaths(e.dialog.Tree()).size(), 5);
        }

        // The real message box offers nothing but OK.
        SiteList list = SiteListSample();
        // No hook is set here, so the dialog shows a real message box. BoxCatcher answers it from
        // inside the box's own loop.
        CRegistDlg dialog(&list);
        dialog.show();
        dialog.NameField()->setText("top");
        dialog.AddressField()->setText("http://example.com/new");
        BoxCatcher boxes;
        // click() returns only after the box has been answered.
        dialog.AddButton()->click();
        QCOMPARE(boxes.captions, QStringList{kNameError});
        QCOMPARE(boxes.buttons.front(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The address is checked against every site in the list, not only those on one level.
    void duplicateAddressesAreRefused() {
        struct Case {
            const char* address;
            bool refused;
        } cases[] = {
            {"http://example.com/top", true},
            {"example.com/top", true},  // the list would put "http://" in front
            {"http://example.com/top/", false},
        };
        for (const Case& c : cases) {
            Editor e;
            e.Add("", "fresh", QString::fromUtf8(c.address));
            if (!c.refused) {
                QVERIFY2(e.messages.empty(), c.address);
                // An accepted site without a selection lands on the top level, at the path made
                // from its name.
                QVERIFY(e.list.FindByPath("fresh.rssitem") >= 0);
                continue;
            }
            QVERIFY2(e.messages.size() == 1, c.address);
            QCOMPARE(e.messages[0].caption, kAddressError);
            QCOMPARE(e.messages[0].text, kAddressErrorText);
            QCOMPARE(e.messages[0].icon, QMessageBox::Warning);
            QVERIFY(e.list.FormatLines() == e.given);
        }
    }

    // A new entry is always appended to the list at index 5, while its tree item goes last among
    // its siblings. The top level holds News, top and last, so a new item there is row 3. Inside
    // News it follows A and B, so it is row 2.
    void addPutsTheEntryWhereTheSelectionIs() {
        struct Case {
            QString selected;
            QString name;
            QString address;
            QString path;      // of the new entry and its tree item
            QString wantName;  // as stored
            QString wantAddress;
            int row;  // of the new item among its siblings
        } cases[] = {
            {"", "new", "http://n.example/", "new.rssitem", "new", "http://n.example/", 3},
            {"News\\", "new", "n.example/", "News\\new.rssitem", "new", "http://n.example/", 2},
            {"News\\A.rssitem", "new", "https://n.example/", "News\\new.rssitem", "new",
             "https://n.example/", 2},
            // What would break the registry line or the path is replaced.
            {"top.rssitem", "a\t\"b\"\\c", "http://n.example/?q=\"x\"",
             QStringLiteral("a ＂b＂＼c.rssitem"), QStringLiteral("a ＂b＂＼c"),
             "http://n.example/?q=%22x%22", 3},
        };
        for (const Case& c : cases) {
            Editor e;
            // The colour picked before Add must end up as the new site's text colour.
            e.dialog.ColourButton()->SetColour(0x123456);
            Select(e.dialog.Tree(), c.selected);
            // setText is used here, and Add still has to be enabled before it is clicked.
            e.dialog.NameField()->setText(c.name);
            e.dialog.AddressField()->setText(c.address);
            QVERIFY(e.dialog.AddButton()->isEnabled());
            e.dialog.AddButton()->click();
            QVERIFY2(e.messages.empty(), qPrintable(c.path));

            const int index = e.list.FindByPath(c.path.toStdString());
            QVERIFY2(index == 5, qPrintable(c.path));
            const RssSite site = e.list.GetAt(index);
            QCOMPARE(QString::fromStdString(site.name), c.wantName);
            QCOMPARE(QString::fromStdString(site.address), c.wantAddress);
            QCOMPARE(site.kind, RssSite::kFeedSite);
            QCOMPARE(site.textColor, 0x123456u);
            // A site gets the folder colour -1.
            QCOMPARE(site.folderColor, -1);

            QTreeWidgetItem* item = Item(e.dialog.Tree(), c.path);
            QVERIFY2(item, qPrintable(c.path));
            QCOMPARE(SiteTreeCtrl::ItemImage(item), SiteTreeCtrl::kSiteImage);
            const QTreeWidgetItem* level =
                item->parent() ? item->parent() : e.dialog.Tree()->invisibleRootItem();
            QCOMPARE(level->indexOfChild(item), c.row);
            QCOMPARE(level->childCount(), c.row + 1);  // always last

            // A successful add empties the form and returns to the idle state.
            QVERIFY(e.dialog.NameField()->text().isEmpty());
            QVERIFY(e.dialog.AddressField()->text().isEmpty());
            QVERIFY(!e.dialog.AddButton()->isEnabled());
            QVERIFY(!e.dialog.ChangeButton()->isEnabled());
            QVERIFY(e.NothingEdited());
        }
    }

    // The steps run in order on one editor, each building on the one before. Add needs both fields
    // filled with no entry being edited. Change needs an edited entry with a non-empty name.
    void buttonsFollowTheFieldsAndTheEditedEntry() {
        Editor e;
        CRegistDlg& d = e.dialog;
        struct Step {
            const char* what;
            std::function<void()> act;
            bool add;
            bool change;
        } steps[] = {
            {"name only", [&] { Type(d.NameField(), "n"); }, false, false},
            {"name and address", [&] { Type(d.AddressField(), "a"); }, true, false},
            {"address emptied", [&] { Type(d.AddressField(), ""); }, false, false},
            {"an entry edited", [&] { DoubleClick(d.Tree(), "top.rssitem"); }, false, true},
            {"its name emptied", [&] { Type(d.NameField(), ""); }, false, false},
            {"its name typed again", [&] { Type(d.NameField(), "x"); }, false, true},
            {"cleared", [&] { d.ClearButton()->click(); }, false, false},
            {"filled after clearing", [&] { e.Fill("n", "a"); }, true, false},
        };
        for (const Step& s : steps) {
            s.act();
            QCoreApplication::processEvents();  // the tree's requests are posted
            QVERIFY2(d.AddButton()->isEnabled() == s.add, s.what);
            QVERIFY2(d.ChangeButton()->isEnabled() == s.change, s.what);
        }
    }

    void editChangeAndClear() {
        Editor e;
        CRegistDlg& d = e.dialog;
        // Kept so the expected record after Change can be built from it.
        RssSite before = e.list.GetAt(e.list.FindByPath("News\\A.rssitem"));

        // A double-click asks to edit the site: the form and the panel take it.
        DoubleClick(d.Tree(), "News\\A.rssitem");
        // Polls because the tree posts its edit request instead of handling it at once.
        QTRY_VERIFY(d.EditedItem() != nullptr);
        QCOMPARE(d.NameField()->text(), QStringLiteral("A"));
        QCOMPARE(d.AddressField()->text(), QStringLiteral("http://example.com/A"));
        QCOMPARE(d.ColourButton()->Colour(), 0x0000FFu);
        QVERIFY(!d.NothingEditedLabel()->isVisibleTo(&d));
        QVERIFY(d.EditedNameLabel()->isVisibleTo(&d));
        QVERIFY(d.EditedColourSwatch()->isVisibleTo(&d));
        QCOMPARE(d.EditedNameLabel()->text(), QStringLiteral("A"));
        QCOMPARE(d.EditedAddressLabel()->toolTip(), QStringLiteral("http://example.com/A"));
        QCOMPARE(d.EditedColourSwatch()->Colour(), 0x0000FFu);
        QVERIFY(d.ChangeButton()->isEnabled());
        QVERIFY(!d.AddButton()->isEnabled());

        // Change keeps the entry's other fields and its place.
        const int index = e.list.FindByPath("News\\A.rssitem");
        // Fields that the form does not show are changed directly in the list, so Change must keep
        // them while it rewrites the name, address, path and colour.
        before.order = 42;
        before.engine = 3;
        e.list.SetAt(index, before);
        e.Fill("A2", "http://example.com/a2");
        d.ColourButton()->SetColour(0x00FF00);
        QTest::mouseClick(d.ChangeButton(), Qt::LeftButton);
        QVERIFY(e.messages.empty());
        QCOMPARE(e.list.GetCount(), 5);
        RssSite want = before;
        want.name = "A2";
        want.address = "http://example.com/a2";
        want.path = "News\\A2.rssitem";
        want.textColor = 0x00FF00;
        const RssSite after = e.list.GetAt(index);
        // The whole record must equal the expectation, at the same index. Renaming also moves the
        // path from A to A2.
        QVERIFY(after == want);
        QCOMPARE(after.order, 42);
        QVERIFY(e.list.FindByPath("News\\A.rssitem") < 0);
        QVERIFY(Item(d.Tree(), "News\\A2.rssitem"));
        QCOMPARE(d.EditedNameLabel()->text(), QStringLiteral("A2"));
        QCOMPARE(d.EditedColourSwatch()->Colour(), 0x00FF00u);
        // Change is disabled again once the entry has been changed.
        QVERIFY(!d.ChangeButton()->isEnabled());

        // A Change whose entry has left the list does nothing.
        e.Fill("A3", "http://example.com/a3");
        // The edited entry is removed behind the dialog's back; the next Change must leave both
        // the list and the tree alone.
        e.list.RemoveAt(index);
        const std::string left = e.list.FormatLines();
        d.ChangeButton()->click();
        QVERIFY(e.list.FormatLines() == left);
        QVERIFY(Item(d.Tree(), "News\\A2.rssitem"));

        // Clear empties the form and sets black, where the editor opened grey.
        d.ClearButton()->click();
        // The form is emptied and its colour becomes 0, unlike the grey the editor opened with.
        QVERIFY(d.NameField()->text().isEmpty());
        QVERIFY(d.AddressField()->text().isEmpty());
        QCOMPARE(d.ColourButton()->Colour(), 0u);
        QVERIFY(e.NothingEdited());
        QVERIFY(!d.AddButton()->isEnabled());
        QVERIFY(!d.ChangeButton()->isEnabled());

        // A double-click on no item clears as well.
        DoubleClick(d.Tree(), "top.rssitem");
        QTRY_VERIFY(d.EditedItem() != nullptr);
        QCOMPARE(d.ColourButton()->Colour(), 0x808080u);
        // Double-clicks just above the viewport's bottom edge, below the last of the five expanded
        // items, where there is no item.
        QTest::mouseDClick(d.Tree()->viewport(), Qt::LeftButton, {},
                           QPoint(10, d.Tree()->viewport()->height() - 3));
        QTRY_VERIFY(e.NothingEdited());
        QCOMPARE(d.ColourButton()->Colour(), 0u);
        QVERIFY(d.NameField()->text().isEmpty());

        // Deleting the edited site from the tree ends its editing.
        DoubleClick(d.Tree(), "last.rssitem");
        QTRY_VERIFY(d.EditedItem() != nullptr);
        Select(d.Tree(), "last.rssitem");
        // Deleting the edited item with the Delete key ends the editing, but the form keeps its
        // texts.
        QTest::keyClick(d.Tree(), Qt::Key_Delete);
        QVERIFY(e.NothingEdited());
        QVERIFY(d.AddButton()->isEnabled());  // the form keeps its texts
        QVERIFY(!d.ChangeButton()->isEnabled());
    }

    void cancelPutsTheListBackAndOkRenumbers() {
        {
            // Two adds, one rename and one deletion: 5+2-1 gives 6 entries.
            Editor e;
            e.Add("", "one", "http://one.example/");
            e.Add("News\\", "two", "http://two.example/");
            DoubleClick(e.dialog.Tree(), "top.rssitem");
            QTRY_VERIFY(e.dialog.EditedItem() != nullptr);
            e.Fill("renamed", "http://renamed.example/");
            e.dialog.ChangeButton()->click();
            Select(e.dialog.Tree(), "News\\B.rssitem");
            QTest::keyClick(e.dialog.Tree(), Qt::Key_Delete);
            QCOMPARE(e.list.GetCount(), 6);
            QVERIFY(e.list.FormatLines() != e.given);

            // Cancel must put back the list exactly as the snapshot had it.
            QTest::mouseClick(ButtonNamed(&e.dialog, "キャンセル"), Qt::LeftButton);
            QCOMPARE(e.dialog.result(), int(QDialog::Rejected));
            QVERIFY(e.list.FormatLines() == e.given);
        }
        {
            Editor e;
            // Orders are set to 100, 99 and so on first, so the check can tell a renumbering apart
            // from the values already there.
            for (int i = 0; i < e.list.GetCount(); ++i) {
                RssSite site = e.list.GetAt(i);
                site.order = 100 - i;
                e.list.SetAt(i, site);
            }
            e.Add("News\\", "new", "http://new.example/");
            QTest::mouseClick(ButtonNamed(&e.dialog, "OK"), Qt::LeftButton);
            QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
            // A folder's contents come before the folder itself.
            const struct {
                // OK numbers entries from 0 in tree order, with each folder numbered after its
                // contents.
                const char* path;
                int order;
            } want[] = {
                {"News\\A.rssitem", 0}, {"News\\B.rssitem", 1}, {"News\\new.rssitem", 2},
                {"News\\", 3},          {"top.rssitem", 4},     {"last.rssitem", 5},
            };
            for (const auto& w : want)
                QVERIFY2(e.list.GetAt(e.list.FindByPath(w.path)).order == w.order, w.path);
        }
    }

    void editorWithoutAListAddsNothing() {
        // A dialog with no list must show an empty tree and ignore Add.
        CRegistDlg dialog(nullptr);
        dialog.show();
        dialog.NameField()->setText("n");
        dialog.AddressField()->setText("http://n.example/");
        dialog.AddButton()->click();
        QCOMPARE(dialog.Tree()->topLevelItemCount(), 0);
        // Closes the shown dialog before it is destroyed.
        dialog.reject();
    }

    void chooserFromTheFavouritesPage() {
        SiteList sites = SiteListSample();
        // Only the site list is given, so the kind list has a single disabled entry and the tree
        // shows sites as well as folders.
        CSiteArrayDlg dialog;
        dialog.SetMode(2);
        dialog.SetTexts(QStringLiteral("サイト一覧の選択"), {}, {});
        dialog.SetLists(nullptr, &sites);
        dialog.show();
        dialog.Tree()->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("サイト一覧の選択"));
        QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));
        QVERIFY(ButtonNamed(&dialog, "キャンセル"));
        QVERIFY(LabelTexts(&dialog).contains(QStringLiteral("表示種別：")));
        QCOMPARE(dialog.PathField()->accessibleName(), QStringLiteral("選択アイテム："));
        QVERIFY(dialog.PathField()->isReadOnly());
        QCOMPARE(dialog.KindList()->count(), 1);
        QCOMPARE(dialog.KindList()->itemText(0), QStringLiteral("サイト一覧"));
        QVERIFY(!dialog.KindList()->isEnabled());
        QVERIFY(!dialog.Tree()->LabelEditing());
        // Sites are chosen; folders are not.
        QVERIFY(!dialog.OkButton()->isEnabled());  // nothing chosen yet

        struct Case {
            QString selected;
            bool ok;
            QString path;
            const char* entry;
        } cases[] = {
            {"News\\B.rssitem", true, "News\\B", "B"},
            {"News\\", false, "", ""},
            {"top.rssitem", true, "top", "top"},
            {"", false, "", ""},
        };
        for (const Case& c : cases) {
            Select(dialog.Tree(), c.selected);
            QVERIFY2(dialog.OkButton()->isEnabled() == c.ok, qPrintable(c.selected));
            QCOMPARE(dialog.PathField()->text(), c.path);
            QCOMPARE(dialog.ChosenPath(), c.path);
            QCOMPARE(dialog.ChosenEntry().name, std::string(c.entry));
        }

        // A double-click on a site accepts the dialog. The list index is 0 because the site list
        // is the only kind offered.
        const int result = RunModal(dialog, [&] { DoubleClick(dialog.Tree(), "News\\A.rssitem"); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenEntry().name, std::string("A"));
        QCOMPARE(dialog.ChosenEntry().address, std::string("http://example.com/A"));
        QCOMPARE(dialog.ChosenPath(), QStringLiteral("News\\A"));
        QCOMPARE(dialog.ChosenListIndex(), 0);

        // A folder's double-click neither chooses nor renames it.
        const int stayed = RunModal(dialog, [&] {
            // A folder's double-click must neither accept the dialog nor open an inline editor.
            // done(-1) then ends it, so a result of -1 proves it stayed open.
            DoubleClick(dialog.Tree(), "News\\");
            QCoreApplication::processEvents();
            QVERIFY(dialog.isVisible());
            for (const QLineEdit* editor : dialog.Tree()->viewport()->findChildren<QLineEdit*>())
                QVERIFY(!editor->isVisible());
            dialog.done(-1);
        });
        QCOMPARE(stayed, -1);
    }

    void folderChooserForTheKeywordPage() {
        SiteList favourites = FavouritesSample();
        SiteList sites = SiteListSample();
        CSiteArrayDlg dialog;
        // With no mode set, the tree holds folders only, and the favourites come first in the kind
        // list.
        dialog.SetLists(&favourites, &sites);
        dialog.SetTexts(QStringLiteral("キーワード検索結果の追加"), QStringLiteral("追加"), {});
        dialog.show();
        dialog.Tree()->expandAll();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("キーワード検索結果の追加"));
        QCOMPARE(dialog.OkButton()->text(), QStringLiteral("追加"));
        QVERIFY(ButtonNamed(&dialog, "キャンセル"));
        QCOMPARE(dialog.KindList()->count(), 2);
        QCOMPARE(dialog.KindList()->itemText(0), QStringLiteral("お気に入り"));
        QCOMPARE(dialog.KindList()->itemText(1), QStringLiteral("サイト一覧"));
        QVERIFY(dialog.KindList()->isEnabled());
        QCOMPARE(dialog.KindList()->currentIndex(), 0);
        // Folders only.
        QCOMPARE(TreePaths(dialog.Tree()), QStringList({"Fav\\", "Fav\\Sub\\"}));
        // OK is enabled even before a folder is picked.
        QVERIFY(dialog.OkButton()->isEnabled());

        int result = RunModal(dialog, [&] { DoubleClick(dialog.Tree(), "Fav\\Sub\\"); });
        QCOMPARE(result, int(QDialog::Accepted));
        // Folder paths keep their trailing backslash, and no entry is chosen.
        QCOMPARE(dialog.ChosenPath(), QStringLiteral("Fav\\Sub\\"));
        QCOMPARE(dialog.PathField()->text(), QStringLiteral("Fav\\Sub\\"));
        QCOMPARE(dialog.ChosenListIndex(), 0);
        QVERIFY(dialog.ChosenEntry().name.empty());

        // OK with nothing selected: the top level.
        result = RunModal(dialog, [&] {
            // An empty choice still enables OK and yields an empty path, which stands for the top
            // level.
            Select(dialog.Tree(), "");
            QVERIFY(dialog.OkButton()->isEnabled());
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenPath(), QString());
        QVERIFY(dialog.ChosenEntry().name.empty());
    }

    void switchingTheKindRefillsTheTree() {
        struct Case {
            int mode;
            QStringList favouritePaths;
            QStringList sitePaths;
        } cases[] = {
            {CSiteArrayDlg::kDefaultMode, {"Fav\\", "Fav\\Sub\\"}, {"News\\"}},
            {CSiteArrayDlg::kNoLabelEditing,
             {"Fav\\", "Fav\\Sub\\", "Fav\\Sub\\f.rssitem", "kw.keyword"},
             {"News\\", "News\\A.rssitem", "News\\B.rssitem", "top.rssitem", "last.rssitem"}},
        };
        for (const Case& c : cases) {
            SiteList favourites = FavouritesSample();
            SiteList sites = SiteListSample();
            CSiteArrayDlg dialog;
            dialog.SetMode(c.mode);
            dialog.SetLists(&favourites, &sites);
            dialog.show();
            dialog.Tree()->expandAll();
            QCOMPARE(TreePaths(dialog.Tree()), c.favouritePaths);
            // The tree works directly on the list of the chosen kind, not on a copy of it.
            QCOMPARE(dialog.Tree()->List(), &favourites);

            // Changing the kind refills the tree from the other list and moves the list index to
            // 1.
            dialog.KindList()->setCurrentIndex(1);
            dialog.Tree()->expandAll();
            QCOMPARE(TreePaths(dialog.Tree()), c.sitePaths);
            QCOMPARE(dialog.Tree()->List(), &sites);
            QCOMPARE(dialog.ChosenListIndex(), 1);
            if (c.mode == CSiteArrayDlg::kNoLabelEditing) {
                Select(dialog.Tree(), "top.rssitem");
                QCOMPARE(dialog.ChosenEntry().name, std::string("top"));  // from the site list
            }
            // The dialog is accepted but not destroyed, so it is reused below.
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ChosenListIndex(), 1);

            // Back to the favourites: a keyword item is a choice too.
            dialog.KindList()->setCurrentIndex(0);
            QCOMPARE(dialog.ChosenListIndex(), 0);
            if (c.mode == CSiteArrayDlg::kNoLabelEditing) {
                Select(dialog.Tree(), "kw.keyword");
                QVERIFY(dialog.OkButton()->isEnabled());
                // The keyword's suffix is dropped from the chosen path, and its full kind value
                // comes back intact.
                QCOMPARE(dialog.ChosenPath(), QStringLiteral("kw"));
                QCOMPARE(dialog.ChosenEntry().kind, 99 * 256 + RssSite::kKeyword);
            }
        }
    }

    void chooserCancelRestoresBothLists() {
        SiteList favourites = FavouritesSample();
        SiteList sites = SiteListSample();
        const std::string favouritesGiven = favourites.FormatLines();
        const std::string sitesGiven = sites.FormatLines();
        CSiteArrayDlg dialog;
        dialog.SetLists(&favourites, &sites);
        // Edits made through the tree change both lists at once, including the one no longer
        // shown. Cancel must restore both to their snapshots.
        const int result = RunModal(dialog, [&] {
            SiteTreeCtrl* tree = dialog.Tree();
            tree->SetFolderColor(Item(tree, "Fav\\"), 2);
            tree->DeleteItem(Item(tree, "Fav\\Sub\\"));
            dialog.KindList()->setCurrentIndex(1);
            tree->DeleteItem(Item(tree, "News\\"));
            QVERIFY(favourites.FormatLines() != favouritesGiven);
            QVERIFY(sites.FormatLines() != sitesGiven);
            QTest::mouseClick(ButtonNamed(&dialog, "キャンセル"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(favourites.FormatLines() == favouritesGiven);
        QVERIFY(sites.FormatLines() == sitesGiven);
    }

    void chooserWithoutLists() {
        // Without lists the dialog keeps its default title, offers no kinds, and reports -1 as its
        // list index.
        CSiteArrayDlg dialog;
        dialog.SetMode(2);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("RSSサイト選択ダイアログ"));
        QCOMPARE(dialog.Tree()->topLevelItemCount(), 0);
        QCOMPARE(dialog.KindList()->count(), 0);
        QVERIFY(!dialog.KindList()->isEnabled());
        QCOMPARE(dialog.ChosenListIndex(), -1);
        dialog.SetMode(CSiteArrayDlg::kDefaultMode);
        // OK is still accepted in the default mode, and the result is no list and an empty path.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenListIndex(), -1);
        QVERIFY(dialog.ChosenPath().isEmpty());
    }
};

// Expands to the test program's entry point for this class.
RSSSCRODA_UI_TEST_MAIN(RegistrationDialogsTest)
#include "RegistrationDialogsTest.moc"
