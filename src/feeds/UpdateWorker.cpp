#include "UpdateWorker.h"

#include "FeedDate.h"
#include "FeedParser.h"
#include "HttpClient.h"
#include "KeywordSearch.h"

UpdateWorker::UpdateWorker(HttpOptions http) : http_(http) {}

UpdateWorker::~UpdateWorker() {
    Stop();
}

void UpdateWorker::Run() {
    Post(MessageIds::kWorkerStart, withImages ? 1 : 2);
    if (siteList && itemList) {
        HttpOptions http = http_;
        http.stop = StopFlag();  // a stop request also ends a hung transfer
        FeedParser parser(http);
        for (int i = 0; i < siteList->GetCount() && !StopRequested(); ++i)
            CheckSite(i, http, parser);
        // The images and the order are brought up to date even after a stop.
        RefreshImages(http);
        itemList->SortNewestFirst();
    }
    FinishPass();
}

void UpdateWorker::CheckSite(int index, const HttpOptions& http, FeedParser& parser) {
    RssSite site = siteList->GetAt(index);
    if ((site.kind & 0xFF) == RssSite::kKeyword) {
        KeywordSearch(http, itemList, site);
        return;
    }
    if (site.IsFolder()) return;

    DateTime server;  // 0.0 until the server says otherwise
    HttpClient(http).RefreshLastModified(site.address, server);
    const bool moved =
        site.lastModified.IsValid() && server.IsValid() && site.lastModified < server;
    if (checkModified && !moved) return;
    // The new date is kept even when the fetch below fails.
    site.lastModified = NormalizeDateTime(server, false);
    siteList->SetAt(index, site);

    if (!withImages) {
        parser.FetchFeed(site.address, site, *itemList, false);
        return;
    }
    for (int attempt = 0; attempt < kImageFeedAttempts && !StopRequested(); ++attempt) {
        if (parser.FetchFeed(site.address, site, *itemList, true)) break;
    }
}

void UpdateWorker::RefreshImages(const HttpOptions& http) {
    const HttpClient client(http);
    for (int i = 0; i < itemList->GetImageCount(); ++i) {
        FeedImage image = itemList->GetImageAt(i);
        if (client.DownloadFile(image.localFile, image.url, image.lastModified))
            itemList->SetImageAt(i, image);
    }
}
