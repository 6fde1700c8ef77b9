/*
 * Checks SiteTreeCtrl, the tree view over a SiteList of RssSite entries whose paths use
 * backslashes, with folder paths ending in one. Fixture fills a shown tree from its own list with
 * both image strips; Describe turns the whole tree into one "text/image(children)" string, and
 * Paths lists the entries in list order, so each case compares the view and the stored list side
 * by side. The tests cover filling, inserting, new folders and renames through the inline editor,
 * moving folders on disk, colour and delete commands, drop bands and drag and drop, context menu
 * enabling, and the notices sent to the owner. BoxCatcher closes the message boxes the tree opens,
 * so the calls that open them return.
 */
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestEnvironment.h"
#include "settings/CIconMenu.h"
#include "settings/SiteTreeCtrl.h"
#include "settings/TreeIcons.h"
#include "storage/SiteList.h"

namespace {

// Only feed sites get an address, built from the name; other kinds get an empty one. folderColor
// -1 is the default colour.
RssSite Entry(std::int32_t kind, const std::string& name, const std::string& path,
              int folderColor = -1) {
    RssSite site;
    site.kind = kind;
    site.name = name;
    site.address = kind == RssSite::kFeedSite ? "http://example.com/" + name : "";
    site.path = path;
    site.folderColor = folderColor;
    return site;
}

// Folder A (colour 1) with a site x and the subfolder D holding the keyword
// y; folder BA with the site z; a top-level site "top".
std::vector<RssSite> Sample() {
    // Each folder's entry comes before its contents. The keyword y carries 99 * 256 on top of its
    // kind, and the tree still shows it with image 0 like the other keywords.
    return {
        Entry(RssSite::kFolder, "A", "A\\", 1),
        Entry(RssSite::kFeedSite, "x", "A\\x.rssitem"),
        Entry(RssSite::kFolder, "D", "A\\D\\"),
        Entry(99 * 256 + RssSite::kKeyword, "y", "A\\D\\y.keyword"),
        Entry(RssSite::kFolder, "BA", "BA\\"),
        Entry(RssSite::kFeedSite, "z", "BA\\z.rssitem"),
        Entry(RssSite::kFeedSite, "top", "top.rssitem"),
    };
}

// A shown tree over its own list, with the program's two image strips.
struct Fixture {
    // The tree is filled, then expanded so Item finds every row, then shown and exposed, because
    // the inline editor and the mouse tests need a visible viewport. `baseFolder` goes to the
    // list; the disk rename test sets it to a temporary folder.
    explicit Fixture(const std::vector<RssSite>& entries, int style = SiteTreeCtrl::kDefaultStyle,
                     const std::string& baseFolder = {})
        : list(baseFolder) {
        for (const RssSite& site : entries) list.Add(site);
        tree.SetStyleFlags(style);
        tree.SetImageLists(&first, &second);
        tree.Fill(&list);
        tree.expandAll();
        tree.resize(320, 480);
        tree.show();
        tree.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
    }

    // Linear search by GetItemPath; nullptr when no row has the path, which the tests also use to
    // prove a row is gone.
    QTreeWidgetItem* Item(const QString& path) {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (tree.GetItemPath(*it) == path) return *it;
        return nullptr;
    }

    // Reads the list, not the tree, so it shows the stored order, which can differ from the tree's
    // order.
    QStringList Paths() const {
        QStringList paths;
        for (const RssSite& site : list.entries()) paths << QString::fromStdString(site.path);
        return paths;
    }

    // Members are built in declaration order, so both strips and the list exist before the
    // constructor body hands their addresses to the tree, and the tree is destroyed before them.
    QList<QPixmap> first = TreeIcons::FirstStrip();
    QList<QPixmap> second = TreeIcons::SecondStrip();
    SiteList list;
    SiteTreeCtrl tree;
};

// "text/image(children)" for every item, so one comparison shows the tree.
QString Describe(const QTreeWidgetItem* item) {
    // For example folder A with image 4 holding x and the subfolder D gives "A/4(x/1,D/2(y/0))";
    // an item without children is just "text/image".
    QString text = item->text(0) + "/" + QString::number(SiteTreeCtrl::ItemImage(item));
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) children << Describe(item->child(i));
    return children.isEmpty() ? text : text + "(" + children.join(",") + ")";
}

QString Describe(const SiteTreeCtrl& tree) {
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) top << Describe(tree.topLevelItem(i));
    return top.join(",");
}

// The inline editor is a QLineEdit under the viewport; hidden ones are skipped, so nullptr means
// no edit is open.
QLineEdit* OpenEditor(const SiteTreeCtrl& tree) {
    for (QLineEdit* field : tree.viewport()->findChildren<QLineEdit*>())
        if (field->isVisible()) return field;
    return nullptr;
}

// Answers every message box that opens while it lives and keeps what it saw.
class BoxCatcher {
public:
    // A zero-interval timer fires whenever an event loop is idle, including the modal box's own
    // loop, so each box is recorded as "title|text|icon number" and closed with Ok.
    BoxCatcher() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen << box->windowTitle() + "|" + box->text() + "|" +
                        QString::number(static_cast<int>(box->icon()));
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    QStringList seen;

private:
    QTimer timer_;
};

// Icon enums as strings, to match the last field of the BoxCatcher records.
const QString kInformation = QString::number(static_cast<int>(QMessageBox::Information));
const QString kWarning = QString::number(static_cast<int>(QMessageBox::Warning));

}  // namespace

class SiteTreeTest : public QObject {
    Q_OBJECT

private slots:
    // Every image of the second strip is 16 x 16 with a transparent top-left or bottom-left
    // corner, the first strip repeats the second one's leading images, and pixel (8, 10) of each
    // folder image, from kFolderImage on, is a colour no other folder image has: the set has as
    // many members as there are folder images.
    void iconStripsHoldTheImagesTheTreeCounts() {
        const QList<QPixmap> first = TreeIcons::FirstStrip();
        const QList<QPixmap> second = TreeIcons::SecondStrip();
        QCOMPARE(first.size(), TreeIcons::kFirstStripCount);
        QCOMPARE(second.size(), TreeIcons::kSecondStripCount);
        for (int i = 0; i < second.size(); ++i) {
            const QImage image = second[i].toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(16, 16));
            QVERIFY2(qAlpha(image.pixel(0, 0)) == 0 || qAlpha(image.pixel(0, 15)) == 0,
                     qPrintable(QString::number(i)));  // a transparent corner
            if (i < first.size())
                QCOMPARE(first[i].toImage().convertToFormat(QImage::Format_ARGB32), image);
        }
        // Every folder colour differs from the others.
        QSet<QRgb> fronts;
        for (int i = SiteTreeCtrl::kFolderImage; i < first.size(); ++i)
            fronts.insert(first[i].toImage().pixel(8, 10));
        QCOMPARE(fronts.size(), first.size() - SiteTreeCtrl::kFolderImage);
    }

    void fillShowsTheEntriesInListOrder() {
        // Lone and Deep are only named in w's path, yet show as folders with image 2, the default,
        // while A with colour 1 shows image 4.
        const QString all = "A/4(x/1,D/2(y/0)),BA/2(z/1),top/1,Lone/2(Deep/2(w/1))";
        struct Case {
            int style;
            QString want;
        } cases[] = {
            {SiteTreeCtrl::kDefaultStyle, all},
            {SiteTreeCtrl::kFoldersOnly | SiteTreeCtrl::kEditingAllowed,
             "A/4(D/2),BA/2,Lone/2(Deep/2)"},
        };
        std::vector<RssSite> entries = Sample();
        // Folders that only appear in a path still show, in the default colour.
        entries.push_back(Entry(RssSite::kFeedSite, "w", "Lone\\Deep\\w.rssitem"));
        for (const Case& c : cases) {
            Fixture f(entries, c.style);
            QCOMPARE(Describe(f.tree), c.want);
            // Every item's path is the path of the entry it came from.
            for (const RssSite& site : f.list.entries()) {
                // Folders always have a row; sites and keywords only when the style lacks
                // kFoldersOnly.
                const bool shown = site.IsFolder() || !(c.style & SiteTreeCtrl::kFoldersOnly);
                QCOMPARE(f.Item(QString::fromStdString(site.path)) != nullptr, shown);
            }
        }
    }

    // The tree is cleared first, so the result shows only what InsertEntry builds. Folders missing
    // from the path are made with image 2. A folder's colour comes from its entry in the list or
    // from the inserted entry itself: colour 2 gives image 5 and 6 gives 9, colour plus 3, while 7
    // falls back to image 2.
    void insertEntryCreatesMissingFolders() {
        struct Case {
            std::vector<RssSite> list;
            RssSite entry;
            QString want;
        } cases[] = {
            {{}, Entry(0, "s", "P\\Q\\s.rssitem"), "P/2(Q/2(s/1))"},
            // A folder entry in the list gives its colour to the folder made.
            {{Entry(1, "P", "P\\", 2)}, Entry(2, "k", "P\\Q\\k.keyword"), "P/5(Q/2(k/0))"},
            // A folder entry colours the folder it names.
            {{}, Entry(1, "Q", "P\\Q\\", 6), "P/2(Q/9)"},
            {{}, Entry(1, "Q", "P\\Q\\", 7), "P/2(Q/2)"},
        };
        for (const Case& c : cases) {
            Fixture f(c.list);
            f.tree.clear();
            f.tree.InsertEntry(c.entry);
            f.tree.expandAll();
            QCOMPARE(Describe(f.tree), c.want);
        }
    }

    // Return on each new top-level folder confirms the proposed name; the second and third get "
    // (2)" and " (3)" so names stay unique. Then, inside "Empty", each case ends one edit a
    // different way and checks the row and the list entry.
    void newFolderNamesEndingsAndEntries() {
        const QString name = QStringLiteral("新しいフォルダ");
        // Three at the top level, each confirmed with Return.
        Fixture f({Entry(1, "Empty", "Empty\\")});
        for (int i = 0; i < 3; ++i) {
            QVERIFY(f.tree.NewFolder(nullptr));
            QLineEdit* field = OpenEditor(f.tree);
            QVERIFY(field);
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(!OpenEditor(f.tree));
        }
        QCOMPARE(Describe(f.tree), "Empty/2," + name + "/2," + name + " (2)/2," + name + " (3)/2");
        QCOMPARE(f.Paths(),
                 QStringList({"Empty\\", name + "\\", name + " (2)\\", name + " (3)\\"}));

        // How the edit of a new folder inside "Empty" ends.
        enum Ending { kTyped, kEscape, kClosedByTree };
        struct Case {
            const char* what;
            Ending ending;
            QString typed;
            QString wantTree;   // below "Empty"
            QString wantEntry;  // empty: no entry
        } cases[] = {
            {"typed name", kTyped, "Mine", "Empty/2(Mine/2)", "Empty\\Mine\\"},
            {"tab and quote cleaned", kTyped, "a\tb\"c", "Empty/2(a b＂c/2)", "Empty\\a b＂c\\"},
            {"emptied name keeps the proposal", kTyped, "", "Empty/2(" + name + "/2)",
             "Empty\\" + name + "\\"},
            {"escape", kEscape, "Mine", "Empty/2", ""},
            {"closed by the tree", kClosedByTree, "Mine", "Empty/2(" + name + "/2)",
             "Empty\\" + name + "\\"},
        };
        for (const Case& c : cases) {
            Fixture g({Entry(1, "Empty", "Empty\\")});
            QTreeWidgetItem* folder = g.tree.NewFolder(g.Item("Empty\\"));
            QCOMPARE(folder->text(0), name);
            QCOMPARE(g.tree.CurrentEditMode(), SiteTreeCtrl::kNewFolderEdit);
            // The list gains the folder only once the edit ends.
            QCOMPARE(g.list.GetCount(), 1);  // nothing until the edit ends
            QLineEdit* field = OpenEditor(g.tree);
            QVERIFY2(field, c.what);
            field->setText(c.typed);
            if (c.ending == kClosedByTree) {
                // Emitting the delegate's closeEditor directly stands for the view closing the
                // editor itself, not a key press.
                emit g.tree.itemDelegate()->closeEditor(field,
                                                        QAbstractItemDelegate::RevertModelCache);
            } else {
                QTest::keyClick(field, c.ending == kEscape ? Qt::Key_Escape : Qt::Key_Return);
            }
            QVERIFY2(!OpenEditor(g.tree), c.what);
            QCOMPARE(g.tree.CurrentEditMode(), SiteTreeCtrl::kNoEdit);
            QVERIFY2(Describe(g.tree) == c.wantTree, qPrintable(Describe(g.tree)));
            QStringList want = {"Empty\\"};
            if (!c.wantEntry.isEmpty()) want << c.wantEntry;
            QVERIFY2(g.Paths() == want, c.what);
            if (!c.wantEntry.isEmpty()) {
                // The new entry is a folder in the default colour, named without the trailing
                // backslash.
                const RssSite added = g.list.GetAt(1);
                QCOMPARE(added.kind, RssSite::kFolder);
                QCOMPARE(added.folderColor, -1);
                QCOMPARE(QString::fromStdString(added.name) + "\\",
                         c.wantEntry.mid(QStringLiteral("Empty\\").size()));
            }
        }
    }

    // With label editing off, NewFolder stores the proposed name at once, and EditItem opens no
    // editor.
    void withoutLabelEditingFoldersKeepTheirNames() {
        const QString name = QStringLiteral("新しいフォルダ");
        Fixture f({Entry(0, "s", "s.rssitem")});
        f.tree.SetLabelEditing(false);
        // The new folder takes its proposed name at once.
        f.tree.NewFolder(f.Item("s.rssitem"));
        QVERIFY(!OpenEditor(f.tree));
        QCOMPARE(f.tree.CurrentEditMode(), SiteTreeCtrl::kNoEdit);
        QCOMPARE(f.Paths(), QStringList({"s.rssitem", name + "\\"}));
        f.tree.EditItem(f.Item(name + "\\"));
        QVERIFY(!OpenEditor(f.tree));
        QCOMPARE(f.tree.CurrentEditMode(), SiteTreeCtrl::kNoEdit);
    }

    // A folder may not take the name of a sibling folder: an information box appears, the editor
    // reopens with the typed text and nothing changes. The name of a sibling site is accepted,
    // since "top\\" and "top.rssitem" are different paths; every path under the folder is
    // rewritten and the entry keeps its colour 1.
    void renameRewritesPathsAndRefusesSiblingFolders() {
        Fixture f(Sample());
        BoxCatcher boxes;
        f.tree.EditItem(f.Item("A\\"));
        QCOMPARE(f.tree.CurrentEditMode(), SiteTreeCtrl::kRenameEdit);

        // The name of a sibling folder: the message, then the editor again.
        QLineEdit* field = OpenEditor(f.tree);
        QVERIFY(field);
        field->setText("BA");
        // BoxCatcher answers the box this opens, so keyClick returns.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(boxes.seen, QStringList({QStringLiteral("同一フォルダエラー|"
                                                         "すでに同じフォルダが登録されています|") +
                                          kInformation}));
        field = OpenEditor(f.tree);
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("BA"));
        QCOMPARE(f.tree.CurrentEditMode(), SiteTreeCtrl::kRenameEdit);
        const QStringList before = {"A\\",  "A\\x.rssitem",  "A\\D\\",     "A\\D\\y.keyword",
                                    "BA\\", "BA\\z.rssitem", "top.rssitem"};
        QCOMPARE(f.Paths(), before);

        // Escape now keeps the old name.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(Describe(f.tree), "A/4(x/1,D/2(y/0)),BA/2(z/1),top/1");
        QCOMPARE(f.Paths(), before);

        // The name of a sibling site is fine; only the leading path changes.
        f.tree.EditItem(f.Item("A\\"));
        field = OpenEditor(f.tree);
        field->setText("top");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(f.Paths(), QStringList({"top\\", "top\\x.rssitem", "top\\D\\", "top\\D\\y.keyword",
                                         "BA\\", "BA\\z.rssitem", "top.rssitem"}));
        QCOMPARE(f.list.GetAt(0).name, "top");
        QCOMPARE(f.list.GetAt(0).folderColor, 1);

        // Sites and keywords never open an editor.
        for (const char* path : {"top.rssitem", "top\\D\\y.keyword"}) {
            f.tree.setCurrentItem(f.Item(path));
            // F2 is the usual edit key in item views; for sites and keywords it opens nothing.
            QTest::keyClick(&f.tree, Qt::Key_F2);
            QVERIFY2(!OpenEditor(f.tree), path);
        }
    }

    // Each case builds folders under a temporary base folder, passed with a trailing "/", and
    // renames A. The directory is moved with its contents, a target that already exists gives a
    // warning box and leaves A in place, and a missing directory is no error. The list's paths
    // change in every case.
    void renameMovesTheFolderOnDiskSafely() {
        struct Case {
            const char* what;
            QStringList folders;  // made below the base folder first
            QString newName;
            bool wantBox;
            QString mustExist;
        } cases[] = {
            {"moved", {"A", "A/inner"}, "C", false, "C/inner"},
            {"target exists", {"A", "B"}, "B", true, "A"},
            {"no such folder", {}, "C", false, ""},
        };
        for (const Case& c : cases) {
            QTemporaryDir base;
            for (const QString& folder : c.folders) QVERIFY(QDir(base.path()).mkpath(folder));
            Fixture f({Entry(1, "A", "A\\"), Entry(0, "x", "A\\x.rssitem")},
                      SiteTreeCtrl::kDefaultStyle, base.path().toStdString() + "/");
            BoxCatcher boxes;
            f.tree.EditItem(f.Item("A\\"));
            QLineEdit* field = OpenEditor(f.tree);
            QVERIFY2(field, c.what);
            field->setText(c.newName);
            QTest::keyClick(field, Qt::Key_Return);
            // The paths change whatever happens on disk.
            QCOMPARE(f.Paths(), QStringList({c.newName + "\\", c.newName + "\\x.rssitem"}));
            QCOMPARE(boxes.seen.size(), c.wantBox ? 1 : 0);
            if (c.wantBox) {
                QVERIFY2(boxes.seen[0].startsWith(QStringLiteral("フォルダ移動エラー|")) &&
                             boxes.seen[0].endsWith("|" + kWarning),
                         qPrintable(boxes.seen[0]));
            }
            // With no folder on disk there is nothing to look for.
            if (!c.mustExist.isEmpty()) QVERIFY2(QDir(base.path()).exists(c.mustExist), c.what);
        }
    }

    // kFolderColorFirst sets colour -1 (image 2), kFolderColorFirst + 3 sets 2 (image 5), and
    // kFolderColorFirst + 7 sets 6 (image 9): colour is the command minus kFolderColorFirst minus
    // 1. Q, named only in q's path, gets a folder entry, taking the count from 8 to 9.
    void folderColourCommands() {
        struct Case {
            const char* path;
            int command;
            int wantColor;
            int wantImage;
            int wantCount;  // entries afterwards
        } cases[] = {
            {"A\\", SiteTreeCtrl::kFolderColorFirst, -1, 2, 8},
            {"A\\", SiteTreeCtrl::kFolderColorFirst + 3, 2, 5, 8},
            {"A\\", SiteTreeCtrl::kFolderColorFirst + 7, 6, 9, 8},
            // A folder known only from a path gets its entry.
            {"Q\\", SiteTreeCtrl::kFolderColorFirst + 1, 0, 3, 9},
        };
        for (const Case& c : cases) {
            std::vector<RssSite> entries = Sample();
            entries.push_back(Entry(0, "q", "Q\\q.rssitem"));
            Fixture f(entries);
            // PrepareContextMenu at the row's centre picks the item RunCommand acts on; the
            // returned menu is held until the end of the iteration.
            const auto menu =
                f.tree.PrepareContextMenu(f.tree.visualItemRect(f.Item(c.path)).center());
            f.tree.RunCommand(c.command);
            const int index = f.list.FindByPath(c.path);
            QVERIFY2(index >= 0, c.path);
            QCOMPARE(f.list.GetAt(index).folderColor, c.wantColor);
            QCOMPARE(f.list.GetAt(index).kind, RssSite::kFolder);
            QCOMPARE(SiteTreeCtrl::ItemImage(f.Item(c.path)), c.wantImage);
            QCOMPARE(f.list.GetCount(), c.wantCount);
        }
    }

    // Each way of deleting emits entryDeleted once, with a display text and the removed entry; the
    // name is quoted in brackets, with a suffix for folders. A folder takes every entry under its
    // path with it, except in the last case.
    void deletingSendsTheNoticeAndRemovesEntries() {
        struct Case {
            const char* what;
            const char* path;
            int command;  // 0: the Delete key on the selected item
            bool keywordOutsideTree;
            QString wantText;
            QString wantName;
            QStringList wantPaths;
        } cases[] = {
            {"site by key",
             "A\\x.rssitem",
             0,
             false,
             "『x』",
             "x",
             {"A\\", "A\\D\\", "A\\D\\y.keyword", "BA\\", "BA\\z.rssitem", "top.rssitem"}},
            {"keyword by menu",
             "A\\D\\y.keyword",
             SiteTreeCtrl::kDeleteSite,
             false,
             "『y』",
             "y",
             {"A\\", "A\\x.rssitem", "A\\D\\", "BA\\", "BA\\z.rssitem", "top.rssitem"}},
            {"folder by menu",
             "A\\",
             SiteTreeCtrl::kDeleteFolder,
             false,
             "『A』フォルダ",
             "A",
             {"BA\\", "BA\\z.rssitem", "top.rssitem"}},
            {"folder by key",
             "A\\",
             0,
             false,
             "『A』フォルダ",
             "A",
             {"BA\\", "BA\\z.rssitem", "top.rssitem"}},
            // Only the folder's own entry goes when the tree shows it empty.
            {"empty folder by menu",
             "A\\D\\",
             SiteTreeCtrl::kDeleteFolder,
             true,
             "『D』フォルダ",
             "D",
             {"A\\", "A\\x.rssitem", "BA\\", "BA\\z.rssitem", "top.rssitem", "A\\D\\y.keyword"}},
        };
        for (const Case& c : cases) {
            std::vector<RssSite> entries = Sample();
            // Index 3 is the keyword y: the tree is filled without it and it is added to the list
            // afterwards, so D looks empty, deleting D removes only D's entry, and y stays at the
            // end of the list.
            if (c.keywordOutsideTree) entries.erase(entries.begin() + 3);
            Fixture f(entries);
            if (c.keywordOutsideTree) f.list.Add(Entry(2, "y", "A\\D\\y.keyword"));
            QSignalSpy deleted(&f.tree, &SiteTreeCtrl::entryDeleted);
            QTreeWidgetItem* item = f.Item(c.path);
            QVERIFY2(item, c.what);
            if (c.command == 0) {
                f.tree.setCurrentItem(item);
                QTest::keyClick(&f.tree, Qt::Key_Delete);
            } else {
                const auto menu = f.tree.PrepareContextMenu(f.tree.visualItemRect(item).center());
                f.tree.RunCommand(c.command);
            }
            QCOMPARE(deleted.size(), 1);
            QCOMPARE(deleted[0][0].toString(), c.wantText);
            QCOMPARE(deleted[0][1].value<RssSite>().name, c.wantName.toStdString());
            QVERIFY2(!f.Item(c.path), c.what);
            QVERIFY2(f.Paths() == c.wantPaths, qPrintable(f.Paths().join(" ")));
        }

        // A folder known only from paths gets its entry while it still holds
        // something, so it keeps its place.
        Fixture f({Entry(0, "a", "P\\a.rssitem"), Entry(0, "b", "P\\b.rssitem")});
        // P exists only in paths; removing a gives P an entry after b, and that entry stays once b
        // is gone.
        f.tree.DeleteItem(f.Item("P\\a.rssitem"));
        QCOMPARE(f.Paths(), QStringList({"P\\b.rssitem", "P\\"}));
        f.tree.DeleteItem(f.Item("P\\b.rssitem"));
        QCOMPARE(f.Paths(), QStringList({"P\\"}));
    }

    void dropBands() {
        // For this 20-pixel row: y 100..104 drops before, 105..114 into, 115..119 after.
        const QRect row(0, 100, 200, 20);  // y 100 to 119
        struct Case {
            int y;
            SiteTreeCtrl::DropBand want;
        } cases[] = {
            {100, SiteTreeCtrl::DropBand::kBefore}, {104, SiteTreeCtrl::DropBand::kBefore},
            {105, SiteTreeCtrl::DropBand::kInto},   {114, SiteTreeCtrl::DropBand::kInto},
            {115, SiteTreeCtrl::DropBand::kAfter},  {119, SiteTreeCtrl::DropBand::kAfter},
        };
        for (const Case& c : cases)
            QVERIFY2(SiteTreeCtrl::BandAt(row, c.y) == c.want, qPrintable(QString::number(c.y)));
    }

    // A drop into a folder appends at its end, a drop "into" a site lands after it, and a moved
    // folder brings its contents. Drops onto itself, into its own subfolder or beside its own
    // child are refused and return false, leaving the tree as it was.
    void droppingMovesItemsAndTheirPaths() {
        using Band = SiteTreeCtrl::DropBand;
        struct Case {
            const char* what;
            const char* dragged;
            const char* target;
            Band band;
            bool moves;
            QString wantTree;
        } cases[] = {
            {"site into a folder", "top.rssitem", "BA\\", Band::kInto, true,
             "A/4(x/1,D/2(y/0)),BA/2(z/1,top/1)"},
            {"site before a site", "top.rssitem", "A\\x.rssitem", Band::kBefore, true,
             "A/4(top/1,x/1,D/2(y/0)),BA/2(z/1)"},
            {"into a site means after it", "top.rssitem", "A\\x.rssitem", Band::kInto, true,
             "A/4(x/1,top/1,D/2(y/0)),BA/2(z/1)"},
            {"folder after a folder", "A\\", "BA\\", Band::kAfter, true,
             "BA/2(z/1),A/4(x/1,D/2(y/0)),top/1"},
            {"folder into a folder", "A\\D\\", "BA\\", Band::kInto, true,
             "A/4(x/1),BA/2(z/1,D/2(y/0)),top/1"},
            {"onto itself", "BA\\", "BA\\", Band::kInto, false, ""},
            {"into its own subfolder", "A\\", "A\\D\\", Band::kInto, false, ""},
            {"beside its own child", "A\\", "A\\x.rssitem", Band::kAfter, false, ""},
            {"site into another folder", "BA\\z.rssitem", "A\\", Band::kInto, true,
             "A/4(x/1,D/2(y/0),z/1),BA/2,top/1"},
        };
        const QString unchanged = "A/4(x/1,D/2(y/0)),BA/2(z/1),top/1";
        for (const Case& c : cases) {
            Fixture f(Sample());
            const bool moved = f.tree.DropItem(f.Item(c.dragged), f.Item(c.target), c.band);
            QVERIFY2(moved == c.moves, c.what);
            f.tree.expandAll();
            QVERIFY2(Describe(f.tree) == (c.moves ? c.wantTree : unchanged),
                     qPrintable(QString(c.what) + ": " + Describe(f.tree)));
            if (!c.moves) continue;
            // Every item still finds its entry, and the list is in tree order.
            QStringList walk;
            // Children before their folder, because after a drop the list stores each folder's
            // entry after its contents, as the mouse test also checks.
            std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
                for (int i = 0; i < item->childCount(); ++i) visit(item->child(i));
                walk << f.tree.GetItemPath(item);
            };
            for (int i = 0; i < f.tree.topLevelItemCount(); ++i) visit(f.tree.topLevelItem(i));
            QVERIFY2(f.Paths() == walk, qPrintable(QString(c.what) + ": " + f.Paths().join(" ")));
        }

        // A name already taken at the target refuses the drop.
        Fixture f(
            {Entry(0, "x", "x.rssitem"), Entry(1, "F", "F\\"), Entry(0, "x2", "F\\x.rssitem")});
        // The site x would become F\x.rssitem, which F already holds, so the drop is refused and
        // the list stays as it was.
        QVERIFY(!f.tree.DropItem(f.Item("x.rssitem"), f.Item("F\\"), Band::kInto));
        QCOMPARE(f.Paths(), QStringList({"x.rssitem", "F\\", "F\\x.rssitem"}));
    }

    // A press, a small move that turns the press into a drag, and a release on BA move top into
    // BA. A second drag released below every row moves nothing and leaves x current. Finally the
    // list is written with FormatLines, read into a new list and shown in a new tree, which must
    // match.
    void dragWithTheMouseAndRestart() {
        Fixture f(Sample());
        QWidget* view = f.tree.viewport();
        const QRect from = f.tree.visualItemRect(f.Item("top.rssitem"));
        const QRect to = f.tree.visualItemRect(f.Item("BA\\"));
        QTest::mousePress(view, Qt::LeftButton, {}, from.center());
        QTest::mouseMove(view, from.center() + QPoint(0, -12));
        QTest::mouseMove(view, to.center());
        QTest::mouseRelease(view, Qt::LeftButton, {}, to.center());
        QCOMPARE(f.Paths().last(), QStringLiteral("BA\\"));  // the folder follows its contents
        QVERIFY(f.list.FindByPath("BA\\top.rssitem") >= 0);

        // A drag released outside every item moves nothing.
        const QRect x = f.tree.visualItemRect(f.Item("A\\x.rssitem"));
        QTest::mousePress(view, Qt::LeftButton, {}, x.center());
        QTest::mouseMove(view, x.center() + QPoint(0, 12));
        // Near the bottom of the 480-pixel viewport, below the last row of this short list.
        QTest::mouseMove(view, QPoint(x.center().x(), view->height() - 2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x.center().x(), view->height() - 2));
        QVERIFY(f.list.FindByPath("A\\x.rssitem") >= 0);
        QCOMPARE(f.tree.currentItem(), f.Item("A\\x.rssitem"));

        // Saved and read again, the tree comes back as it was left.
        f.tree.Renumber();
        const QString left = Describe(f.tree);
        SiteList reloaded;
        std::vector<std::string> lines;
        // FormatLines gives one string; ReadLines takes separate lines, so it is split on '\n'.
        for (const QString& line : QString::fromStdString(f.list.FormatLines()).split('\n'))
            lines.push_back(line.toStdString());
        reloaded.ReadLines(lines);
        SiteTreeCtrl again;
        again.SetImageLists(&f.first, &f.second);
        again.Fill(&reloaded);
        again.expandAll();
        QCOMPARE(Describe(again), left);
        QCOMPARE(left, QStringLiteral("A/4(x/1,D/2(y/0)),BA/2(z/1,top/1)"));
    }

    // Seven actions: edit site, delete site, a separator, new folder, rename folder, delete folder
    // and the colour popup. Each case checks which commands are enabled and which colour is
    // checked. In empty space the check follows the first entry: A (colour 1, command
    // kFolderColorFirst + 2), or none once std::rotate has moved the site top to the front.
    void contextMenuEnabling() {
        struct Case {
            const char* what;
            QString path;  // empty: below the last item
            bool sitesFirst;
            QList<int> enabled;
            bool colours;
            int checkedColour;  // 0: none
        } cases[] = {
            {"folder",
             "A\\",
             false,
             {SiteTreeCtrl::kNewFolder, SiteTreeCtrl::kRenameFolder, SiteTreeCtrl::kDeleteFolder},
             true,
             SiteTreeCtrl::kFolderColorFirst + 2},
            {"default folder",
             "BA\\",
             false,
             {SiteTreeCtrl::kNewFolder, SiteTreeCtrl::kRenameFolder, SiteTreeCtrl::kDeleteFolder},
             true,
             SiteTreeCtrl::kFolderColorFirst},
            {"site",
             "top.rssitem",
             false,
             {SiteTreeCtrl::kEditSite, SiteTreeCtrl::kDeleteSite, SiteTreeCtrl::kNewFolder},
             false,
             0},
            {"keyword",
             "A\\D\\y.keyword",
             false,
             {SiteTreeCtrl::kEditSite, SiteTreeCtrl::kDeleteSite, SiteTreeCtrl::kNewFolder},
             false,
             0},
            {"empty space above a folder",
             "",
             false,
             {SiteTreeCtrl::kNewFolder},
             false,
             SiteTreeCtrl::kFolderColorFirst + 2},
            {"empty space above a site", "", true, {SiteTreeCtrl::kNewFolder}, false, 0},
        };
        const QList<int> commands = {SiteTreeCtrl::kEditSite, SiteTreeCtrl::kDeleteSite,
                                     SiteTreeCtrl::kNewFolder, SiteTreeCtrl::kRenameFolder,
                                     SiteTreeCtrl::kDeleteFolder};
        for (const Case& c : cases) {
            std::vector<RssSite> entries = Sample();
            // std::rotate with end() - 1 as the middle moves the last entry, the site top, to the
            // front.
            if (c.sitesFirst) std::rotate(entries.begin(), entries.end() - 1, entries.end());
            Fixture f(entries);
            const QPoint at = c.path.isEmpty() ? QPoint(10, f.tree.viewport()->height() - 3)
                                               : f.tree.visualItemRect(f.Item(c.path)).center();
            const auto menu = f.tree.PrepareContextMenu(at);
            QCOMPARE(menu->title(), QStringLiteral("サイト用管理用メニュー"));
            const QList<QAction*> actions = menu->actions();
            QCOMPARE(actions.size(), 7);
            QVERIFY(actions[2]->isSeparator());
            for (QAction* action : actions) {
                const int id = action->data().toInt();
                if (!commands.contains(id)) continue;
                QVERIFY2(action->isEnabled() == c.enabled.contains(id),
                         qPrintable(QString("%1: %2").arg(c.what).arg(id)));
            }
            QAction* popup = actions[6];
            QCOMPARE(popup->text(), QStringLiteral("フォルダカラーの設定"));
            QVERIFY2(popup->isEnabled() == c.colours, c.what);
            auto* colours = qobject_cast<CIconMenu*>(popup->menu());
            QVERIFY(colours);
            // The default and one item per extra folder image (7).
            QCOMPARE(colours->actions().size(), 8);
            for (int i = 0; i < colours->actions().size(); ++i) {
                QAction* colour = colours->actions()[i];
                // %03d pads the number to three digits: i = 0 gives a label ending in 001.
                QCOMPARE(colour->text(), QString::asprintf("フォルダカラー%03d", i + 1));
                QCOMPARE(colour->data().toInt(), SiteTreeCtrl::kFolderColorFirst + i);
                QVERIFY(!colour->icon().isNull());
                QVERIFY2(colour->isChecked() == (colour->data().toInt() == c.checkedColour),
                         c.what);
            }
            QCOMPARE(actions[0]->text(), QStringLiteral("サイトの編集"));
            QCOMPARE(actions[1]->text(), QStringLiteral("サイトの削除"));
            QCOMPARE(actions[3]->text(), QStringLiteral("フォルダの作成"));
            QCOMPARE(actions[4]->text(), QStringLiteral("フォルダ名の変更"));
            QCOMPARE(actions[5]->text(), QStringLiteral("フォルダの削除"));
        }

        // Without folder images there is no colour popup.
        SiteList list;
        SiteTreeCtrl bare;
        bare.Fill(&list);
        const auto menu = bare.PrepareContextMenu(QPoint(5, 5));
        QCOMPARE(menu->actions().size(), 6);
        QVERIFY(menu->actions()[3]->isEnabled());
    }

    // A double-click or the menu on a site or keyword asks the owner to edit it and passes the
    // item; a double-click below the rows asks to clear the form. A double-click on a folder opens
    // its rename editor under style 4, but asks for an edit under style 5. Neither signal arrives
    // before the event loop runs.
    void noticesToTheOwner() {
        struct Case {
            const char* what;
            int style;
            QString path;  // empty: a double-click below the items
            bool byMenu;
            int wantEdit;
            int wantClear;
        } cases[] = {
            {"double-click on a site", 4, "top.rssitem", false, 1, 0},
            {"double-click on a keyword", 4, "A\\D\\y.keyword", false, 1, 0},
            {"menu on a site", 4, "top.rssitem", true, 1, 0},
            {"double-click on no item", 4, "", false, 0, 1},
            {"double-click on a folder renames it", 4, "BA\\", false, 0, 0},
            {"double-click on a folder in a chooser", 5, "BA\\", false, 1, 0},
        };
        for (const Case& c : cases) {
            Fixture f(Sample(), c.style);
            QSignalSpy edit(&f.tree, &SiteTreeCtrl::editSiteRequested);
            QSignalSpy clear(&f.tree, &SiteTreeCtrl::clearFormRequested);
            QTreeWidgetItem* item = c.path.isEmpty() ? nullptr : f.Item(c.path);
            const QPoint at = item ? f.tree.visualItemRect(item).center()
                                   : QPoint(10, f.tree.viewport()->height() - 3);
            if (c.byMenu) {
                const auto menu = f.tree.PrepareContextMenu(at);
                f.tree.RunCommand(SiteTreeCtrl::kEditSite);
            } else {
                if (item) f.tree.setCurrentItem(item);
                QTest::mouseDClick(f.tree.viewport(), Qt::LeftButton, {}, at);
            }
            // Both are posted, not sent.
            QCOMPARE(edit.size() + clear.size(), 0);
            QCoreApplication::processEvents();
            QVERIFY2(edit.size() == c.wantEdit && clear.size() == c.wantClear, c.what);
            if (c.wantEdit) QCOMPARE(edit[0][0].value<QTreeWidgetItem*>(), item);
            // When neither signal is expected, the double-click must have opened the inline editor
            // instead.
            const bool renaming = c.wantEdit == 0 && c.wantClear == 0;
            QVERIFY2((OpenEditor(f.tree) != nullptr) == renaming, c.what);
        }
    }
};

RSSSCRODA_UI_TEST_MAIN(SiteTreeTest)
#include "SiteTreeTest.moc"
