#pragma once

#include <QList>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "feeds/HttpOptions.h"
#include "feeds/SiteOutcome.h"
#include "settings/COptionPage.h"
#include "settings/SubscriptionForm.h"
#include "storage/SiteList.h"

class CColorStatic;
class CColourPickerXP;
class CEllipsisStatic;
class CUrlDropTarget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
class SiteTreeCtrl;

// The favourites page: the favourites tree on the left, and on the right a
// form that adds a feed site or a keyword subscription, or changes the entry
// being edited. It borrows the favourites and the site-list working copies
// (either may be null) and gives the favourites back as they were on Cancel.
//
// Message boxes, the file chooser and the two site-list dialogs go through
// replaceable hooks, so that tests answer them without a modal loop.
class CSubscriptionPage : public COptionPage {
    Q_OBJECT
public:
    using Mode = SubscriptionForm::Mode;

    // Shows a message box; the button pressed.
    using MessageHook = std::function<QMessageBox::StandardButton(
        QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons)>;
    // Asks for a file to open; empty when nothing was chosen.
    using FileChooser = std::function<QString(QWidget* parent, const QStringList& filters,
                                              const QString& initialName)>;
    // Lets the user choose an entry of the site list; nothing on Cancel.
    using SitePicker = std::function<std::optional<RssSite>(QWidget* parent, SiteList* sites)>;
    // Edits the site list in place.
    using SiteListEditor = std::function<void(QWidget* parent, SiteList* sites)>;

    // The tree's second column holds the mark of a failed update.
    static constexpr int kOutcomeColumn = 1;

    CSubscriptionPage(SiteList* favourites, SiteList* sites, QWidget* parent = nullptr);
    ~CSubscriptionPage() override;

    SiteList* Favourites() const { return favourites_; }
    SiteList* Sites() const { return sites_; }
    // The favourites as they were when the page was initialised.
    const SiteList& Snapshot() const { return snapshot_; }

    // The tree's item images and the images of its menu (TreeIcons' strips),
    // not owned. Without them the page uses its own copies.
    void SetImageLists(const QList<QPixmap>* items, const QList<QPixmap>* own);
    // The limits of the feed check that follows a drop.
    void SetHttpOptions(const HttpOptions& http);
    // The last update outcome of every site, by address; not owned, may be
    // null. Marked in the tree now and on every activation.
    void SetOutcomes(const std::unordered_map<std::string, SiteOutcome>* outcomes);

    void SetMessageHook(MessageHook hook) { message_ = std::move(hook); }
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Asks where to save the OPML export; empty when cancelled.
    void SetSaveChooser(FileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    void SetSitePicker(SitePicker picker) { pickSite_ = std::move(picker); }
    void SetSiteListEditor(SiteListEditor editor) { editSiteList_ = std::move(editor); }

    SiteTreeCtrl* Tree() const { return tree_; }
    QLabel* TreeHint() const { return treeHint_; }
    QGroupBox* FormGroup() const { return formGroup_; }
    QGroupBox* EditedGroup() const { return editedGroup_; }
    QRadioButton* SiteRadio() const { return siteRadio_; }
    QRadioButton* KeywordRadio() const { return keywordRadio_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLineEdit* NameField() const { return nameField_; }
    QPushButton* PickButton() const { return pickButton_; }
    QComboBox* CategoryList() const { return categoryList_; }
    QComboBox* SearchSiteList() const { return searchSiteList_; }
    QLineEdit* AddressField() const { return addressField_; }
    CColourPickerXP* ColourButton() const { return colourButton_; }
    QPushButton* AddButton() const { return addButton_; }
    QPushButton* ChangeButton() const { return changeButton_; }
    QPushButton* ClearButton() const { return clearButton_; }
    QPushButton* SiteListButton() const { return siteListButton_; }
    QPushButton* OpmlButton() const { return opmlButton_; }
    QPushButton* OpmlExportButton() const { return opmlExportButton_; }
    CEllipsisStatic* EditedName() const { return editedName_; }
    CEllipsisStatic* EditedAddress() const { return editedAddress_; }
    CColorStatic* EditedSwatch() const { return editedSwatch_; }
    QLabel* NothingEditedLabel() const { return nothingEdited_; }
    // Exists once the page was initialised.
    CUrlDropTarget* DropTarget() const;

    Mode CurrentMode() const { return mode_; }
    // The form as typed.
    SubscriptionForm::Fields Form() const;
    // The tree item of the entry being edited, or null.
    QTreeWidgetItem* EditedItem() const;

    void SetMode(Mode mode);
    void Add();
    void Change();
    // The form empty, no mode and no entry being edited; the colour back to
    // the default.
    void Clear();
    // Loads the entry of a site or keyword item for editing.
    void EditEntry(QTreeWidgetItem* item);
    void OnEntryDeleted(const QString& text, const RssSite& entry);
    // A feed was dropped on the page: a new site with its address and name.
    void OnSiteDropped(const QString& address, const QString& name);
    void PickSite();
    void EditSiteList();
    void ImportOpml();
    void ExportOpml();

protected:
    void OnInitialise() override;
    void OnActivate() override;
    void OnConfirm() override;
    void OnCancel() override;

private:
    void ClearForm(bool resetColour);
    void LoadForm(const SubscriptionForm::Fields& form);
    void UpdateButtons();
    void SetEdited(QTreeWidgetItem* item, const RssSite* entry);
    void ShowEdited(const RssSite* entry);
    QTreeWidgetItem* SelectedItem() const;
    QTreeWidgetItem* FindItem(const std::string& path) const;
    bool Contains(const QTreeWidgetItem* item) const;
    // Empties the tree and shows the favourites again, keeping the entry
    // being edited when it is still there.
    void Refill();
    void RefreshOutcomes();
    void ShowOutcome(QTreeWidgetItem* item) const;
    void MakeDropTarget();
    QMessageBox::StandardButton Tell(QMessageBox::Icon icon, const char* caption,
                                     const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    SiteList snapshot_;
    SiteList* favourites_;
    SiteList* sites_;
    const std::unordered_map<std::string, SiteOutcome>* outcomes_ = nullptr;
    HttpOptions http_;
    const QList<QPixmap>* itemImages_ = nullptr;
    const QList<QPixmap>* ownImages_ = nullptr;
    QList<QPixmap> defaultItemImages_;
    QList<QPixmap> defaultOwnImages_;

    MessageHook message_;
    FileChooser chooseFile_;
    FileChooser chooseSaveFile_;
    SitePicker pickSite_;
    SiteListEditor editSiteList_;

    SiteTreeCtrl* tree_;
    QLabel* treeHint_;
    QGroupBox* formGroup_;
    QGroupBox* editedGroup_;
    QRadioButton* siteRadio_;
    QRadioButton* keywordRadio_;
    QLabel* nameLabel_;
    QLineEdit* nameField_;
    QPushButton* pickButton_;
    QComboBox* categoryList_;
    QComboBox* searchSiteList_;
    QLineEdit* addressField_;
    CColourPickerXP* colourButton_;
    QPushButton* addButton_;
    QPushButton* changeButton_;
    QPushButton* clearButton_;
    QPushButton* siteListButton_;
    QPushButton* opmlButton_;
    QPushButton* opmlExportButton_;
    QWidget* editedDetails_;
    CEllipsisStatic* editedName_;
    CEllipsisStatic* editedAddress_;
    CColorStatic* editedSwatch_;
    QLabel* nothingEdited_;
    QPointer<CUrlDropTarget> dropTarget_;

    Mode mode_ = Mode::kNone;
    // Not owned by the page; checked against the tree before every use,
    // since the tree deletes items of its own accord.
    QTreeWidgetItem* edited_ = nullptr;
};
