/*
 * Builds the tabbed options dialog over borrowed favourites, site list and options, and remembers
 * their state at construction so Cancel can write it back. It drives the pages' life cycle:
 * showing activates the current tab, a tab change deactivates the other pages before activating
 * the new one, and hiding deactivates all of them. OK and Cancel deactivate every page before
 * confirming or cancelling it.
 */
#include "settings/COptionSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/CFeedDispPage.h"
#include "settings/CKeywordPage.h"
#include "settings/CSubscriptionPage.h"
#include "settings/CUpdateChkPage.h"
#include "settings/CWholeOptionPage.h"

COptionSheet::COptionSheet(SiteList* favourites, SiteList* sites, TickerOption* options,
                           QWidget* parent)
    : QDialog(parent), favourites_(favourites), sites_(sites), options_(options) {
    setWindowTitle(QString::fromUtf8("オプション"));
    // A null pointer leaves its saved state unset, and reject then skips that list or option set.
    if (favourites_) favouritesGiven_ = *favourites_;
    if (sites_) sitesGiven_ = *sites_;
    if (options_) optionsGiven_ = *options_;

    tabs_ = new QTabWidget(this);
    // Every caption stays readable: the sheet grows to the tabs' width.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    // Created without a parent; addTab reparents each page to the tab widget.
    subscriptionPage_ = new CSubscriptionPage(favourites, sites);
    updateChkPage_ = new CUpdateChkPage(options);
    feedDispPage_ = new CFeedDispPage(options);
    wholeOptionPage_ = new CWholeOptionPage(options);
    keywordPage_ = new CKeywordPage(sites, favourites);
    // This order sets the tab indices that Page() and kSubscriptionTab count in.
    pages_ = {subscriptionPage_, keywordPage_, updateChkPage_, feedDispPage_, wholeOptionPage_};
    for (COptionPage* page : pages_) tabs_->addTab(page, page->Caption());
    tabs_->setCurrentIndex(kSubscriptionTab);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    cancelButton_ = new QPushButton(QString::fromUtf8("キャンセル"), this);
    applyButton_ = new QPushButton(QString::fromUtf8("適用"), this);
    applyButton_->setEnabled(false);
    // Enter on a page's own controls means OK; a page's push buttons must
    // never become the default in its place. Number fields keep their Enter.
    for (COptionPage* page : pages_)
        for (QPushButton* button : page->findChildren<QPushButton*>())
            button->setAutoDefault(false);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &COptionSheet::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &COptionSheet::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(applyButton_);
    auto* sheet = new QVBoxLayout(this);
    sheet->addWidget(tabs_);
    sheet->addLayout(buttons);

    connect(tabs_, &QTabWidget::currentChanged, this, &COptionSheet::OnTabChanged);
}

COptionSheet::~COptionSheet() = default;

COptionPage* COptionSheet::Page(int tab) const {
    // An index out of range, for example -1 when no tab is current, gives null.
    return tab >= 0 && tab < kTabCount ? pages_[tab] : nullptr;
}

void COptionSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The sheet is now visible, so the current tab is initialised and activated on the first show,
    // and activated again on each later show.
    OnTabChanged(tabs_->currentIndex());
}

void COptionSheet::hideEvent(QHideEvent* event) {
    // After accept or reject, every page is already inactive, so this does nothing.
    DeactivatePages();
    QDialog::hideEvent(event);
}

void COptionSheet::OnTabChanged(int tab) {
    // Before the sheet is shown nothing is initialised: the tab that is
    // current then is initialised by the first show.
    if (!isVisible()) return;
    for (COptionPage* page : pages_)
        if (page != Page(tab)) page->Deactivate();
    if (COptionPage* page = Page(tab)) page->Activate();
}

void COptionSheet::DeactivatePages() {
    for (COptionPage* page : pages_) page->Deactivate();
}

void COptionSheet::accept() {
    DeactivatePages();
    for (COptionPage* page : pages_) page->Confirm();
    QDialog::accept();
}

void COptionSheet::reject() {
    DeactivatePages();
    for (COptionPage* page : pages_) page->Cancel();
    // The remembered state is written back after the pages' own Cancel hooks have run.
    if (favourites_ && favouritesGiven_) *favourites_ = *favouritesGiven_;
    if (sites_ && sitesGiven_) *sites_ = *sitesGiven_;
    if (options_ && optionsGiven_) *options_ = *optionsGiven_;
    QDialog::reject();
}
