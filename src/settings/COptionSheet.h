#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "storage/SiteList.h"
#include "storage/TickerOption.h"

class CFeedDispPage;
class CKeywordPage;
class COptionPage;
class CSubscriptionPage;
class CUpdateChkPage;
class CWholeOptionPage;
class QPushButton;
class QTabWidget;

// The modal option sheet. It edits three working copies owned by the caller
// (any may be null) and never the live data: after OK the caller takes the
// copies over; after Cancel they are as they were given. The sheet drives
// its pages' life cycle (see COptionPage): the current tab is initialised
// when the sheet is first shown, the others on their first selection.
class COptionSheet : public QDialog {
    Q_OBJECT
public:
    enum Tab { kSubscriptionTab, kKeywordTab, kUpdateChkTab, kFeedDispTab, kWholeOptionTab };
    static constexpr int kTabCount = 5;

    COptionSheet(SiteList* favourites, SiteList* sites, TickerOption* options,
                 QWidget* parent = nullptr);
    ~COptionSheet() override;

    QTabWidget* Tabs() const { return tabs_; }
    COptionPage* Page(int tab) const;
    CSubscriptionPage* SubscriptionPage() const { return subscriptionPage_; }
    CKeywordPage* KeywordPage() const { return keywordPage_; }
    CUpdateChkPage* UpdateChkPage() const { return updateChkPage_; }
    CFeedDispPage* FeedDispPage() const { return feedDispPage_; }
    CWholeOptionPage* WholeOptionPage() const { return wholeOptionPage_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    // Never enabled: no page reports a change before OK.
    QPushButton* ApplyButton() const { return applyButton_; }

    // OK: every initialised page confirms, then the sheet is accepted.
    void accept() override;
    // Cancel, Escape and closing the window: every initialised page cancels,
    // the copies are put back as they were given, then the sheet is rejected.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A minimised sheet keeps no sample running.
    void hideEvent(QHideEvent* event) override;

private:
    void OnTabChanged(int tab);
    void DeactivatePages();

    SiteList* favourites_;
    SiteList* sites_;
    TickerOption* options_;
    // The copies as given, for Cancel: the general page writes its check
    // boxes at once and has nothing of its own to take back.
    std::optional<SiteList> favouritesGiven_;
    std::optional<SiteList> sitesGiven_;
    std::optional<TickerOption> optionsGiven_;

    CSubscriptionPage* subscriptionPage_;
    CUpdateChkPage* updateChkPage_;
    CFeedDispPage* feedDispPage_;
    CWholeOptionPage* wholeOptionPage_;
    CKeywordPage* keywordPage_;
    std::array<COptionPage*, kTabCount> pages_{};  // in tab order

    QTabWidget* tabs_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* applyButton_;
};
