#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

#include "storage/RssSite.h"
#include "storage/SiteList.h"

class CReadonlyEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class SiteTreeCtrl;

// Chooses an entry, or a folder, from the favourites and/or the site list
// shown as a folder tree. The caller sets the mode, texts and lists, runs the
// dialog and after OK reads the results. The lists are not owned; Cancel
// puts back what the tree's own commands changed in them.
class CSiteArrayDlg : public QDialog {
    Q_OBJECT
public:
    // Bits of the mode; the tree takes the same value as its style flags.
    enum Mode : int {
        kFolderChooser = 1,   // folders only; any folder or none is a choice
        kNoLabelEditing = 2,  // no renaming of folders in place
        kEditingAllowed = 4,  // the tree's menu and dragging
        kDefaultMode = 5
    };

    explicit CSiteArrayDlg(QWidget* parent = nullptr);
    ~CSiteArrayDlg() override;

    void SetMode(int mode);
    int GetMode() const { return mode_; }
    // Window title, OK and Cancel captions; an empty text keeps the default.
    void SetTexts(const QString& title, const QString& ok, const QString& cancel);
    // Either may be null. Each given list is copied here, for Cancel.
    void SetLists(SiteList* favourites, SiteList* sites);

    // Results after OK.
    RssSite ChosenEntry() const { return chosenEntry_; }
    // The index in the "表示種別：" list, -1 when it is empty.
    int ChosenListIndex() const { return chosenList_; }
    // A folder path ending in "\" in the folder chooser (empty: the top
    // level); otherwise the entry's path without its extension.
    QString ChosenPath() const { return chosenPath_; }

    SiteTreeCtrl* Tree() const { return tree_; }
    QComboBox* KindList() const { return kindList_; }
    QLineEdit* PathField() const;
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

    void accept() override;
    void reject() override;

private:
    bool IsFolderChooser() const { return (mode_ & kFolderChooser) != 0; }
    // The list that the "表示種別：" entry `index` names.
    SiteList* ListAt(int index) const;
    void Refill();
    void OnKindChosen(int index);
    // Takes the selection as the choice; true when it may close the dialog.
    bool OnSelectionChanged();
    void OnEditItem(QTreeWidgetItem* item);

    int mode_ = kDefaultMode;
    SiteList* favourites_ = nullptr;
    SiteList* sites_ = nullptr;
    SiteList favouritesSnapshot_;
    SiteList sitesSnapshot_;
    // The images of the tree's items and of its menu; they outlive the tree.
    QList<QPixmap> itemImages_;
    QList<QPixmap> ownImages_;

    RssSite chosenEntry_;
    int chosenList_ = -1;
    QString chosenPath_;

    QComboBox* kindList_;
    SiteTreeCtrl* tree_;
    CReadonlyEdit* pathField_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
