#pragma once

#include "settings/COptionPage.h"

class SiteList;

// The keyword search page. It borrows the site-list and the favourites
// working copies (either may be null); it shows nothing yet.
class CKeywordPage : public COptionPage {
    Q_OBJECT
public:
    CKeywordPage(SiteList* sites, SiteList* favourites, QWidget* parent = nullptr);

    SiteList* Sites() const { return sites_; }
    SiteList* Favourites() const { return favourites_; }

protected:
    void OnInitialise() override {}
    void OnConfirm() override {}
    void OnCancel() override {}

private:
    SiteList* sites_;
    SiteList* favourites_;
};
