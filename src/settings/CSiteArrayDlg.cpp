/*
 * Runs a chooser that shows one of two site lists in a tree, picked in a combo box, and reports
 * the chosen path, entry and combo index. SetMode passes the style flags to the tree and decides
 * between choosing folders and choosing sites. SetLists snapshots both lists, and reject restores
 * them from those snapshots. Each selection change recomputes the choice and enables OK only for
 * an acceptable one. Double-clicking an acceptable item accepts the dialog at once.
 */
#include "settings/CSiteArrayDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "settings/CReadonlyEdit.h"
#include "settings/SiteTreeCtrl.h"
#include "settings/TreeIcons.h"
#include "storage/SitePaths.h"

namespace {

// Which list a "表示種別：" entry names, kept as the entry's data.
enum ListKind { kFavourites = 0, kSites = 1 };

const QString kDefaultTitle = QStringLiteral("RSSサイト選択ダイアログ");
const QString kDefaultOk = QStringLiteral("OK");
const QString kDefaultCancel = QStringLiteral("キャンセル");

// ".rssitem" and ".keyword" are both this long.
constexpr int kExtensionLength = static_cast<int>(SitePaths::kSiteExtension.size());
// Since both extensions have the same length, one cut of kExtensionLength strips either of them.
static_assert(SitePaths::kSiteExtension.size() == SitePaths::kKeywordExtension.size());

}  // namespace

CSiteArrayDlg::CSiteArrayDlg(QWidget* parent)
    : QDialog(parent), itemImages_(TreeIcons::FirstStrip()), ownImages_(TreeIcons::SecondStrip()) {
    setWindowTitle(kDefaultTitle);

    kindList_ = new QComboBox(this);
    tree_ = new SiteTreeCtrl(this);
    // The image strips are members, so the pointers the tree keeps point at live lists.
    tree_->SetImageLists(&itemImages_, &ownImages_);
    tree_->setMinimumSize(260, 280);
    pathField_ = new CReadonlyEdit(this);

    auto* kindLabel = new QLabel(QStringLiteral("表示種別："), this);
    kindLabel->setBuddy(kindList_);
    kindList_->setAccessibleName(kindLabel->text());
    auto* pathLabel = new QLabel(QStringLiteral("選択アイテム："), this);
    pathLabel->setBuddy(pathField_);
    pathField_->setAccessibleName(pathLabel->text());
    tree_->setAccessibleName(kDefaultTitle);

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(kDefaultOk, QDialogButtonBox::AcceptRole);
    cancelButton_ = buttons->addButton(kDefaultCancel, QDialogButtonBox::RejectRole);
    okButton_->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(kindLabel, 0, 0);
    grid->addWidget(kindList_, 0, 1);
    grid->addWidget(tree_, 1, 0, 1, 2);
    grid->addWidget(pathLabel, 2, 0);
    grid->addWidget(pathField_, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid, 1);
    page->addWidget(buttons);

    setTabOrder(kindList_, tree_);
    setTabOrder(tree_, pathField_);

    connect(buttons, &QDialogButtonBox::accepted, this, &CSiteArrayDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSiteArrayDlg::reject);
    connect(kindList_, &QComboBox::currentIndexChanged, this, &CSiteArrayDlg::OnKindChosen);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(tree_, &SiteTreeCtrl::editSiteRequested, this, &CSiteArrayDlg::OnEditItem);

    // The dialog starts with no lists: the combo is empty and disabled, and the tree is filled
    // from a null list.
    SetMode(kDefaultMode);
    SetLists(nullptr, nullptr);
}

CSiteArrayDlg::~CSiteArrayDlg() = default;

QLineEdit* CSiteArrayDlg::PathField() const {
    return pathField_;
}

void CSiteArrayDlg::SetMode(int mode) {
    mode_ = mode;
    tree_->SetStyleFlags(mode);
    // Label editing is off when the kNoLabelEditing bit is set in mode.
    tree_->SetLabelEditing((mode & kNoLabelEditing) == 0);
    // Folders only or not changes what the tree shows.
    Refill();
}

void CSiteArrayDlg::SetTexts(const QString& title, const QString& ok, const QString& cancel) {
    // Empty texts fall back to the defaults, so one call can change only some of the three.
    setWindowTitle(title.isEmpty() ? kDefaultTitle : title);
    okButton_->setText(ok.isEmpty() ? kDefaultOk : ok);
    cancelButton_->setText(cancel.isEmpty() ? kDefaultCancel : cancel);
}

void CSiteArrayDlg::SetLists(SiteList* favourites, SiteList* sites) {
    favourites_ = favourites;
    sites_ = sites;
    // The snapshots are taken here, at each call, not when the dialog opens.
    if (favourites_) favouritesSnapshot_.Assign(*favourites_);
    if (sites_) sitesSnapshot_.Assign(*sites_);

    // The blocker keeps clear and addItem from calling OnKindChosen; Refill runs once at the end
    // instead.
    const QSignalBlocker quiet(kindList_);
    kindList_->clear();
    if (favourites_) kindList_->addItem(QStringLiteral("お気に入り"), kFavourites);
    if (sites_) kindList_->addItem(QStringLiteral("サイト一覧"), kSites);
    // With one list there is nothing to switch to.
    kindList_->setEnabled(kindList_->count() >= 2);
    // The first list offered is shown, or index -1 if neither list was given.
    kindList_->setCurrentIndex(kindList_->count() > 0 ? 0 : -1);
    // chosenList_ holds a combo index, not a ListKind.
    chosenList_ = kindList_->currentIndex();
    Refill();
}

SiteList* CSiteArrayDlg::ListAt(int index) const {
    if (index < 0 || index >= kindList_->count()) return nullptr;
    // The item data decides the list, so with only the site list given, index 0 maps to sites_.
    return kindList_->itemData(index).toInt() == kFavourites ? favourites_ : sites_;
}

void CSiteArrayDlg::Refill() {
    tree_->clear();
    tree_->Fill(ListAt(kindList_->currentIndex()));
    // The path field and OK are updated for the new tree, where nothing is selected yet.
    OnSelectionChanged();
}

void CSiteArrayDlg::OnKindChosen(int index) {
    Refill();
    // chosenList_ follows the combo after the tree is refilled.
    chosenList_ = index;
}

bool CSiteArrayDlg::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selection = tree_->selectedItems();
    QTreeWidgetItem* item = selection.isEmpty() ? nullptr : selection.front();
    // The entry is reset on each call, so a folder or an empty selection reports an empty RssSite.
    chosenEntry_ = RssSite();
    bool acceptable = true;
    if (IsFolderChooser()) {
        // Nothing selected stands for the top level.
        chosenPath_ = tree_->GetItemPath(item);
    } else if (item && !SiteTreeCtrl::IsFolder(item)) {
        const QString path = tree_->GetItemPath(item);
        // The site extension is cut off, so "F\abc" followed by the extension reports "F\abc".
        chosenPath_ = path.left(path.size() - kExtensionLength);
        if (const SiteList* list = tree_->List()) {
            const int index = list->FindByPath(path.toStdString());
            // When the path matches no entry, chosenEntry_ stays empty but the choice is still
            // accepted.
            if (index >= 0) chosenEntry_ = list->GetAt(index);
        }
    } else {
        // In site mode, a folder or an empty selection disables OK and clears the path.
        chosenPath_.clear();
        acceptable = false;
    }
    okButton_->setEnabled(acceptable);
    pathField_->setText(chosenPath_);
    return acceptable;
}

void CSiteArrayDlg::OnEditItem(QTreeWidgetItem* item) {
    // The double-clicked item is the choice, selected or not.
    if (item && !item->isSelected()) tree_->setCurrentItem(item);
    // Only an acceptable choice closes the dialog; a double-clicked folder in site mode is
    // ignored.
    if (OnSelectionChanged()) accept();
}

void CSiteArrayDlg::accept() {
    // The list shown at the moment OK is pressed is reported.
    chosenList_ = kindList_->currentIndex();
    QDialog::accept();
}

void CSiteArrayDlg::reject() {
    // Each list given to SetLists goes back to its snapshot, so tree edits are undone.
    if (favourites_) favourites_->Assign(favouritesSnapshot_);
    if (sites_) sites_->Assign(sitesSnapshot_);
    QDialog::reject();
}
