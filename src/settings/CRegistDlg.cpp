/*
 * Builds and runs the site-list editor: a tree filled from the list, a form that adds or changes
 * one entry, and a panel showing the entry being changed. The list is edited in place. The
 * constructor copies it into snapshot_ so that reject can put it back, and accept calls the tree's
 * Renumber before closing. Add checks the typed name against the tree and the address against the
 * list, and inserts a tree item only when the list actually grew. Change finds its entry through
 * the edited item's tree path. edited_ is checked against the tree before each use, since the
 * tree's own menu can delete items.
 */
#include "settings/CRegistDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "settings/CColorStatic.h"
#include "settings/CColourPickerXP.h"
#include "settings/SiteTreeCtrl.h"
#include "settings/TreeIcons.h"
#include "storage/EntryText.h"
#include "storage/SitePaths.h"
#include "storage/WebAddress.h"

namespace {

// The label's mnemonic moves focus to buddy, and buddy takes the label's text as its accessible
// name, so a screen reader announces the field by its label.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

// The default message hook: a modal box with only OK, which blocks until it is closed.
void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text,
                    QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// The folder part of a tree path: everything up to its last "\".
QString FolderOf(const QString& path) {
    // "A\B\x" gives lastIndexOf 3, so left(4) is "A\B\". A path with no backslash gives -1, so
    // left(0) is empty, which is the top level.
    return path.left(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

// A typed site name as it can stand in the registry and in a tree path: a
// backslash would split the path into folders on the next load.
QString CleanSiteName(const QString& typed) {
    // Each backslash left after CleanEntryName becomes U+FF3C, so a typed "News\Tech" stays one
    // name, "News＼Tech".
    return QString::fromStdString(CleanEntryName(typed.toStdString()))
        .replace(QLatin1Char('\\'), QChar(0xFF3C));
}

QString SitePath(const QString& folder, const QString& name) {
    // folder is either empty or ends with "\", as FolderOf returns it, so no separator is added
    // here.
    return folder + name +
           QString::fromUtf8(SitePaths::kSiteExtension.data(), SitePaths::kSiteExtension.size());
}

}  // namespace

// The image strips are members built before the tree, so the pointers handed to SetImageLists
// point at live lists. message_ starts as the real message box until SetMessageHook replaces it.
CRegistDlg::CRegistDlg(SiteList* list, QWidget* parent)
    : QDialog(parent),
      list_(list),
      itemImages_(TreeIcons::FirstStrip()),
      ownImages_(TreeIcons::SecondStrip()),
      message_(ShowMessageBox) {
    setWindowTitle(QStringLiteral("サイト一覧"));

    // The tree with its hint above it.
    auto* hint = new QLabel(QStringLiteral("サイト一覧をダブルクリックまはた右クリックメニュー\n"
                                           "からサイト編集をすることができます"),
                            this);
    tree_ = new SiteTreeCtrl(this);
    tree_->SetStyleFlags(SiteTreeCtrl::kEditingAllowed);
    tree_->SetImageLists(&itemImages_, &ownImages_);
    tree_->setAccessibleName(windowTitle());
    const QString tip = QStringLiteral(
                            "%1のRSSサイトアイテムをダブルクリックまはた右クリックメニュー\n"
                            "からサイト編集をすることができます")
                            .arg(QStringLiteral("サイト一覧"));
    tree_->setToolTip(tip);
    // The description drops the tip's line break so that it is read as one sentence.
    tree_->setAccessibleDescription(QString(tip).replace(QLatin1Char('\n'), QString()));
    tree_->setMinimumSize(220, 260);

    // The form.
    auto* formGroup = new QGroupBox(QStringLiteral("サイト一覧の追加／編集"), this);
    nameField_ = new QLineEdit(formGroup);
    addressField_ = new QLineEdit(formGroup);
    addressField_->setMinimumWidth(260);
    colourButton_ = new CColourPickerXP(formGroup);
    // "Automatic" stands for the colour a new site gets.
    colourButton_->SetDefaultColour(kInitialColour);
    colourButton_->SetColour(kInitialColour);
    addButton_ = new QPushButton(QStringLiteral("追加"), formGroup);
    changeButton_ = new QPushButton(QStringLiteral("変更"), formGroup);
    clearButton_ = new QPushButton(QStringLiteral("クリア"), formGroup);

    // Name and address span columns 1 and 2, while the colour button sits left-aligned in column
    // 1. Column 2 takes the spare width.
    auto* formGrid = new QGridLayout(formGroup);
    formGrid->addWidget(BuddyLabel(QStringLiteral("サイト名"), nameField_, formGroup), 0, 0);
    formGrid->addWidget(nameField_, 0, 1, 1, 2);
    formGrid->addWidget(BuddyLabel(QStringLiteral("アドレス"), addressField_, formGroup), 1, 0);
    formGrid->addWidget(addressField_, 1, 1, 1, 2);
    formGrid->addWidget(BuddyLabel(QStringLiteral("記事テキストカラー"), colourButton_, formGroup),
                        2, 0);
    formGrid->addWidget(colourButton_, 2, 1, Qt::AlignLeft);
    auto* formButtons = new QHBoxLayout;
    // The stretch pushes the three form buttons to the right edge of row 3.
    formButtons->addStretch();
    formButtons->addWidget(addButton_);
    formButtons->addWidget(changeButton_);
    formButtons->addWidget(clearButton_);
    formGrid->addLayout(formButtons, 3, 0, 1, 3);
    formGrid->setColumnStretch(2, 1);

    // The entry being changed.
    auto* editedGroup = new QGroupBox(QStringLiteral("編集中のサイト一覧情報"), this);
    editedPanel_ = new QWidget(editedGroup);
    editedName_ = new QLabel(editedPanel_);
    editedAddress_ = new QLabel(editedPanel_);
    editedAddress_->setMinimumWidth(80);
    // With the Ignored width policy, a long address never widens the dialog. ElideAddress cuts the
    // text to whatever width the label is given.
    editedAddress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // eventFilter calls ElideAddress on each resize of this label.
    editedAddress_->installEventFilter(this);
    editedSwatch_ = new CColorStatic(editedPanel_);
    editedSwatch_->setFixedSize(40, 16);
    auto* editedGrid = new QGridLayout(editedPanel_);
    editedGrid->setContentsMargins(0, 0, 0, 0);
    editedGrid->addWidget(BuddyLabel(QStringLiteral("サイト名"), editedName_, editedPanel_), 0, 0);
    editedGrid->addWidget(editedName_, 0, 1);
    editedGrid->addWidget(BuddyLabel(QStringLiteral("アドレス"), editedAddress_, editedPanel_), 1,
                          0);
    editedGrid->addWidget(editedAddress_, 1, 1);
    editedGrid->addWidget(
        BuddyLabel(QStringLiteral("記事テキストカラー"), editedSwatch_, editedPanel_), 2, 0);
    editedGrid->addWidget(editedSwatch_, 2, 1, Qt::AlignLeft);
    editedGrid->setColumnStretch(1, 1);
    // Shown in place of editedPanel_ while no entry is being changed.
    nothingEdited_ = new QLabel(QStringLiteral("編集中サイトなし。。。"), editedGroup);
    auto* editedBox = new QVBoxLayout(editedGroup);
    editedBox->addWidget(editedPanel_);
    editedBox->addWidget(nothingEdited_);
    editedBox->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // As the default button, OK takes Return pressed in the form's fields.
    ok->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(hint);
    left->addWidget(tree_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(formGroup);
    right->addWidget(editedGroup, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(columns, 1);
    page->addWidget(buttons);

    setTabOrder(tree_, nameField_);
    setTabOrder(nameField_, addressField_);
    setTabOrder(addressField_, colourButton_);
    setTabOrder(colourButton_, addButton_);
    setTabOrder(addButton_, changeButton_);
    setTabOrder(changeButton_, clearButton_);

    connect(buttons, &QDialogButtonBox::accepted, this, &CRegistDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRegistDlg::reject);
    connect(addButton_, &QPushButton::clicked, this, &CRegistDlg::OnAdd);
    connect(changeButton_, &QPushButton::clicked, this, &CRegistDlg::OnChange);
    connect(clearButton_, &QPushButton::clicked, this, &CRegistDlg::OnClear);
    // Typing in either field re-decides which of Add and Change is enabled.
    connect(nameField_, &QLineEdit::textChanged, this, &CRegistDlg::UpdateButtons);
    connect(addressField_, &QLineEdit::textChanged, this, &CRegistDlg::UpdateButtons);
    connect(tree_, &SiteTreeCtrl::editSiteRequested, this, &CRegistDlg::OnEditItem);
    connect(tree_, &SiteTreeCtrl::clearFormRequested, this, &CRegistDlg::OnClear);
    // The tree reports deletions so that a deleted edited item is dropped from the form.
    connect(tree_, &SiteTreeCtrl::entryDeleted, this, &CRegistDlg::OnEntryDeleted);

    // With a null list there is no snapshot, and reject has nothing to restore.
    if (list_) snapshot_.Assign(*list_);
    tree_->Fill(list_);
    // The dialog starts with nothing edited and empty fields, so UpdateButtons disables both Add
    // and Change.
    ShowEdited(nullptr);
    UpdateButtons();
}

CRegistDlg::~CRegistDlg() = default;

void CRegistDlg::SetMessageHook(MessageHook hook) {
    // An empty hook brings back the default box, so message_ always holds a callable.
    message_ = hook ? std::move(hook) : MessageHook(ShowMessageBox);
}

QTreeWidgetItem* CRegistDlg::EditedItem() const {
    // An edited_ that no longer appears anywhere in the tree reads as null.
    return Contains(edited_) ? edited_ : nullptr;
}

bool CRegistDlg::Contains(const QTreeWidgetItem* item) const {
    if (!item) return false;
    // Compared as pointers only: the item may be gone.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (*it == item) return true;
    return false;
}

quint32 CRegistDlg::ChosenColour() const {
    // Add and Change store the colour the picker currently shows.
    return colourButton_->DisplayedColour();
}

void CRegistDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show clears the selection. A later show keeps whatever place the user picked.
    if (!firstShow_) return;
    firstShow_ = false;
    // Add goes to the top level until the user picks a place.
    tree_->clearSelection();
}

bool CRegistDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the address label matter. The event still goes on to the base class, so the
    // label handles it normally.
    if (watched == editedAddress_ && event->type() == QEvent::Resize) ElideAddress();
    return QDialog::eventFilter(watched, event);
}

void CRegistDlg::UpdateButtons() {
    // Example: both fields filled and no item edited enables Add only. Both fields filled while
    // editing enables Change only. Either field empty disables both.
    const bool filled = !nameField_->text().isEmpty() && !addressField_->text().isEmpty();
    const bool editing = EditedItem() != nullptr;
    addButton_->setEnabled(filled && !editing);
    changeButton_->setEnabled(filled && editing);
}

void CRegistDlg::ShowEdited(const RssSite* entry) {
    // A null entry hides the panel, shows the "none" label, and clears the texts and the swatch to
    // colour 0.
    editedPanel_->setVisible(entry != nullptr);
    nothingEdited_->setVisible(entry == nullptr);
    editedName_->setText(entry ? QString::fromStdString(entry->name) : QString());
    // The full address is kept apart from the label's text, because the label shows only an elided
    // copy of it; the tooltip shows the whole address.
    editedAddressText_ = entry ? QString::fromStdString(entry->address) : QString();
    editedAddress_->setToolTip(editedAddressText_);
    editedSwatch_->SetColour(entry ? entry->textColor : 0);
    ElideAddress();
}

void CRegistDlg::ElideAddress() {
    const int width = editedAddress_->contentsRect().width();
    // Cuts the text at the right with an ellipsis to the label's contents width. The accessible
    // description keeps the full address.
    editedAddress_->setText(
        editedAddress_->fontMetrics().elidedText(editedAddressText_, Qt::ElideRight, width));
    editedAddress_->setAccessibleDescription(editedAddressText_);
}

// Example: with the third site of folder F selected, the first scan covers F's children from index
// 2 onward, and the second covers all of F's children again, because receiving is F. With a folder
// selected, the first scan covers that folder and the siblings after it, and the second covers the
// folder's own children. Folders never count as duplicates.
bool CRegistDlg::HasDuplicateName(QTreeWidgetItem* selected, QTreeWidgetItem* receiving,
                                  const QString& name) const {
    const auto sameName = [&name](const QTreeWidgetItem* item) {
        return !SiteTreeCtrl::IsFolder(item) && item->text(0) == name;
    };
    // The selected item and those after it on its level...
    QTreeWidgetItem* level =
        selected && selected->parent() ? selected->parent() : tree_->invisibleRootItem();
    for (int i = selected ? level->indexOfChild(selected) : 0; i < level->childCount(); ++i)
        if (sameName(level->child(i))) return true;
    // ... and the whole level the new item goes into, where its path would
    // be the same as another's.
    QTreeWidgetItem* into = receiving ? receiving : tree_->invisibleRootItem();
    for (int i = 0; i < into->childCount(); ++i)
        if (sameName(into->child(i))) return true;
    return false;
}

void CRegistDlg::OnAdd() {
    // A null list or an empty field makes Add do nothing and show no message.
    if (!list_) return;
    if (nameField_->text().isEmpty() || addressField_->text().isEmpty()) return;
    const QString name = CleanSiteName(nameField_->text());
    const std::string address = CleanEntryAddress(addressField_->text().toStdString());

    const QList<QTreeWidgetItem*> selection = tree_->selectedItems();
    // Only the first selected item counts.
    QTreeWidgetItem* selected = selection.isEmpty() ? nullptr : selection.front();
    // Nothing selected adds at the top level, which is null here. A selected folder receives the
    // new item itself. A selected site passes it to the site's parent, which is null for a
    // top-level site.
    QTreeWidgetItem* receiving = !selected                          ? nullptr
                                 : SiteTreeCtrl::IsFolder(selected) ? selected
                                                                    : selected->parent();
    // The new entry's folder comes from the selected item's tree path; with nothing selected, null
    // is passed.
    const QString folder = FolderOf(tree_->GetItemPath(selected));

    if (HasDuplicateName(selected, receiving, name)) {
        message_(this, QStringLiteral("同一サイト名エラー"),
                 QStringLiteral("すでに同じサイト名が登録されています。\n"
                                "サイト名を変更または削除してから『追加』ボタン\n"
                                "をクリックして登録して下さい"),
                 QMessageBox::Warning);
        return;
    }
    // Also as the list would store it, with "http://" put in front.
    const std::string stored = IsWebAddress(address) ? address : "http://" + address;
    if (list_->ContainsAddress(address) || list_->ContainsAddress(stored)) {
        message_(this, QStringLiteral("同一アドレスエラー"),
                 QStringLiteral("他に同じアドレスで登録されているサイトがあります\n"
                                "アドレスを変更してから、『追加』をクリックして下さい"),
                 QMessageBox::Warning);
        return;
    }

    RssSite site;
    site.name = name.toStdString();
    site.address = address;
    // The path is the folder, the cleaned name and the site extension, so the entry's path matches
    // the tree item inserted below.
    site.path = SitePath(folder, name).toStdString();
    site.textColor = ChosenColour();
    // The count before Add tells whether the list accepted the entry.
    const int before = list_->GetCount();
    list_->Add(site);
    // The list may still refuse it (a name equal to some path); then the
    // tree shows nothing new either.
    if (list_->GetCount() > before) {
        QTreeWidgetItem* item = tree_->InsertItem(receiving, name, SiteTreeCtrl::kSiteImage);
        // The receiving folder is expanded so that the new item can be seen and scrolled to.
        if (receiving) receiving->setExpanded(true);
        tree_->scrollToItem(item);
    }

    // The form is emptied whether or not the list took the entry. The colour stays as chosen for
    // the next entry.
    edited_ = nullptr;
    ShowEdited(nullptr);
    nameField_->clear();
    addressField_->clear();
    UpdateButtons();
}

void CRegistDlg::OnChange() {
    QTreeWidgetItem* item = EditedItem();
    if (!item || !list_) return;
    if (nameField_->text().isEmpty() || addressField_->text().isEmpty()) return;
    // The entry is found by the item's current path, taken before the name changes.
    const QString path = tree_->GetItemPath(item);
    const int index = list_->FindByPath(path.toStdString());
    if (index < 0) return;
    const QString name = CleanSiteName(nameField_->text());
    // A copy of the stored entry is edited, so fields the form does not show keep their values.
    RssSite site = list_->GetAt(index);
    site.name = name.toStdString();
    site.address = CleanEntryAddress(addressField_->text().toStdString());
    site.textColor = ChosenColour();
    // Example: "F\old" plus the extension, renamed to "new", becomes "F\new" plus the extension.
    // The entry stays in its folder.
    site.path = SitePath(FolderOf(path), name).toStdString();
    list_->SetAt(index, site);
    // The tree label gets the same cleaned name that the entry stores.
    item->setText(0, name);
    ShowEdited(&site);
    // edited_ stays set, so typing again re-enables Change through UpdateButtons.
    changeButton_->setEnabled(false);
}

void CRegistDlg::OnClear() {
    nameField_->clear();
    addressField_->clear();
    // Clear sets colour 0, not kInitialColour, which a new dialog starts with.
    colourButton_->SetColour(kClearedColour);
    edited_ = nullptr;
    ShowEdited(nullptr);
    addButton_->setEnabled(false);
    changeButton_->setEnabled(false);
}

void CRegistDlg::OnEditItem(QTreeWidgetItem* item) {
    // Only items still in the tree are taken. An item whose path matches no entry leaves the form
    // as it was.
    if (!list_ || !Contains(item)) return;
    const int index = list_->FindByPath(tree_->GetItemPath(item).toStdString());
    if (index < 0) return;
    const RssSite site = list_->GetAt(index);
    // edited_ is set before the fields change, so the UpdateButtons calls their textChanged
    // triggers already treat this as an edit.
    edited_ = item;
    nameField_->setText(QString::fromStdString(site.name));
    addressField_->setText(QString::fromStdString(site.address));
    colourButton_->SetColour(site.textColor);
    ShowEdited(&site);
    // Change is enabled even when the stored name or address is empty, which UpdateButtons alone
    // would not do.
    changeButton_->setEnabled(true);
    addButton_->setEnabled(false);
}

void CRegistDlg::OnEntryDeleted() {
    // The entry being changed went with the deletion: nothing is edited now.
    if (!edited_ || Contains(edited_)) return;
    edited_ = nullptr;
    ShowEdited(nullptr);
    UpdateButtons();
}

void CRegistDlg::accept() {
    // The tree renumbers before the dialog closes, while its items still exist.
    tree_->Renumber();
    QDialog::accept();
}

void CRegistDlg::reject() {
    // Puts back the list as it was when the dialog was made; edits done through the tree's menu
    // are undone as well.
    if (list_) list_->Assign(snapshot_);
    QDialog::reject();
}
