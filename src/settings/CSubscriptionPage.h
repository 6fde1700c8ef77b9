#pragma once

#include "settings/COptionPage.h"

class SiteList;

// The favourites page. It borrows the favourites and the site-list working
// copies (either may be null); it shows nothing yet.
class CSubscriptionPage : public COptionPage {
    Q_OBJECT
public:
    CSubscriptionPage(SiteList* favourites, SiteList* sites, QWidget* parent = nullptr);

    SiteList* Favourites() const { return favourites_; }
    SiteList* Sites() const { return sites_; }

protected:
    void OnInitialise() override {}
    void OnConfirm() override {}
    void OnCancel() override {}

private:
    SiteList* favourites_;
    SiteList* sites_;
};
