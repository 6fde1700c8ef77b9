/*
 * Shows the site list as a tree of folders, sites and keywords built from each entry's path, and
 * keeps the list in step as items are renamed, created, coloured, deleted and dragged. Each item's
 * image number, stored under kImageRole, decides whether it counts as a folder and how PathOf
 * rebuilds its path; the list is then searched and changed by that path. Folder renaming runs
 * through the view's own edit calls, overridden so the typed text is held until EndLabelEdit has
 * checked it. Dragging is done in the mouse handlers with a floating label and a painted drop
 * mark.
 */
#include "settings/SiteTreeCtrl.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "settings/CIconMenu.h"
#include "settings/TreeIcons.h"
#include "storage/EntryText.h"
#include "storage/SiteList.h"
#include "storage/SitePaths.h"

namespace {

constexpr int kImageRole = Qt::UserRole;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The command id travels in the action's data and comes back through RunCommand; the image number
// picks the menu icon.
QAction* AddCommand(CIconMenu* menu, const QString& text, int id, int image) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    menu->SetIconIndex(action, image);
    return action;
}

// The item and everything below it, with their expansion, parents first.
void CollectExpansion(QTreeWidgetItem* item, std::vector<std::pair<QTreeWidgetItem*, bool>>& out) {
    // DropItem records this before moving the item and reapplies it afterwards, item by item.
    out.emplace_back(item, item->isExpanded());
    for (int i = 0; i < item->childCount(); ++i) CollectExpansion(item->child(i), out);
}

}  // namespace

SiteTreeCtrl::SiteTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(SingleSelection);
    setIconSize(QSize(TreeIcons::kSize, TreeIcons::kSize));
    // Dragging is our own: the drop bands and the list's paths need it.
    setDragDropMode(NoDragDrop);
    // Editing starts switched on, opened by a click on a selected label or the edit key; edit()
    // still limits it to folders.
    SetLabelEditing(true);
}

SiteTreeCtrl::~SiteTreeCtrl() = default;

void SiteTreeCtrl::SetLabelEditing(bool on) {
    labelEditing_ = on;
    setEditTriggers(on ? EditTriggers(SelectedClicked | EditKeyPressed) : NoEditTriggers);
}

void SiteTreeCtrl::SetImageLists(const QList<QPixmap>* items, const QList<QPixmap>* own) {
    images_ = items;
    ownImages_ = own;
    // Existing items take their icons from the new list at once; items added later get theirs in
    // SetItemImage.
    for (QTreeWidgetItemIterator it(this); *it; ++it) ApplyIcon(*it);
}

// ---- Items and paths ------------------------------------------------------

void SiteTreeCtrl::Fill(SiteList* list) {
    // Fill adds to whatever items the tree already holds; it does not remove any.
    list_ = list;
    if (!list_) return;
    // Updates stay off while inserting, so the tree is repainted once at the end.
    setUpdatesEnabled(false);
    for (int i = 0; i < list_->GetCount(); ++i) InsertEntry(list_->GetAt(i));
    setUpdatesEnabled(true);
    viewport()->update();
}

void SiteTreeCtrl::InsertEntry(const RssSite& entry) {
    // Folders along the path are found or created one level at a time. folderPath grows to each
    // folder's path ending with the separator, which is the form passed to FindByPath.
    const SitePaths::Place place = SitePaths::SplitPath(entry.path, entry.IsFolder());
    QTreeWidgetItem* parent = nullptr;
    std::string folderPath;
    for (const std::string& name : place.folders) {
        (folderPath += name) += SitePaths::kSeparator;
        QTreeWidgetItem* folder = FindFolder(parent, FromUtf8(name));
        if (!folder) {
            // A folder that only appears in paths gets the default colour.
            const int index = list_ ? list_->FindByPath(folderPath) : -1;
            const int color = index >= 0 ? list_->GetAt(index).folderColor : -1;
            folder =
                InsertItem(parent, FromUtf8(name), SitePaths::FolderImage(color, ImageCount()));
        }
        parent = folder;
    }
    if (entry.IsFolder()) {
        // A folder entry only sets the image of the item its path led to. When its split path
        // yields no folder, parent stays null and nothing changes.
        if (parent) SetItemImage(parent, SitePaths::FolderImage(entry.folderColor, ImageCount()));
        return;
    }
    // A folders-only tree stops here, before sites and keywords.
    if (style_ & kFoldersOnly) return;
    InsertItem(parent, FromUtf8(place.leaf),
               (entry.kind & RssSite::kKeyword) != 0 ? kKeywordImage : kSiteImage);
}

QTreeWidgetItem* SiteTreeCtrl::InsertItem(QTreeWidgetItem* parent, const QString& text, int image) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    SetItemImage(item, image);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

int SiteTreeCtrl::ItemImage(const QTreeWidgetItem* item) {
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void SiteTreeCtrl::SetItemImage(QTreeWidgetItem* item, int image) {
    if (!item) return;
    item->setData(0, kImageRole, image);
    // Only folders take a new name in place; sites and keywords are edited
    // in the owner's form.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Every image number from kFolderImage up counts as a folder, here and in PathOf.
    if (image >= kFolderImage) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    ApplyIcon(item);
}

void SiteTreeCtrl::ApplyIcon(QTreeWidgetItem* item) {
    const int image = ItemImage(item);
    // A negative or out-of-range number, or no image list yet, leaves the item without an icon.
    const bool shown = images_ && image >= 0 && image < images_->size();
    item->setIcon(0, shown ? QIcon(images_->at(image)) : QIcon());
}

QString SiteTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
    return FromUtf8(PathOf(item));
}

std::string SiteTreeCtrl::PathOf(const QTreeWidgetItem* item) const {
    if (!item) return {};
    std::vector<std::string> folders;
    // Walks up from the parent and inserts each name at the front, so the folders run from the top
    // level down.
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        folders.insert(folders.begin(), up->text(0).toStdString());
    const int image = ItemImage(item);
    const auto kind = image >= kFolderImage    ? SitePaths::ItemKind::kFolder
                      : image == kKeywordImage ? SitePaths::ItemKind::kKeyword
                                               : SitePaths::ItemKind::kSite;
    return SitePaths::ItemPath(folders, item->text(0).toStdString(), kind);
}

QTreeWidgetItem* SiteTreeCtrl::ParentOrRoot(QTreeWidgetItem* item) const {
    // Top-level items have no parent item; their row is kept in the invisible root.
    return item && item->parent() ? item->parent() : invisibleRootItem();
}

QTreeWidgetItem* SiteTreeCtrl::FindFolder(QTreeWidgetItem* parent, const QString& name) const {
    QTreeWidgetItem* level = parent ? parent : invisibleRootItem();
    for (int i = 0; i < level->childCount(); ++i) {
        QTreeWidgetItem* child = level->child(i);
        // Only folders match, so a site or keyword with the same text as a folder is passed over.
        if (IsFolder(child) && child->text(0) == name) return child;
    }
    return nullptr;
}

void SiteTreeCtrl::CollectPaths(const QTreeWidgetItem* item,
                                std::vector<std::string>& paths) const {
    // Each item's children come before the item itself. Renumber passes this order on, and
    // DeleteItem removes children before their folder.
    for (int i = 0; i < item->childCount(); ++i) CollectPaths(item->child(i), paths);
    paths.push_back(PathOf(item));
}

void SiteTreeCtrl::Renumber() {
    if (!list_) return;
    std::vector<std::string> paths;
    for (int i = 0; i < topLevelItemCount(); ++i) CollectPaths(topLevelItem(i), paths);
    SitePaths::Renumber(*list_, paths);
}

void SiteTreeCtrl::SetFolderColor(QTreeWidgetItem* item, int folderColor) {
    if (!IsFolder(item)) return;
    if (list_) {
        // A folder that exists only through paths has no entry yet, so giving it a colour adds
        // one.
        const std::string path = PathOf(item);
        const int index = list_->FindByPath(path);
        if (index < 0) {
            list_->Add(SitePaths::FolderEntry(item->text(0).toStdString(), path, folderColor));
        } else {
            RssSite site = list_->GetAt(index);
            site.folderColor = folderColor;
            list_->SetAt(index, site);
        }
    }
    // The image follows the colour even when no list is attached.
    SetItemImage(item, SitePaths::FolderImage(folderColor, ImageCount()));
}

// ---- Folder names ---------------------------------------------------------

QTreeWidgetItem* SiteTreeCtrl::NewFolder(QTreeWidgetItem* item) {
    // A new folder goes inside a hit folder, beside a hit site or keyword, or at the top level
    // when nothing was hit.
    QTreeWidgetItem* target = !item || IsFolder(item) ? item : item->parent();
    QTreeWidgetItem* level = target ? target : invisibleRootItem();
    if (target) target->setExpanded(true);
    std::vector<std::string> siblings;
    // The names of all siblings, folders or not, are used when choosing a name not yet taken.
    for (int i = 0; i < level->childCount(); ++i)
        siblings.push_back(level->child(i)->text(0).toStdString());
    const QString name = FromUtf8(SitePaths::UniqueFolderName(siblings));

    QTreeWidgetItem* folder = InsertItem(target, name, kFolderImage);
    folder->setExpanded(true);
    editMode_ = kNewFolderEdit;
    escape_ = false;
    // An empty oldPath_ with kNewFolderEdit marks a folder that has no list entry yet; on Escape,
    // EndLabelEdit deletes it.
    oldPath_.clear();
    originalText_ = name;
    // Without an editor the folder keeps the name it was given.
    if (!StartLabelEdit(folder)) EndLabelEdit(folder, std::nullopt);
    return folder;
}

void SiteTreeCtrl::EditItem(QTreeWidgetItem* item) {
    if (!item) return;
    if (!IsFolder(item)) {
        // Sites and keywords are edited in the owner's form through editSiteRequested, which is
        // emitted later from the event loop.
        PostEditRequest(item);
        return;
    }
    editMode_ = kRenameEdit;
    escape_ = false;
    oldPath_ = PathOf(item);
    originalText_ = item->text(0);
    // If no editor opens, the rename state is cleared and the name stays as it was.
    if (!StartLabelEdit(item)) ResetLabelEdit();
}

bool SiteTreeCtrl::StartLabelEdit(QTreeWidgetItem* item) {
    const QModelIndex index = indexFromItem(item);
    scrollTo(index);
    // startingEdit_ tells edit() that the state set above is already in place and must not be
    // overwritten as a user-started rename.
    startingEdit_ = true;
    const bool opened = edit(index, AllEditTriggers, nullptr);
    startingEdit_ = false;
    // Success also requires that edit() recorded an editor for exactly this index.
    return opened && editor_ && editingIndex_ == index;
}

bool SiteTreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // StartLabelEdit passes AllEditTriggers. Any other trigger counts only when SetLabelEditing
    // has enabled it.
    const bool wantsEditor = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!wantsEditor) return QTreeWidget::edit(index, trigger, event);
    QTreeWidgetItem* item = itemFromIndex(index);
    // Only one editor at a time, and only on folders while label editing is on.
    if (!labelEditing_ || !IsFolder(item) || editor_) return false;
    if (!startingEdit_) {
        // The user started editing on the label itself: a new name.
        editMode_ = kRenameEdit;
        escape_ = false;
        oldPath_ = PathOf(item);
        originalText_ = item->text(0);
    }
    if (!QTreeWidget::edit(index, trigger, event)) return false;
    // A click on a selected label opens its editor only after the
    // double-click interval, through this function again.
    if (QWidget* editor = indexWidget(index); editor && state() == EditingState) {
        editor_ = editor;
        editingIndex_ = index;
        // Cleared so that text committed for an earlier editor cannot be taken for this one.
        committedText_.reset();
        // Installed after the delegate's filter, so it sees Return and
        // Escape first.
        editor->installEventFilter(this);
    }
    return true;
}

bool SiteTreeCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == editor_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Both end the edit the way leaving the field does: with its text.
            escape_ = key == Qt::Key_Escape;
            QWidget* editor = editor_;
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void SiteTreeCtrl::commitData(QWidget* editor) {
    // Editors this class did not open keep the base behaviour and write straight to the item.
    if (!editor_ || editor != editor_) {
        QTreeWidget::commitData(editor);
        return;
    }
    // The text is applied when the edit ends, after its checks.
    if (const auto* field = qobject_cast<QLineEdit*>(editor)) committedText_ = field->text();
}

void SiteTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (!editor_ || editor != editor_) {
        QTreeWidget::closeEditor(editor, hint);
        return;
    }
    // The state is cleared before the base closeEditor runs, so any commitData or closeEditor call
    // it makes sees no active editor and takes the base path.
    editor->removeEventFilter(this);
    editor_ = nullptr;
    const QPersistentModelIndex index = editingIndex_;
    // typed is empty when nothing was committed before the editor closed.
    const std::optional<QString> typed = std::move(committedText_);
    committedText_.reset();
    editingIndex_ = QPersistentModelIndex();
    // No editing of the next item after Tab: one label at a time.
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // itemFromIndex gives null if the item went away during the edit; EndLabelEdit then only
    // resets.
    EndLabelEdit(itemFromIndex(index), typed);
}

void SiteTreeCtrl::EndLabelEdit(QTreeWidgetItem* item, const std::optional<QString>& typed) {
    const EditMode mode = editMode_;
    if (!item || mode == kNoEdit) {
        ResetLabelEdit();
        return;
    }
    if (!typed || escape_) {
        if (typed && mode == kNewFolderEdit && oldPath_.empty()) {
            // Escape while naming a new folder: no folder after all.
            delete item;
        } else {
            item->setText(0, originalText_);
            // Cancelled by the tree itself: the new folder keeps its proposal.
            if (!typed && mode == kNewFolderEdit) AddFolderEntry(item);
        }
        ResetLabelEdit();
        return;
    }
    // A tab or a double quote would break the folder's registry line, and a
    // backslash would split the folder in two on the next load.
    const QString name =
        FromUtf8(CleanEntryName(typed->toStdString())).replace(QLatin1Char('\\'), QChar(0xFF3C));
    if (name.isEmpty()) {
        // An empty name would give the path "\": keep the one it had.
        item->setText(0, originalText_);
        if (mode == kNewFolderEdit) AddFolderEntry(item);
        ResetLabelEdit();
        return;
    }
    // The name is set before the sibling check, so a restarted editor shows what was typed.
    item->setText(0, name);
    if (HasSiblingFolder(item, name)) {
        // The persistent index survives the modal message box, during which the item may be
        // deleted; a null item afterwards just ends the edit.
        const QPersistentModelIndex index(indexFromItem(item));
        QMessageBox::information(this, QStringLiteral("同一フォルダエラー"),
                                 QStringLiteral("すでに同じフォルダが登録されています"));
        item = itemFromIndex(index);
        if (!item) {
            ResetLabelEdit();
        } else if (!StartLabelEdit(item)) {
            // editMode_, oldPath_ and originalText_ are kept, so a second duplicate name asks
            // again. If no editor opens, the path for no committed text restores the original
            // name.
            EndLabelEdit(item, std::nullopt);
        }
        return;
    }
    if (mode == kNewFolderEdit) {
        AddFolderEntry(item);
    } else {
        RenameEntries(item);
    }
    ResetLabelEdit();
}

void SiteTreeCtrl::ResetLabelEdit() {
    editMode_ = kNoEdit;
    escape_ = false;
    oldPath_.clear();
    originalText_.clear();
}

bool SiteTreeCtrl::HasSiblingFolder(const QTreeWidgetItem* item, const QString& name) const {
    const QTreeWidgetItem* level = item->parent() ? item->parent() : invisibleRootItem();
    for (int i = 0; i < level->childCount(); ++i) {
        const QTreeWidgetItem* other = level->child(i);
        if (other != item && IsFolder(other) && other->text(0) == name) return true;
    }
    return false;
}

void SiteTreeCtrl::AddFolderEntry(QTreeWidgetItem* item) {
    if (list_) SitePaths::EnsureFolderEntry(*list_, item->text(0).toStdString(), PathOf(item));
}

void SiteTreeCtrl::RenameEntries(QTreeWidgetItem* item) {
    if (!list_) return;
    const std::string newPath = PathOf(item);
    // The list is renamed first. A failed move on disk is only reported, and the list keeps the
    // new name.
    SitePaths::RenameFolder(*list_, oldPath_, newPath, item->text(0).toStdString());
    // A folder of the same name below the base folder follows the new name.
    std::string error;
    if (SitePaths::MoveFolderOnDisk(list_->GetBaseFolder(), oldPath_, newPath, error) ==
        SitePaths::DiskMove::kFailed) {
        QMessageBox::warning(
            this, QStringLiteral("フォルダ移動エラー"),
            QStringLiteral("フォルダの名前を変更できませんでした。\n%1").arg(FromUtf8(error)));
    }
}

// ---- Deleting -------------------------------------------------------------

void SiteTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    if (!item) return;
    if (list_) {
        std::vector<std::string> paths;  // children before their parents
        // Every path in the subtree is removed, so the entries of all sites, keywords and folders
        // below the item go with it.
        CollectPaths(item, paths);
        for (const std::string& path : paths) SitePaths::RemoveByPath(*list_, path);
    }
    QTreeWidgetItem* parent = item->parent();
    delete item;
    if (list_ && parent && parent->childCount() > 0)
        SitePaths::EnsureFolderEntry(*list_, parent->text(0).toStdString(), PathOf(parent));
}

std::pair<QString, RssSite> SiteTreeCtrl::DeletionNotice(const QTreeWidgetItem* item) const {
    // Read before deleting: the list entry and its name, or the item text when the list has no
    // entry for the path.
    const int index = list_ ? list_->FindByPath(PathOf(item)) : -1;
    const RssSite entry = index >= 0 ? list_->GetAt(index) : RssSite();
    const QString name = index >= 0 ? FromUtf8(entry.name) : item->text(0);
    const QString text = IsFolder(item) ? QStringLiteral("『%1』フォルダ").arg(name)
                                        : QStringLiteral("『%1』").arg(name);
    return {text, entry};
}

void SiteTreeCtrl::DeleteSelected() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected item is deleted; the constructor allows single selection only.
    const auto [text, entry] = DeletionNotice(selected.front());
    DeleteItem(selected.front());
    emit entryDeleted(text, entry);
}

void SiteTreeCtrl::DeleteMenuItem(QTreeWidgetItem* item) {
    if (!item) return;
    const auto [text, entry] = DeletionNotice(item);
    if (!IsFolder(item)) {
        DeleteItem(item);
    } else {
        if (list_) {
            const std::string path = PathOf(item);
            // A folder with no children loses only its own entry; RemoveFolder is used when it has
            // children.
            if (item->childCount() == 0) {
                SitePaths::RemoveByPath(*list_, path);
            } else {
                SitePaths::RemoveFolder(*list_, path);
            }
        }
        delete item;
    }
    emit entryDeleted(text, entry);
}

void SiteTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Deleting is editing: a tree that only shows (the site chooser) keeps its entries.
    if (event->key() == Qt::Key_Delete && state() != EditingState && (style_ & kEditingAllowed)) {
        DeleteSelected();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- Notifications --------------------------------------------------------

void SiteTreeCtrl::PostEditRequest(QTreeWidgetItem* item) {
    // Queued through a persistent index: the signal is sent after the current event finishes, and
    // not at all if the item is gone by then.
    const QPersistentModelIndex index(indexFromItem(item));
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            if (QTreeWidgetItem* target = itemFromIndex(index)) emit editSiteRequested(target);
        },
        Qt::QueuedConnection);
}

void SiteTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // The base handler runs first, so the click's selection is in place before isSelected is
    // checked.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (!item) {
        // Double-clicking empty space asks the owner to clear its form, also after the current
        // event.
        QMetaObject::invokeMethod(
            this, [this] { emit clearFormRequested(); }, Qt::QueuedConnection);
        return;
    }
    if (!item->isSelected()) return;
    // A folder chooser takes a double-clicked folder as its choice.
    if (style_ & kFoldersOnly) {
        PostEditRequest(item);
    } else {
        EditItem(item);
    }
}

// ---- Context menu ---------------------------------------------------------

std::unique_ptr<CIconMenu> SiteTreeCtrl::PrepareContextMenu(const QPoint& pos) {
    QTreeWidgetItem* hit = itemAt(pos);
    // With nothing under the cursor, commands that need an item use the first top-level item. New
    // Folder uses menuHit_, which is then invalid, so the folder goes to the top level.
    QTreeWidgetItem* target = hit ? hit : topLevelItem(0);
    menuHit_ = QPersistentModelIndex(indexFromItem(hit));
    menuItem_ = QPersistentModelIndex(indexFromItem(target));

    auto menu = std::make_unique<CIconMenu>(QStringLiteral("サイト用管理用メニュー"));
    menu->SetImageList(ownImages_);
    QAction* editSite =
        AddCommand(menu.get(), QStringLiteral("サイトの編集"), kEditSite, kSiteImage);
    QAction* deleteSite = AddCommand(menu.get(), QStringLiteral("サイトの削除"), kDeleteSite,
                                     TreeIcons::kDeleteImage);
    menu->addSeparator();
    QAction* newFolder =
        AddCommand(menu.get(), QStringLiteral("フォルダの作成"), kNewFolder, kFolderImage);
    QAction* rename = AddCommand(menu.get(), QStringLiteral("フォルダ名の変更"), kRenameFolder, -1);
    QAction* deleteFolder = AddCommand(menu.get(), QStringLiteral("フォルダの削除"), kDeleteFolder,
                                       TreeIcons::kDeleteImage);

    // One colour item per folder image; none without folder images.
    QAction* colours = nullptr;
    // Example: with 5 images the ids run from kFolderColorFirst to kFolderColorFirst + 2, three
    // entries, unless kFolderColorLast comes earlier.
    if (ImageCount() >= 3) {
        CIconMenu* popup = menu->AddIconMenu(QStringLiteral("フォルダカラーの設定"));
        colours = popup->menuAction();
        const int last = std::min(kFolderColorLast, kFolderColorFirst + ImageCount() - 3);
        for (int id = kFolderColorFirst; id <= last; ++id) {
            QAction* colour = AddCommand(
                popup, QString::asprintf("フォルダカラー%03d", id - kFolderColorFirst + 1), id,
                id - (kFolderColorFirst - kFolderImage));
            colour->setCheckable(true);
            // The entry whose icon offset matches the target's current image is shown checked.
            colour->setChecked(target &&
                               ItemImage(target) + (kFolderColorFirst - kFolderImage) == id);
        }
    }

    const bool onFolder = hit && IsFolder(hit);
    const bool onEntry = hit && !IsFolder(hit);
    editSite->setEnabled(onEntry);
    deleteSite->setEnabled(onEntry);
    newFolder->setEnabled(true);
    rename->setEnabled(onFolder);
    deleteFolder->setEnabled(onFolder);
    // A colour belongs to a folder; on a site it would turn it into one.
    if (colours) colours->setEnabled(onFolder);
    return menu;
}

void SiteTreeCtrl::RunCommand(int id) {
    // Commands act on the item saved when the menu was built. menuItem_ is persistent, so an item
    // deleted meanwhile gives null.
    QTreeWidgetItem* item = itemFromIndex(menuItem_);
    switch (id) {
        case kEditSite:
        case kRenameFolder:
            EditItem(item);
            return;
        case kDeleteSite:
        case kDeleteFolder:
            DeleteMenuItem(item);
            return;
        case kNewFolder:
            NewFolder(itemFromIndex(menuHit_));
            return;
        default:
            if (id >= kFolderColorFirst && id <= kFolderColorLast)
                SetFolderColor(item, id - (kFolderColorFirst + 1));
            return;
    }
}

void SiteTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // An ignored context menu event goes on to the parent widget.
    if (!(style_ & kEditingAllowed)) {
        event->ignore();
        return;
    }
    QPoint pos = event->pos();
    QPoint global = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse) {
        // From the keyboard: at the current item.
        const QRect rect = visualItemRect(currentItem());
        // With no current item, the menu opens at the viewport's top-left corner.
        pos = rect.isValid() ? rect.center() : QPoint(0, 0);
        global = viewport()->mapToGlobal(pos);
    }
    const std::unique_ptr<CIconMenu> menu = PrepareContextMenu(pos);
    // exec blocks until the menu closes; the chosen action's data is the command id set by
    // AddCommand.
    if (const QAction* chosen = menu->exec(global)) RunCommand(chosen->data().toInt());
    event->accept();
}

// ---- Dragging -------------------------------------------------------------

SiteTreeCtrl::DropBand SiteTreeCtrl::BandAt(const QRect& itemRect, int y) {
    // The top and bottom kBandHeight pixels of a row mean before and after; the middle means into.
    if (y < itemRect.top() + kBandHeight) return DropBand::kBefore;
    if (y > itemRect.bottom() - kBandHeight) return DropBand::kAfter;
    return DropBand::kInto;
}

bool SiteTreeCtrl::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropBand band) {
    if (!dragged || !target || dragged == target) return false;
    QTreeWidgetItem* newParent = ParentOrRoot(target);
    int row = newParent->indexOfChild(target);
    // Into on something other than a folder falls through to after the target.
    if (band == DropBand::kInto && IsFolder(target)) {
        newParent = target;
        row = target->childCount();
    } else if (band != DropBand::kBefore) {
        ++row;
    }
    // A folder cannot go into itself or below itself.
    for (const QTreeWidgetItem* up = newParent; up; up = up->parent())
        if (up == dragged) return false;
    // Two items of one kind and name in a folder would share one path.
    for (int i = 0; i < newParent->childCount(); ++i) {
        const QTreeWidgetItem* other = newParent->child(i);
        // The same text clashes only between two folders, or between two non-folders with the same
        // image.
        if (other != dragged && other->text(0) == dragged->text(0) &&
            (IsFolder(other) ? IsFolder(dragged) : ItemImage(other) == ItemImage(dragged)))
            return false;
    }

    QTreeWidgetItem* oldParent = ParentOrRoot(dragged);
    const int oldRow = oldParent->indexOfChild(dragged);
    // Taking the item out first moves later rows up by one. Example: moving row 1 to after row 3
    // asks for row 4, which becomes 3.
    if (oldParent == newParent && oldRow < row) --row;
    // Dropping an item where it already is changes nothing and counts as no drop.
    if (oldParent == newParent && oldRow == row) return false;

    // The old path is read before the move because PathOf follows the item's current parents.
    const std::string oldPath = PathOf(dragged);
    std::vector<std::pair<QTreeWidgetItem*, bool>> expansion;
    CollectExpansion(dragged, expansion);
    oldParent->takeChild(oldRow);
    newParent->insertChild(row, dragged);
    for (const auto& [item, expanded] : expansion) item->setExpanded(expanded);
    if (list_) {
        // The list follows the tree: the paths are moved, then Renumber records the new order and
        // the list is sorted by it.
        SitePaths::MovePaths(*list_, oldPath, PathOf(dragged));
        Renumber();
        list_->SortByOrder();
    }
    setCurrentItem(dragged);
    return true;
}

bool SiteTreeCtrl::CanDrag() const {
    // Folder choosers and trees without editing never drag.
    return (style_ & kEditingAllowed) && !(style_ & kFoldersOnly);
}

void SiteTreeCtrl::mousePressEvent(QMouseEvent* event) {
    // A press that cannot start a drag leaves pressIndex_ invalid, so mouseMoveEvent passes later
    // moves to the base class.
    pressIndex_ = QPersistentModelIndex();
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && CanDrag()) {
        if (QTreeWidgetItem* item = itemAt(pos)) {
            pressIndex_ = QPersistentModelIndex(indexFromItem(item));
            pressPos_ = pos;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void SiteTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragging_) {
        UpdateDrag(pos);
        return;
    }
    // Moves shorter than the drag distance are swallowed too, so the base class never sees a press
    // that may still become a drag.
    if (pressIndex_.isValid() && (event->buttons() & Qt::LeftButton)) {
        // Until the drag starts the selection stays where it was pressed.
        if ((pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            BeginDrag(itemFromIndex(pressIndex_), pos);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void SiteTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    pressIndex_ = QPersistentModelIndex();
    if (dragging_ && event->button() == Qt::LeftButton) {
        // The release that ends a drag is not passed to the base class.
        EndDrag(event->position().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void SiteTreeCtrl::BeginDrag(QTreeWidgetItem* item, const QPoint& pos) {
    if (!item) return;
    dragging_ = true;
    dragIndex_ = QPersistentModelIndex(indexFromItem(item));
    // The drag image: the item's picture and name, following the cursor.
    const int image = ItemImage(item);
    const QPixmap icon =
        ownImages_ && image >= 0 && image < ownImages_->size() ? ownImages_->at(image) : QPixmap();
    const QFontMetrics metrics(font());
    // Width is the icon, a 4-pixel gap, the text and 2 spare pixels; height is the larger of the
    // icon and the line height.
    QPixmap picture(TreeIcons::kSize + 4 + metrics.horizontalAdvance(item->text(0)) + 2,
                    std::max(TreeIcons::kSize, metrics.height()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (!icon.isNull()) painter.drawPixmap(0, (picture.height() - TreeIcons::kSize) / 2, icon);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(picture.rect().adjusted(TreeIcons::kSize + 4, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, item->text(0));
    }
    dragImage_ = std::make_unique<QLabel>(
        nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    dragImage_->setAttribute(Qt::WA_TranslucentBackground);
    dragImage_->setPixmap(picture);
    dragImage_->setWindowOpacity(0.7);
    dragImage_->move(viewport()->mapToGlobal(pos) + QPoint(8, 8));
    dragImage_->show();
    // The selection is cleared during the drag. EndDrag makes the dragged item current again,
    // whether or not it was dropped.
    clearSelection();
    UpdateDrag(pos);
}

void SiteTreeCtrl::UpdateDrag(const QPoint& pos) {
    if (dragImage_) dragImage_->move(viewport()->mapToGlobal(pos) + QPoint(8, 8));
    const QRect area = viewport()->rect();
    // Scrolling happens once per mouse move outside the viewport, so holding the cursor still
    // above the tree does not keep scrolling.
    if (!area.contains(pos)) {
        // Outside: scroll a line towards the cursor; nothing to drop on.
        if (pos.y() < area.top()) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (pos.y() > area.bottom()) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        viewport()->setCursor(Qt::ForbiddenCursor);
        // An invalid index clears the drop mark.
        SetDropMark(QModelIndex(), DropBand::kInto);
        return;
    }
    viewport()->setCursor(Qt::ArrowCursor);
    QTreeWidgetItem* target = itemAt(pos);
    SetDropMark(indexFromItem(target),
                target ? BandAt(visualItemRect(target), pos.y()) : DropBand::kInto);
}

void SiteTreeCtrl::EndDrag(const QPoint& pos) {
    dragging_ = false;
    dragImage_.reset();
    viewport()->unsetCursor();
    SetDropMark(QModelIndex(), DropBand::kInto);
    QTreeWidgetItem* dragged = itemFromIndex(dragIndex_);
    dragIndex_ = QPersistentModelIndex();
    if (!dragged) return;
    // Releasing outside the viewport drops nothing.
    QTreeWidgetItem* target = viewport()->rect().contains(pos) ? itemAt(pos) : nullptr;
    if (!target || !DropItem(dragged, target, BandAt(visualItemRect(target), pos.y())))
        setCurrentItem(dragged);
}

void SiteTreeCtrl::SetDropMark(const QModelIndex& index, DropBand band) {
    // Repaints only when the mark changes, since this runs on every mouse move.
    if (QPersistentModelIndex(index) == dropIndex_ && band == dropBand_) return;
    dropIndex_ = QPersistentModelIndex(index);
    dropBand_ = band;
    viewport()->update();
}

void SiteTreeCtrl::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    // The mark is painted over the finished tree, and only while dragging over an item.
    if (!dragging_ || !dropIndex_.isValid()) return;
    const QRect rect = visualRect(dropIndex_);
    QPainter painter(viewport());
    const QColor mark = palette().color(QPalette::Highlight);
    if (dropBand_ == DropBand::kInto) {
        QColor fill = mark;
        fill.setAlpha(80);
        painter.fillRect(rect, fill);
        painter.setPen(mark);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    // An insertion line with a tick at each end.
    const int y = dropBand_ == DropBand::kBefore ? rect.top() : rect.bottom();
    const int right = viewport()->width() - 2;
    // Draws a 2-pixel line from the row's left edge to 2 pixels short of the viewport's right
    // edge, with a 2-by-6 tick at each end.
    painter.fillRect(QRect(QPoint(rect.left(), y - 1), QPoint(right, y)), mark);
    painter.fillRect(QRect(QPoint(rect.left(), y - 3), QPoint(rect.left() + 1, y + 2)), mark);
    painter.fillRect(QRect(QPoint(right - 1, y - 3), QPoint(right, y + 2)), mark);
}
