#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <functional>

#include "storage/SiteList.h"

class CColorStatic;
class CColourPickerXP;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class QWidget;
class SiteTreeCtrl;

// The site-list editor: adds and changes the site list's entries, while the
// tree's own menu deletes and arranges them. The list is edited in place;
// OK stores the tree's order in the entries, Cancel puts the list back as it
// was when the dialog was made.
class CRegistDlg : public QDialog {
    Q_OBJECT
public:
    // A new entry's text colour, and the colour Clear sets.
    static constexpr quint32 kInitialColour = 0x808080;
    static constexpr quint32 kClearedColour = 0;

    // `list` is not owned and may be null (then nothing is added or changed).
    explicit CRegistDlg(SiteList* list, QWidget* parent = nullptr);
    ~CRegistDlg() override;

    SiteTreeCtrl* Tree() const { return tree_; }
    QLineEdit* NameField() const { return nameField_; }
    QLineEdit* AddressField() const { return addressField_; }
    CColourPickerXP* ColourButton() const { return colourButton_; }
    QPushButton* AddButton() const { return addButton_; }
    QPushButton* ChangeButton() const { return changeButton_; }
    QPushButton* ClearButton() const { return clearButton_; }

    // The editing panel: the entry's values, or the "none" text.
    QLabel* EditedNameLabel() const { return editedName_; }
    QLabel* EditedAddressLabel() const { return editedAddress_; }
    CColorStatic* EditedColourSwatch() const { return editedSwatch_; }
    QLabel* NothingEditedLabel() const { return nothingEdited_; }
    // The tree item whose entry the form is changing, or null.
    QTreeWidgetItem* EditedItem() const;

    // Shows a message box; replaceable so that tests never block.
    using MessageHook = std::function<void(QWidget* owner, const QString& caption,
                                           const QString& text, QMessageBox::Icon icon)>;
    void SetMessageHook(MessageHook hook);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAdd();
    void OnChange();
    void OnClear();
    void OnEditItem(QTreeWidgetItem* item);
    void OnEntryDeleted();
    void UpdateButtons();
    void ShowEdited(const RssSite* entry);
    void ElideAddress();
    bool HasDuplicateName(QTreeWidgetItem* selected, QTreeWidgetItem* receiving,
                          const QString& name) const;
    bool Contains(const QTreeWidgetItem* item) const;
    quint32 ChosenColour() const;

    SiteList* list_;
    SiteList snapshot_;
    // The images of the tree's items and of its menu; they outlive the tree.
    QList<QPixmap> itemImages_;
    QList<QPixmap> ownImages_;
    MessageHook message_;
    QTreeWidgetItem* edited_ = nullptr;  // checked against the tree before use
    bool firstShow_ = true;
    QString editedAddressText_;

    SiteTreeCtrl* tree_;
    QLineEdit* nameField_;
    QLineEdit* addressField_;
    CColourPickerXP* colourButton_;
    QPushButton* addButton_;
    QPushButton* changeButton_;
    QPushButton* clearButton_;
    QWidget* editedPanel_;
    QLabel* editedName_;
    QLabel* editedAddress_;
    CColorStatic* editedSwatch_;
    QLabel* nothingEdited_;
};
