#pragma once

#include <QString>
#include <functional>

#include "feeds/HttpOptions.h"
#include "settings/COptionPage.h"

class CFeedListBox;
class CSearchListCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SiteList;
struct RssItem;

// The keyword search page: searches the maker's feed portal for feeds by
// keyword and category, previews a found site's headlines, and adds the
// checked sites to the favourites or the site list through the site
// selection dialog. It borrows the site-list and the favourites working
// copies (either may be null); the sheet saves or restores them.
//
// The search and the preview run on the user-interface thread and block the
// page while they run, so the page is painted before the network starts and
// the HTTP time-outs bound how long it stays blocked.
class CKeywordPage : public COptionPage {
    Q_OBJECT
public:
    // What the folder chooser answered: the list shown when it was closed
    // (0 the first list given, favourites before the site list) and the
    // chosen folder path ("News\", empty for the top level).
    struct ChosenFolder {
        bool accepted = false;
        int listIndex = -1;
        QString path;
    };
    using FolderChooser =
        std::function<ChosenFolder(QWidget* parent, SiteList* favourites, SiteList* sites)>;

    CKeywordPage(SiteList* sites, SiteList* favourites, QWidget* parent = nullptr);
    ~CKeywordPage() override;

    SiteList* Sites() const { return sites_; }
    SiteList* Favourites() const { return favourites_; }

    // Limits of the portal search and of the preview (HttpLimits by default).
    void SetHttpOptions(const HttpOptions& options) { http_ = options; }
    const HttpOptions& GetHttpOptions() const { return http_; }
    // Replaces the site selection dialog that "追加" opens.
    void SetFolderChooser(FolderChooser chooser);

    // The category list's entries, in order: those of the favourites form.
    static QStringList Categories();
    // The portal's code of the category list's entry `index`: the code a
    // keyword subscription stores (その他 is 99).
    static int CategoryCode(int index);

    // Searches for the keyword field's text in the chosen category.
    void Search();
    // Shows the headlines of the result list's `row`.
    void Preview(int row);
    // Adds the checked rows where the chooser says.
    void AddChecked();

    QComboBox* CategoryList() const { return categoryList_; }
    QLineEdit* KeywordField() const { return keywordField_; }
    QPushButton* SearchButton() const { return searchButton_; }
    CSearchListCtrl* ResultList() const { return resultList_; }
    QPushButton* CheckAllButton() const { return checkAllButton_; }
    QPushButton* UncheckAllButton() const { return uncheckAllButton_; }
    CFeedListBox* HeadlineList() const { return headlineList_; }
    QPushButton* AddButton() const { return addButton_; }
    QLabel* Instructions() const { return instructions_; }
    QLabel* Picture() const { return picture_; }

protected:
    void OnInitialise() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();
    void OpenHeadline(const RssItem& item);
    // The list that the chooser's list index names, or null.
    SiteList* ChosenList(int listIndex) const;

    SiteList* sites_;
    SiteList* favourites_;
    HttpOptions http_;
    FolderChooser chooser_;
    bool busy_ = false;

    QComboBox* categoryList_;
    QLineEdit* keywordField_;
    QPushButton* searchButton_;
    CSearchListCtrl* resultList_;
    QPushButton* checkAllButton_;
    QPushButton* uncheckAllButton_;
    CFeedListBox* headlineList_;
    QPushButton* addButton_;
    QLabel* instructions_;
    QLabel* picture_;
};
