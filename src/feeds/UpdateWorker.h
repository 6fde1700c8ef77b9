#pragma once

#include <vector>

#include "HttpOptions.h"
#include "SiteOutcome.h"
#include "TransferPool.h"
#include "WorkerThread.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"

// One update pass over a site list: keyword subscriptions run their search,
// folders are skipped, and every feed site is fetched and merged into the
// item list, unless the pass checks Last-Modified dates and the server's
// date is not later than the stored one. Then the channel images are
// refreshed and the list is sorted newest first. The lists belong to the
// pass from Start to its done message.
//
// The transfers of different sites overlap (UpdatePass, within the limits of
// TransferPool), so a silent server delays the pass by its own time-outs
// only; the results are merged in list order, as if the sites had been
// visited one after another.
class UpdateWorker : public WorkerThread {
public:
    // What one pass works on; handed to Start as one value, so a pass never
    // sees the parameters of the next one.
    struct Pass {
        SiteList* siteList = nullptr;
        ItemList* itemList = nullptr;
        bool withImages = false;    // up to four attempts per feed, images parsed and downloaded
        bool checkModified = true;  // skip feeds whose server date has not moved forward
        // When set, one entry per site the pass looked at, in list order
        // (folders have none). Belongs to the pass like the lists.
        std::vector<SiteOutcome>* outcomes = nullptr;
    };

    // `limits` bound the transfers in flight; {1, 1} visits the sites one
    // after another.
    explicit UpdateWorker(HttpOptions http = {}, TransferPool::Limits limits = {});
    ~UpdateWorker() override;

    // Starts a pass over `pass` (see WorkerThread::Start). `prepare`, when
    // given, runs once an earlier pass has ended and before the new one
    // begins: the place to fill the lists the pass will read.
    bool Start(PostTarget* window, const Pass& pass, const std::function<void()>& prepare = {},
               bool startSuspended = false);
    // The pass started last.
    const Pass& CurrentPass() const { return pass_; }

    // Whether a pass that checks dates fetches a feed: unless both dates are
    // valid and the stored one is not earlier. A server that sends no date,
    // or a stored date that is invalid (the server could not be reached at
    // the last fetch), always means a fetch, so a feed never stays stale.
    static bool NeedsFetch(const DateTime& stored, const DateTime& server);

    // Fetch attempts per feed with images.
    static constexpr int kImageFeedAttempts = 4;

protected:
    void Run() override;

private:
    HttpOptions http_;
    TransferPool::Limits limits_;
    Pass pass_;
};
