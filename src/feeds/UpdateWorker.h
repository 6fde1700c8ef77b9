#pragma once

#include "HttpOptions.h"
#include "WorkerThread.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"

// One update pass over a site list: keyword subscriptions run their search,
// folders are skipped, and every feed site whose Last-Modified date moved
// forward (or every one, without CheckModified) is fetched and merged into the
// item list. Then the channel images are refreshed and the list is sorted
// newest first. The lists belong to the pass from Start to its done message.
class UpdateWorker : public WorkerThread {
public:
    explicit UpdateWorker(HttpOptions http = {});
    ~UpdateWorker() override;

    // Set before Start; the pass reads them.
    bool withImages = false;    // up to four attempts per feed, images parsed and downloaded
    bool checkModified = true;  // fetch only feeds whose Last-Modified moved forward
    SiteList* siteList = nullptr;
    ItemList* itemList = nullptr;

    // Fetch attempts per feed with images.
    static constexpr int kImageFeedAttempts = 4;

protected:
    void Run() override;

private:
    void CheckSite(int index, const HttpOptions& http, class FeedParser& parser);
    void RefreshImages(const HttpOptions& http);

    HttpOptions http_;
};
