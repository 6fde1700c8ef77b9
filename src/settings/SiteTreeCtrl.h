#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/RssSite.h"

class CIconMenu;
class QLabel;
class SiteList;

// A SiteList shown as a tree of folders, feed sites and keyword
// subscriptions. The tree has no data of its own: an entry's place is its
// path, and every change made here (new, renamed, coloured, deleted or moved
// folders and entries, the display order) is written into the list at once.
//
// An item's kind is its image: 0 keyword subscription, 1 feed site, 2 or
// more a folder (2 the default colour, 3 + n the colour n).
class SiteTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // Style flags. A chooser's "no renaming" bit (2) is not read here: it
    // calls SetLabelEditing(false).
    static constexpr int kFoldersOnly = 1;     // sites and keywords are not shown
    static constexpr int kEditingAllowed = 4;  // context menu and dragging
    static constexpr int kDefaultStyle = kEditingAllowed;

    static constexpr int kKeywordImage = 0;
    static constexpr int kSiteImage = 1;
    static constexpr int kFolderImage = 2;

    // Context menu commands.
    static constexpr int kEditSite = 32001;
    static constexpr int kDeleteSite = 32002;
    static constexpr int kNewFolder = 32003;
    static constexpr int kDeleteFolder = 32005;
    static constexpr int kRenameFolder = 32780;
    static constexpr int kFolderColorFirst = 32010;  // "フォルダカラー001": the default colour
    static constexpr int kFolderColorLast = 32060;

    enum EditMode { kNoEdit = 0, kNewFolderEdit = 4, kRenameEdit = 5 };

    // Where a drop lands on an item: a band this high at its top inserts
    // before it, one at its bottom after it, the middle goes into a folder.
    static constexpr int kBandHeight = 5;
    enum class DropBand { kBefore, kInto, kAfter };

    explicit SiteTreeCtrl(QWidget* parent = nullptr);
    ~SiteTreeCtrl() override;

    void SetStyleFlags(int flags) { style_ = flags; }
    int StyleFlags() const { return style_; }
    // In-place renaming of folders; a folder chooser switches it off.
    void SetLabelEditing(bool on);
    bool LabelEditing() const { return labelEditing_; }

    // The item images and the images of the tree's own menu and drag image
    // (TreeIcons' two strips). Not owned: both must outlive the tree.
    void SetImageLists(const QList<QPixmap>* items, const QList<QPixmap>* own);
    int ImageCount() const { return images_ ? static_cast<int>(images_->size()) : 0; }

    // The list shown; not owned.
    SiteList* List() const { return list_; }
    // Shows every entry of `list` below what the tree holds already.
    void Fill(SiteList* list);
    // Places one entry, creating the folders of its path that are missing.
    void InsertEntry(const RssSite& entry);
    // Appends an item below `parent` (the top level when null).
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, int image);

    static int ItemImage(const QTreeWidgetItem* item);
    static bool IsFolder(const QTreeWidgetItem* item) { return item && ItemImage(item) >= 2; }
    void SetItemImage(QTreeWidgetItem* item, int image);

    // The item's path: "News\", "News\Foo.rssitem", "News\Foo.keyword".
    QString GetItemPath(const QTreeWidgetItem* item) const;

    // Adds a folder in `item` (a folder), beside it (a site or keyword) or at
    // the top level (null) and starts editing its name. The list gets the
    // folder's entry when the edit ends.
    QTreeWidgetItem* NewFolder(QTreeWidgetItem* item);
    // A site or keyword asks the owner to edit it (editSiteRequested); a
    // folder starts editing its name.
    void EditItem(QTreeWidgetItem* item);
    // Removes the entries of the item and everything below it, then the item.
    void DeleteItem(QTreeWidgetItem* item);
    // Stores the tree's order in the entries' `order`: a folder's contents
    // before the folder itself.
    void Renumber();
    // Colour -1 is the default colour.
    void SetFolderColor(QTreeWidgetItem* item, int folderColor);
    EditMode CurrentEditMode() const { return editMode_; }

    // The band of `itemRect` that the height `y` falls in.
    static DropBand BandAt(const QRect& itemRect, int y);
    // Moves `dragged` (with everything below it) before, into or after
    // `target`, rewrites the paths, renumbers and sorts the list. False when
    // nothing moved: a drop on itself or below itself, or onto a place that
    // already holds an item of the same kind and name.
    bool DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropBand band);

    // The context menu for a right click at `pos` (viewport coordinates),
    // with its items enabled and checked for what lies there; RunCommand
    // carries out one of its commands.
    std::unique_ptr<CIconMenu> PrepareContextMenu(const QPoint& pos);
    void RunCommand(int id);

    using QTreeWidget::edit;

signals:
    // "サイトの編集" or a double-click on a site or keyword (in a folder
    // chooser on any item). Delivered queued.
    void editSiteRequested(QTreeWidgetItem* item);
    // After an entry was deleted: "『name』フォルダ" or "『name』", and a copy
    // of its entry (an empty one when the list held none).
    void entryDeleted(const QString& text, const RssSite& entry);
    // A left double-click on no item. Delivered queued.
    void clearFormRequested();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string PathOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ParentOrRoot(QTreeWidgetItem* item) const;
    QTreeWidgetItem* FindFolder(QTreeWidgetItem* parent, const QString& name) const;
    void ApplyIcon(QTreeWidgetItem* item);
    void CollectPaths(const QTreeWidgetItem* item, std::vector<std::string>& paths) const;

    bool StartLabelEdit(QTreeWidgetItem* item);
    void EndLabelEdit(QTreeWidgetItem* item, const std::optional<QString>& typed);
    void ResetLabelEdit();
    void AddFolderEntry(QTreeWidgetItem* item);
    void RenameEntries(QTreeWidgetItem* item);
    bool HasSiblingFolder(const QTreeWidgetItem* item, const QString& name) const;

    void DeleteSelected();
    void DeleteMenuItem(QTreeWidgetItem* item);
    std::pair<QString, RssSite> DeletionNotice(const QTreeWidgetItem* item) const;
    void PostEditRequest(QTreeWidgetItem* item);

    bool CanDrag() const;
    void BeginDrag(QTreeWidgetItem* item, const QPoint& pos);
    void UpdateDrag(const QPoint& pos);
    void EndDrag(const QPoint& pos);
    void SetDropMark(const QModelIndex& index, DropBand band);

    int style_ = kDefaultStyle;
    bool labelEditing_ = true;
    SiteList* list_ = nullptr;
    const QList<QPixmap>* images_ = nullptr;
    const QList<QPixmap>* ownImages_ = nullptr;

    // One label edit.
    EditMode editMode_ = kNoEdit;
    bool escape_ = false;
    std::string oldPath_;
    QString originalText_;  // the name before the edit, or the proposed one
    bool startingEdit_ = false;
    QPersistentModelIndex editingIndex_;
    QPointer<QWidget> editor_;
    std::optional<QString> committedText_;

    // The context menu.
    QPersistentModelIndex menuHit_;   // the item under the click, if any
    QPersistentModelIndex menuItem_;  // the item the commands act on

    // Dragging, from the press to the release.
    QPersistentModelIndex pressIndex_;
    QPoint pressPos_;
    bool dragging_ = false;
    QPersistentModelIndex dragIndex_;
    QPersistentModelIndex dropIndex_;
    DropBand dropBand_ = DropBand::kInto;
    std::unique_ptr<QLabel> dragImage_;
};
