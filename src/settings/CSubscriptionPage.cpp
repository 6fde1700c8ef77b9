/*
 * Runs the "お気に入り" options page: a tree of the favourites list on the left, and on the right a
 * form that builds RSS-site or keyword entries, a panel for the entry being edited, and buttons
 * for the site list and OPML import and export. Every dialog and message box goes through function
 * members that the constructor points at the helpers below. The host calls OnInitialise first,
 * which takes a snapshot of the list and makes the URL drop target. After that, OnActivate
 * rebuilds the tree from the list, OnConfirm writes the tree's order back into the list, and
 * OnCancel restores the snapshot. Add and Change keep the tree and the list in step, matching
 * entries to tree items by the item's path, and edited_ is checked against the tree before each
 * use.
 */
#include "settings/CSubscriptionPage.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "feeds/formats/OpmlExport.h"
#include "feeds/formats/OpmlImport.h"
#include "settings/CColorStatic.h"
#include "settings/CColourPickerXP.h"
#include "settings/CEllipsisStatic.h"
#include "settings/CRegistDlg.h"
#include "settings/CSiteArrayDlg.h"
#include "settings/FileDialogFilter.h"
#include "settings/OutcomeText.h"
#include "settings/SiteTreeCtrl.h"
#include "settings/TreeIcons.h"
#include "storage/EntryText.h"
#include "ticker/CUrlDropTarget.h"

namespace {

using SubscriptionForm::Mode;

// Only the text for the no-mode state carries the (&S) mnemonic; SetMode swaps in the next two
// texts, which have none, for the site and keyword modes.
constexpr char kNameLabelText[] = "サイト名(&S)";
constexpr char kSiteNameText[] = "サイト名";
constexpr char kKeywordText[] = "キーワード";
constexpr char kTreeHintText[] =
    "お気に入りをダブルクリックまはた右クリック\nメニューからサイト編集をすることができます";
// The %1 is filled in by OnInitialise with the list's name.
constexpr char kTreeTipFormat[] =
    "%1のRSSサイトアイテムをダブルクリックまはた右クリックメニュー\n"
    "からサイト編集をすることができます";
constexpr char kNothingEditedText[] = "編集中サイトなし。。。";
// ImportOpml and ExportOpml both pass this through TranslateFileFilter to get the name filters for
// the file dialog.
constexpr char kOpmlFilter[] = "opmpファイル|*.opml||";
// The name preselected in the open dialog; the next constant is the one preselected in the save
// dialog.
constexpr char kOpmlInitialName[] = "*.opml";
constexpr char kOpmlExportName[] = "favourites.opml";
constexpr char kPickTitle[] = "サイト一覧の選択";

// Every char text in this file goes through here, so the Japanese literals are read as UTF-8.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// What a screen reader says for a label: its text without the mnemonic.
QString Spoken(const QString& labelText) {
    // The first alternative is tried before the bare '&', so "アドレス(&A)" loses the whole "(&A)"
    // rather than leaving "アドレス(A)". The pattern is static, so it is compiled once.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return QString(labelText).remove(mnemonic);
}

// Setting the buddy makes the label's mnemonic move focus to the field. The field also gets the
// label's spoken text as its own accessible name, so a screen reader announces the field by its
// label.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(Utf8(text), parent);
    label->setBuddy(buddy);
    label->setAccessibleName(Spoken(label->text()));
    buddy->setAccessibleName(label->accessibleName());
    return label;
}

// The default for message_; for standard buttons, exec returns the pressed button's value, which
// is cast back here.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// An OPML file to open (an existing one) or to save (any name).
QString ChooseOpmlFile(QWidget* parent, const QStringList& filters, const QString& initialName,
                       QFileDialog::AcceptMode mode) {
    // An open dialog accepts only an existing file, while a save dialog accepts any name. The
    // default suffix is added when the typed name has none.
    QFileDialog dialog(parent);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(QStringLiteral("opml"));
    dialog.setNameFilters(filters);
    dialog.selectFile(initialName);
    // An empty string means cancelled, and both callers check for it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

QString ChooseFile(QWidget* parent, const QStringList& filters, const QString& initialName) {
    return ChooseOpmlFile(parent, filters, initialName, QFileDialog::AcceptOpen);
}

QString ChooseSaveFile(QWidget* parent, const QStringList& filters, const QString& initialName) {
    return ChooseOpmlFile(parent, filters, initialName, QFileDialog::AcceptSave);
}

// Mode kNoLabelEditing leaves the folder-chooser and editing bits clear, so an entry is picked and
// the tree can't be changed. With no favourites passed, only the site list is offered. The result
// is nullopt on Cancel; on OK it is whatever entry the dialog returns, whose name may be empty,
// which PickSite checks.
std::optional<RssSite> PickFromSiteList(QWidget* parent, SiteList* sites) {
    CSiteArrayDlg dialog(parent);
    dialog.SetMode(CSiteArrayDlg::kNoLabelEditing);
    dialog.SetTexts(Utf8(kPickTitle), QString(), QString());
    dialog.SetLists(nullptr, sites);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenEntry();
}

// The dialog works on the list through the pointer, so any changes stay in sites_ after it closes.
void EditSites(QWidget* parent, SiteList* sites) {
    CRegistDlg dialog(sites, parent);
    dialog.exec();
}

// The mark beside a feed whose last update failed: a small red dot.
const QIcon& FailureMark() {
    // Built once, on the first call, as a function-local static; this happens after the
    // application exists, since QPixmap needs it. The half-pixel offsets place the one-pixel pen
    // on pixel centres, so the antialiased edge stays sharp.
    static const QIcon mark = [] {
        QPixmap dot(TreeIcons::kSize, TreeIcons::kSize);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(150, 0, 0));
        painter.setBrush(QColor(220, 30, 30));
        painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        return QIcon(dot);
    }();
    return mark;
}

}  // namespace

// Ends with ClearForm(true), so the page starts in no mode with the Add and Change buttons set
// from the empty form.
CSubscriptionPage::CSubscriptionPage(SiteList* favourites, SiteList* sites, QWidget* parent)
    : COptionPage(Utf8("お気に入り"), parent),
      favourites_(favourites),
      sites_(sites),
      message_(ShowMessageBox),
      chooseFile_(ChooseFile),
      chooseSaveFile_(ChooseSaveFile),
      pickSite_(PickFromSiteList),
      editSiteList_(EditSites) {
    // The tree, with the hint above it.
    treeHint_ = new QLabel(Utf8(kTreeHintText), this);
    tree_ = new SiteTreeCtrl(this);
    tree_->setColumnCount(2);
    // Without this, the outcome column, as the last section, would take all the spare width
    // instead of the names.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(kOutcomeColumn, QHeaderView::Fixed);
    // The outcome column is exactly one icon wide plus 4 pixels.
    tree_->header()->resizeSection(kOutcomeColumn, TreeIcons::kSize + 4);
    tree_->setMinimumWidth(200);
    treeHint_->setBuddy(tree_);
    tree_->setAccessibleName(Utf8("お気に入り"));
    // The hint text becomes the tree's accessible description, so a screen reader reads it when
    // focus reaches the tree.
    tree_->setAccessibleDescription(Spoken(treeHint_->text()));

    // The form.
    formGroup_ = new QGroupBox(Utf8("お気に入りの追加／編集"), this);
    siteRadio_ = new QRadioButton(Utf8("RSSサイト(&R)"), formGroup_);
    keywordRadio_ = new QRadioButton(Utf8("キーワード登録(&K)"), formGroup_);
    // Unchecking both belongs to the page, which an exclusive pair forbids.
    siteRadio_->setAutoExclusive(false);
    keywordRadio_->setAutoExclusive(false);
    nameField_ = new QLineEdit(formGroup_);
    nameLabel_ = Label(kNameLabelText, nameField_, formGroup_);
    pickButton_ = new QPushButton(QStringLiteral("..."), formGroup_);
    pickButton_->setAccessibleName(Utf8(kPickTitle));
    // The button is as wide as the text "..." plus 24 pixels for its frame.
    pickButton_->setFixedWidth(pickButton_->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                               24);
    categoryList_ = new QComboBox(formGroup_);
    // Form() reads these lists by currentIndex, so their order must match
    // SubscriptionForm::Categories() and SearchSites().
    for (const std::string& entry : SubscriptionForm::Categories())
        categoryList_->addItem(FromStd(entry));
    searchSiteList_ = new QComboBox(formGroup_);
    for (const std::string& entry : SubscriptionForm::SearchSites())
        searchSiteList_->addItem(FromStd(entry));
    addressField_ = new QLineEdit(formGroup_);
    colourButton_ = new CColourPickerXP(formGroup_);
    colourButton_->SetDefaultColour(SubscriptionForm::kNewTextColor);
    colourButton_->SetColour(SubscriptionForm::kNewTextColor);
    addButton_ = new QPushButton(Utf8("追加"), formGroup_);
    changeButton_ = new QPushButton(Utf8("変更"), formGroup_);
    clearButton_ = new QPushButton(Utf8("クリア"), formGroup_);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(siteRadio_);
    modeRow->addWidget(keywordRadio_);
    modeRow->addStretch();
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(pickButton_);
    auto* formButtons = new QHBoxLayout;
    formButtons->addStretch();
    formButtons->addWidget(addButton_);
    formButtons->addWidget(changeButton_);
    formButtons->addWidget(clearButton_);
    // Labels go in column 0 and fields in column 1, which takes all the spare width.
    auto* formGrid = new QGridLayout(formGroup_);
    formGrid->addLayout(modeRow, 0, 0, 1, 2);
    formGrid->addWidget(nameLabel_, 1, 0);
    formGrid->addLayout(nameRow, 1, 1);
    formGrid->addWidget(Label("カテゴリ(&C)", categoryList_, formGroup_), 2, 0);
    formGrid->addWidget(categoryList_, 2, 1);
    formGrid->addWidget(Label("検索ｻｲﾄ(&W)", searchSiteList_, formGroup_), 3, 0);
    formGrid->addWidget(searchSiteList_, 3, 1);
    formGrid->addWidget(Label("アドレス(&A)", addressField_, formGroup_), 4, 0);
    formGrid->addWidget(addressField_, 4, 1);
    formGrid->addWidget(Label("記事ﾃｷｽﾄｶﾗｰ(&T)", colourButton_, formGroup_), 5, 0);
    formGrid->addWidget(colourButton_, 5, 1, Qt::AlignLeft);
    formGrid->addLayout(formButtons, 6, 0, 1, 2);
    formGrid->setColumnStretch(1, 1);

    // The entry being edited.
    editedGroup_ = new QGroupBox(Utf8("編集中のお気に入り情報"), this);
    // The details and the nothingEdited_ label share the box; ShowEdited shows one and hides the
    // other.
    editedDetails_ = new QWidget(editedGroup_);
    editedName_ = new CEllipsisStatic(editedDetails_);
    editedAddress_ = new CEllipsisStatic(editedDetails_);
    editedSwatch_ = new CColorStatic(editedDetails_);
    editedSwatch_->setFixedSize(40, 16);
    editedSwatch_->setAccessibleName(Utf8("記事テキストカラー"));
    auto* detailsGrid = new QGridLayout(editedDetails_);
    detailsGrid->setContentsMargins(0, 0, 0, 0);
    detailsGrid->addWidget(new QLabel(Utf8("サイト名"), editedDetails_), 0, 0);
    detailsGrid->addWidget(editedName_, 0, 1);
    detailsGrid->addWidget(new QLabel(Utf8("アドレス"), editedDetails_), 1, 0);
    detailsGrid->addWidget(editedAddress_, 1, 1);
    detailsGrid->addWidget(new QLabel(Utf8("記事テキストカラー"), editedDetails_), 2, 0);
    detailsGrid->addWidget(editedSwatch_, 2, 1, Qt::AlignLeft);
    detailsGrid->setColumnStretch(1, 1);
    nothingEdited_ = new QLabel(Utf8(kNothingEditedText), editedGroup_);
    auto* editedBox = new QVBoxLayout(editedGroup_);
    editedBox->addWidget(editedDetails_);
    editedBox->addWidget(nothingEdited_);

    siteListButton_ = new QPushButton(Utf8("サイト一覧編集"), this);
    opmlButton_ = new QPushButton(Utf8("OPMLインポート"), this);
    // Beyond the import: the favourites, folders included, for another reader.
    opmlExportButton_ = new QPushButton(Utf8("OPMLエクスポート"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(treeHint_);
    left->addWidget(tree_, 1);
    auto* pageButtons = new QHBoxLayout;
    pageButtons->addStretch();
    pageButtons->addWidget(siteListButton_);
    pageButtons->addWidget(opmlButton_);
    pageButtons->addWidget(opmlExportButton_);
    auto* right = new QVBoxLayout;
    right->addWidget(formGroup_);
    right->addWidget(editedGroup_);
    right->addStretch();
    right->addLayout(pageButtons);
    auto* page = new QHBoxLayout(this);
    page->addLayout(left, 1);
    page->addLayout(right, 1);

    // Left to right, top to bottom; the disabled controls are skipped.
    QWidget* order[] = {tree_,           siteRadio_,    keywordRadio_,    nameField_,
                        pickButton_,     categoryList_, searchSiteList_,  addressField_,
                        colourButton_,   addButton_,    changeButton_,    clearButton_,
                        siteListButton_, opmlButton_,   opmlExportButton_};
    // Starting at 1 links each widget to the one before it, so 15 widgets need 14 calls.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The clicked signal fires only on user action, not on setChecked, so the setChecked calls
    // inside SetMode don't call SetMode again.
    connect(siteRadio_, &QRadioButton::clicked, this, [this] { SetMode(Mode::kSite); });
    connect(keywordRadio_, &QRadioButton::clicked, this, [this] { SetMode(Mode::kKeyword); });
    // This also fires when LoadForm or ClearForm set the texts, so the buttons follow every change
    // to the form.
    connect(nameField_, &QLineEdit::textChanged, this, &CSubscriptionPage::UpdateButtons);
    connect(addressField_, &QLineEdit::textChanged, this, &CSubscriptionPage::UpdateButtons);
    connect(pickButton_, &QPushButton::clicked, this, &CSubscriptionPage::PickSite);
    connect(addButton_, &QPushButton::clicked, this, &CSubscriptionPage::Add);
    connect(changeButton_, &QPushButton::clicked, this, &CSubscriptionPage::Change);
    connect(clearButton_, &QPushButton::clicked, this, &CSubscriptionPage::Clear);
    connect(siteListButton_, &QPushButton::clicked, this, &CSubscriptionPage::EditSiteList);
    connect(opmlButton_, &QPushButton::clicked, this, &CSubscriptionPage::ImportOpml);
    connect(opmlExportButton_, &QPushButton::clicked, this, &CSubscriptionPage::ExportOpml);
    // The tree asks for an edit by double-click or by its menu. It reports deletions here and can
    // request a cleared form.
    connect(tree_, &SiteTreeCtrl::editSiteRequested, this, &CSubscriptionPage::EditEntry);
    connect(tree_, &SiteTreeCtrl::entryDeleted, this, &CSubscriptionPage::OnEntryDeleted);
    connect(tree_, &SiteTreeCtrl::clearFormRequested, this, &CSubscriptionPage::Clear);

    ClearForm(true);
}

CSubscriptionPage::~CSubscriptionPage() = default;

// ---- Wiring ---------------------------------------------------------------

void CSubscriptionPage::SetImageLists(const QList<QPixmap>* items, const QList<QPixmap>* own) {
    // The lists are not owned. Before OnInitialise they are only stored, and OnInitialise hands
    // them to the tree.
    itemImages_ = items;
    ownImages_ = own;
    if (IsInitialised()) tree_->SetImageLists(itemImages_, ownImages_);
}

void CSubscriptionPage::SetHttpOptions(const HttpOptions& http) {
    http_ = http;
    // A drop target exists only after OnInitialise, so earlier calls just store the options for
    // MakeDropTarget to use then.
    if (dropTarget_) MakeDropTarget();
}

void CSubscriptionPage::SetOutcomes(const std::unordered_map<std::string, SiteOutcome>* outcomes) {
    outcomes_ = outcomes;
    // ShowOutcome looks the map up by feed address. The map is not owned, so it must outlive the
    // page or be replaced.
    if (IsInitialised()) RefreshOutcomes();
}

CUrlDropTarget* CSubscriptionPage::DropTarget() const {
    return dropTarget_;
}

void CSubscriptionPage::MakeDropTarget() {
    // Deleting the old target first keeps only one target alive; on the first call dropTarget_ is
    // null, and deleting null does nothing.
    delete dropTarget_;
    dropTarget_ = new CUrlDropTarget(this, http_);
    connect(dropTarget_, &CUrlDropTarget::siteDropped, this, &CSubscriptionPage::OnSiteDropped);
}

// ---- Life cycle -----------------------------------------------------------

void CSubscriptionPage::OnInitialise() {
    const QString tip = Utf8(kTreeTipFormat).arg(Utf8("お気に入り"));
    tree_->setToolTip(tip);
    // The defaults are used only when the caller gave no images. They are kept in members so that
    // the pointers handed to the tree stay valid for the page's lifetime.
    if (!itemImages_) {
        defaultItemImages_ = TreeIcons::FirstStrip();
        defaultOwnImages_ = TreeIcons::SecondStrip();
        itemImages_ = &defaultItemImages_;
        ownImages_ = &defaultOwnImages_;
    }
    tree_->SetImageLists(itemImages_, ownImages_);
    // Taken once, here, so Cancel undoes everything since the page was set up: form edits, tree
    // commands and OPML imports alike.
    if (favourites_) snapshot_.Assign(*favourites_);
    ClearForm(true);
    MakeDropTarget();
}

// The tree is rebuilt from the list each time the page is shown.
void CSubscriptionPage::OnActivate() {
    // The keyword page may have added entries meanwhile.
    Refill();
}

void CSubscriptionPage::OnConfirm() {
    if (!favourites_) return;
    // If the tree is showing a different list, it is refilled from the favourites first, so the
    // renumbering applies to them.
    if (tree_->List() != favourites_) tree_->Fill(favourites_);
    // Renumber and then SortByOrder, the same pair ExportOpml uses, so the list ends up in the
    // tree's order.
    tree_->Renumber();
    favourites_->SortByOrder();
}

void CSubscriptionPage::OnCancel() {
    // Without a list there is nothing to restore.
    if (favourites_) favourites_->Assign(snapshot_);
}

// ---- The form -------------------------------------------------------------

SubscriptionForm::Fields CSubscriptionPage::Form() const {
    // Category and engine are the combo indices. Add and Change hand this to BuildEntry, which
    // returns nullopt for a form it cannot turn into an entry.
    SubscriptionForm::Fields form;
    form.mode = mode_;
    form.name = nameField_->text().toStdString();
    form.address = addressField_->text().toStdString();
    form.category = categoryList_->currentIndex();
    form.engine = searchSiteList_->currentIndex();
    form.textColor = colourButton_->DisplayedColour();
    return form;
}

// kNone unchecks both radios and enables both. Site mode disables the keyword radio and both
// lists, and keeps the address field and pick button enabled. Keyword mode does the reverse.
void CSubscriptionPage::SetMode(Mode mode) {
    mode_ = mode;
    const bool site = mode == Mode::kSite;
    const bool keyword = mode == Mode::kKeyword;
    siteRadio_->setChecked(site);
    keywordRadio_->setChecked(keyword);
    // Once a mode is chosen the other one waits for the form to be cleared.
    siteRadio_->setEnabled(!keyword);
    keywordRadio_->setEnabled(!site);
    categoryList_->setEnabled(keyword);
    searchSiteList_->setEnabled(keyword);
    addressField_->setEnabled(!keyword);
    pickButton_->setEnabled(!keyword);
    // The label text changes before its accessible name is recomputed, so the field's spoken name
    // follows the mode.
    nameLabel_->setText(Utf8(site ? kSiteNameText : keyword ? kKeywordText : kNameLabelText));
    nameLabel_->setAccessibleName(Spoken(nameLabel_->text()));
    nameField_->setAccessibleName(nameLabel_->accessibleName());
    UpdateButtons();
}

// An edited item counts only while EditedItem still finds it in the tree, so after a deletion
// Change is disabled here.
void CSubscriptionPage::UpdateButtons() {
    const SubscriptionForm::Buttons buttons = SubscriptionForm::ButtonStates(
        mode_, !nameField_->text().isEmpty(), !addressField_->text().isEmpty(),
        EditedItem() != nullptr, favourites_ != nullptr);
    addButton_->setEnabled(buttons.add);
    changeButton_->setEnabled(buttons.change);
}

void CSubscriptionPage::LoadForm(const SubscriptionForm::Fields& form) {
    nameField_->setText(FromStd(form.name));
    addressField_->setText(FromStd(form.address));
    colourButton_->SetColour(form.textColor);
    // The combos are set only for a keyword form; a site form leaves them as they were.
    if (form.mode == Mode::kKeyword) {
        categoryList_->setCurrentIndex(form.category);
        searchSiteList_->setCurrentIndex(form.engine);
    }
    // SetMode runs last, so the final UpdateButtons sees both the new mode and the loaded texts.
    SetMode(form.mode);
}

void CSubscriptionPage::ClearForm(bool resetColour) {
    // Drops the edited item first, so the edited panel empties before the fields are cleared.
    SetEdited(nullptr, nullptr);
    nameField_->clear();
    nameField_->setEnabled(true);
    addressField_->clear();
    categoryList_->setCurrentIndex(0);
    searchSiteList_->setCurrentIndex(0);
    // Add passes false, so the chosen colour carries on to the next entry.
    if (resetColour) colourButton_->SetColour(SubscriptionForm::kNewTextColor);
    SetMode(Mode::kNone);
}

void CSubscriptionPage::Clear() {
    // The slot for the Clear button and the tree's request; both reset the colour.
    ClearForm(true);
}

// ---- The entry being edited -----------------------------------------------

QTreeWidgetItem* CSubscriptionPage::EditedItem() const {
    // edited_ is a raw pointer that outlives the item if the tree deletes it. Contains compares
    // addresses without dereferencing, so the pointer is returned only while the item is still in
    // the tree.
    return edited_ && Contains(edited_) ? edited_ : nullptr;
}

void CSubscriptionPage::SetEdited(QTreeWidgetItem* item, const RssSite* entry) {
    edited_ = item;
    // The entry is shown only alongside an item, so passing an entry without an item still shows
    // nothing.
    ShowEdited(item ? entry : nullptr);
    UpdateButtons();
}

void CSubscriptionPage::ShowEdited(const RssSite* entry) {
    editedDetails_->setHidden(!entry);
    nothingEdited_->setHidden(entry != nullptr);
    editedName_->SetFullText(entry ? FromStd(entry->name) : QString());
    editedAddress_->SetFullText(entry ? FromStd(entry->address) : QString());
    // The swatch keeps its last colour when there is no entry; it is hidden then anyway.
    if (entry) editedSwatch_->SetColour(entry->textColor);
}

void CSubscriptionPage::EditEntry(QTreeWidgetItem* item) {
    // Folders, items no longer in the tree and a missing list are ignored.
    if (!item || !favourites_ || !Contains(item) || SiteTreeCtrl::IsFolder(item)) return;
    const int index = favourites_->FindByPath(tree_->GetItemPath(item).toStdString());
    if (index < 0) return;
    // The form is loaded from the list's copy of the entry, found by the item's path, not from the
    // tree item.
    const RssSite entry = favourites_->GetAt(index);
    LoadForm(SubscriptionForm::FieldsOf(entry));
    SetEdited(item, &entry);
}

// ---- Add and Change -------------------------------------------------------

QTreeWidgetItem* CSubscriptionPage::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    // When several items are selected, only the first one counts.
    return selected.isEmpty() ? nullptr : selected.front();
}

void CSubscriptionPage::Add() {
    if (!favourites_) return;
    QTreeWidgetItem* selected = SelectedItem();
    // With nothing selected the path is empty, so FolderOf gets "" and the entry goes to the top
    // level.
    const std::string folder =
        SubscriptionForm::FolderOf(selected ? tree_->GetItemPath(selected).toStdString() : "");
    std::optional<RssSite> entry = SubscriptionForm::BuildEntry(Form(), folder);
    if (!entry) return;

    // The new item goes into a selected folder, beside a selected entry, or
    // to the top level; a name already on that level would share its path.
    QTreeWidgetItem* parent =
        !selected || SiteTreeCtrl::IsFolder(selected) ? selected : selected->parent();
    const QTreeWidgetItem* level = parent ? parent : tree_->invisibleRootItem();
    const QString name = FromStd(entry->name);
    for (int i = 0; i < level->childCount(); ++i) {
        QTreeWidgetItem* other = level->child(i);
        // Folders are skipped, so a folder with the same name doesn't block a new entry.
        if (SiteTreeCtrl::IsFolder(other) || other->text(0) != name) continue;
        const auto answer =
            Tell(QMessageBox::Information, "上書き保存確認",
                 Utf8("すでに同じサイト名が登録されています。\n置き換えしてもよろしいですか？"),
                 QMessageBox::Ok | QMessageBox::Cancel);
        // On OK, the existing entry with the same name becomes the edited one, and Change applies
        // the form to it, with Change's own checks. Without a message function Tell returns
        // Cancel, so this counts as a refusal.
        if (answer == QMessageBox::Ok) {
            const int index = favourites_->FindByPath(tree_->GetItemPath(other).toStdString());
            const RssSite current = favourites_->GetAt(index);
            SetEdited(other, index >= 0 ? &current : nullptr);
            Change();
        } else {
            Tell(QMessageBox::Warning, "同一サイト名エラー",
                 Utf8("サイト名を変更してから『追加』ボタンをクリックして下さい"));
        }
        return;
    }

    // Only site entries must have distinct addresses; keyword entries are not checked here.
    if (mode_ == Mode::kSite && favourites_->ContainsAddress(entry->address)) {
        Tell(QMessageBox::Warning, "同一アドレスエラー",
             Utf8("他に同じアドレスで登録されているサイトがあります\n"
                  "アドレスを変更してから、『追加』をクリックして下さい"));
        return;
    }

    // The item is inserted first because its path comes from its place in the tree, and the entry
    // must store that path.
    QTreeWidgetItem* item = tree_->InsertItem(
        parent, name,
        mode_ == Mode::kKeyword ? SiteTreeCtrl::kKeywordImage : SiteTreeCtrl::kSiteImage);
    entry->path = tree_->GetItemPath(item).toStdString();
    const int before = favourites_->GetCount();
    favourites_->Add(*entry);
    // The list shows that it refused the entry only by its count staying the same. Deleting the
    // item also removes it from the tree.
    if (favourites_->GetCount() == before) {
        // The list refused it; the tree shows only what the list holds.
        delete item;
        return;
    }
    if (parent) parent->setExpanded(true);
    tree_->scrollToItem(item);
    ShowOutcome(item);
    // The colour stays for the next entry.
    ClearForm(false);
}

void CSubscriptionPage::Change() {
    QTreeWidgetItem* item = EditedItem();
    if (!item || !favourites_) return;
    const std::string path = tree_->GetItemPath(item).toStdString();
    // The entry is found by the item's current path. The folder passed to BuildEntry comes from
    // that path, so Change never moves an entry.
    const int index = favourites_->FindByPath(path);
    if (index < 0) return;
    const RssSite old = favourites_->GetAt(index);
    const std::optional<RssSite> entry =
        SubscriptionForm::BuildEntry(Form(), SubscriptionForm::FolderOf(path), old);
    if (!entry) return;

    // Two entries must not share a path or a feed address.
    const QString name = FromStd(entry->name);
    const QTreeWidgetItem* level = item->parent() ? item->parent() : tree_->invisibleRootItem();
    for (int i = 0; i < level->childCount(); ++i) {
        const QTreeWidgetItem* other = level->child(i);
        // The item itself is skipped, so keeping the same name is allowed.
        if (other == item || SiteTreeCtrl::IsFolder(other) || other->text(0) != name) continue;
        Tell(QMessageBox::Warning, "同一サイト名エラー",
             Utf8("同じサイト名がすでに登録されています。\n"
                  "サイト名を変更してから『変更』ボタンをクリックして下さい"));
        return;
    }
    if (entry->IsFeedSite()) {
        const int owner = favourites_->FindByAddress(entry->address);
        // The address may belong to this same entry; only another owner blocks the change. For
        // example, owner == index passes.
        if (owner >= 0 && owner != index) {
            Tell(QMessageBox::Warning, "同一アドレスエラー",
                 Utf8("他に同じアドレスで登録されているサイトがあります\n"
                      "アドレスを変更してから、『変更』をクリックして下さい"));
            return;
        }
    }

    // The list is updated before the item's text and icon, so the item's path matches the new name
    // again.
    favourites_->SetAt(index, *entry);
    item->setText(0, name);
    tree_->SetItemImage(item, SubscriptionForm::IsKeyword(*entry) ? SiteTreeCtrl::kKeywordImage
                                                                  : SiteTreeCtrl::kSiteImage);
    ShowEdited(&*entry);
    ShowOutcome(item);
    // Change stays disabled until a text edit fires UpdateButtons again.
    changeButton_->setEnabled(false);
}

// ---- Tree notifications, drops and the buttons -----------------------------

void CSubscriptionPage::OnEntryDeleted(const QString& text, const RssSite& entry) {
    // The tree has already removed the item. The message names it by the text the tree passed.
    Tell(QMessageBox::Information, "削除インフォメーション",
         Utf8("%1をお気に入りから削除しました").arg(text));
    // The default news feed is kept: it goes back to the site list.
    if (sites_ && entry.name == kDefaultNewsFeedName) sites_->Add(entry);
    // The edited item is dropped only when the deletion took it out of the tree.
    if (edited_ && !Contains(edited_)) SetEdited(nullptr, nullptr);
}

void CSubscriptionPage::OnSiteDropped(const QString& address, const QString& name) {
    // Clear resets the colour and the edited item before the dropped site fills the form.
    Clear();
    SetMode(Mode::kSite);
    addressField_->setText(FromStd(CleanEntryAddress(address.toStdString())));
    nameField_->setText(FromStd(SubscriptionForm::CleanName(name.toStdString())));
}

void CSubscriptionPage::PickSite() {
    if (!pickSite_) return;
    const std::optional<RssSite> chosen = pickSite_(this, sites_);
    if (!chosen) return;
    // Site mode is set even for an entry with an empty name; that entry then leaves the name and
    // address fields untouched.
    SetMode(Mode::kSite);
    if (chosen->name.empty()) return;
    // A keyword from the list brings its category and search site along.
    LoadForm(SubscriptionForm::FieldsOf(*chosen));
}

void CSubscriptionPage::EditSiteList() {
    if (editSiteList_) editSiteList_(this, sites_);
}

// The tree is refilled only after a successful import, so it shows the imported entries.
void CSubscriptionPage::ImportOpml() {
    if (!chooseFile_) return;
    QStringList filters;
    for (const std::string& entry : TranslateFileFilter(kOpmlFilter)) filters << FromStd(entry);
    const QString path = chooseFile_(this, filters, Utf8(kOpmlInitialName));
    if (path.isEmpty()) return;
    OpmlImport importer;
    // encodeName turns the path into the file system's local 8-bit form, for an API that takes
    // std::string.
    if (importer.Import(QFile::encodeName(path).toStdString(), favourites_)) {
        Refill();
        Tell(QMessageBox::NoIcon, nullptr, Utf8("OPMLのインポートに成功しました"));
    } else {
        Tell(QMessageBox::NoIcon, nullptr, Utf8("OPMLのインポートに失敗しました"));
    }
}

void CSubscriptionPage::ExportOpml() {
    if (!chooseSaveFile_ || !favourites_) return;
    QStringList filters;
    for (const std::string& entry : TranslateFileFilter(kOpmlFilter)) filters << FromStd(entry);
    const QString path = chooseSaveFile_(this, filters, Utf8(kOpmlExportName));
    if (path.isEmpty()) return;
    // The tree's order first, so the file lists the favourites as shown.
    tree_->Renumber();
    favourites_->SortByOrder();
    if (OpmlExport::Export(QFile::encodeName(path).toStdString(), *favourites_)) {
        Tell(QMessageBox::NoIcon, nullptr, Utf8("OPMLのエクスポートに成功しました"));
    } else {
        Tell(QMessageBox::NoIcon, nullptr, Utf8("OPMLのエクスポートに失敗しました"));
    }
}

QMessageBox::StandardButton CSubscriptionPage::Tell(QMessageBox::Icon icon, const char* caption,
                                                    const QString& text,
                                                    QMessageBox::StandardButtons buttons) {
    // With no message function, every question counts as Cancel.
    if (!message_) return QMessageBox::Cancel;
    // Without a caption of its own a message bears the program's name.
    const QString title = caption ? Utf8(caption) : QGuiApplication::applicationDisplayName();
    return message_(this, icon, title, text, buttons);
}

// ---- The tree -------------------------------------------------------------

bool CSubscriptionPage::Contains(const QTreeWidgetItem* item) const {
    // Walks every item, folders included, comparing addresses only, so a stale pointer is never
    // dereferenced.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (*it == item) return true;
    return false;
}

QTreeWidgetItem* CSubscriptionPage::FindItem(const std::string& path) const {
    // Computes the path of each item in turn and returns the first match, or null when no item
    // matches.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (tree_->GetItemPath(*it).toStdString() == path) return *it;
    return nullptr;
}

void CSubscriptionPage::Refill() {
    // clear() deletes every item, so the edited item is remembered by its path and found again in
    // the new tree.
    QTreeWidgetItem* edited = EditedItem();
    const std::string editedPath = edited ? tree_->GetItemPath(edited).toStdString() : "";
    // Cleared before clear(), so nothing can reach the deleted item while the tree refills.
    edited_ = nullptr;
    tree_->clear();
    tree_->Fill(favourites_);
    // The page opens with nothing selected: a new entry goes to the top level.
    tree_->clearSelection();
    if (!editedPath.empty()) edited_ = FindItem(editedPath);
    // If the edited entry has gone, the panel empties but the form keeps its texts.
    if (!edited_) ShowEdited(nullptr);
    UpdateButtons();
    RefreshOutcomes();
}

void CSubscriptionPage::RefreshOutcomes() {
    // Folders go through here too; ShowOutcome gives them no text and no icon.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) ShowOutcome(*it);
}

void CSubscriptionPage::ShowOutcome(QTreeWidgetItem* item) const {
    const SiteOutcome* outcome = nullptr;
    // The lookup runs from path to list index to feed address to outcome. If any step finds
    // nothing, the text is empty and no icon is shown.
    if (outcomes_ && favourites_ && !SiteTreeCtrl::IsFolder(item)) {
        const int index = favourites_->FindByPath(tree_->GetItemPath(item).toStdString());
        if (index >= 0) {
            const auto found = outcomes_->find(favourites_->GetAt(index).address);
            if (found != outcomes_->end()) outcome = &found->second;
        }
    }
    const QString text = outcome ? FromStd(OutcomeText(*outcome)) : QString();
    // Without a text of its own the item shows the tree's hint.
    item->setToolTip(0, text);
    item->setToolTip(kOutcomeColumn, text);
    item->setData(0, Qt::AccessibleDescriptionRole, text);
    // The red dot appears only for an outcome that Failed; any other outcome shows just its text.
    item->setIcon(kOutcomeColumn, outcome && outcome->Failed() ? FailureMark() : QIcon());
}
