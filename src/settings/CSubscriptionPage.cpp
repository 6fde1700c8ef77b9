#include "settings/CSubscriptionPage.h"

CSubscriptionPage::CSubscriptionPage(SiteList* favourites, SiteList* sites, QWidget* parent)
    : COptionPage(QString::fromUtf8("お気に入り"), parent),
      favourites_(favourites),
      sites_(sites) {}
