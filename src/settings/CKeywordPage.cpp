#include "settings/CKeywordPage.h"

CKeywordPage::CKeywordPage(SiteList* sites, SiteList* favourites, QWidget* parent)
    : COptionPage(QString::fromUtf8("キーワード検索"), parent),
      sites_(sites),
      favourites_(favourites) {}
