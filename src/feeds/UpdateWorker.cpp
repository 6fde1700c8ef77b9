#include "UpdateWorker.h"

#include "FeedParser.h"
#include "HttpClient.h"
#include "KeywordSearch.h"

UpdateWorker::UpdateWorker(HttpOptions http) : http_(http) {}

UpdateWorker::~UpdateWorker() {
    Stop();
}

bool UpdateWorker::Start(PostTarget* window, const Pass& pass, bool startSuspended) {
    return StartWith(
        window, [&] { pass_ = pass; }, startSuspended);
}

bool UpdateWorker::NeedsFetch(const DateTime& stored, const DateTime& server) {
    return !(stored.IsValid() && server.IsValid() && stored >= server);
}

void UpdateWorker::Run() {
    Post(MessageIds::kWorkerStart, pass_.withImages ? 1 : 2);
    if (pass_.siteList && pass_.itemList) {
        HttpOptions http = http_;
        http.stop = StopFlag();  // a stop request also ends a hung transfer
        FeedParser parser(http);
        for (int i = 0; i < pass_.siteList->GetCount() && !StopRequested(); ++i)
            CheckSite(i, http, parser);
        // The images and the order are brought up to date even after a stop.
        RefreshImages(http);
        pass_.itemList->SortNewestFirst();
    }
    FinishPass();
}

void UpdateWorker::CheckSite(int index, const HttpOptions& http, FeedParser& parser) {
    RssSite site = pass_.siteList->GetAt(index);
    if ((site.kind & 0xFF) == RssSite::kKeyword) {
        KeywordSearch(http, pass_.itemList, site);
        return;
    }
    if (site.IsFolder()) return;

    // Asked once per pass; the fetch below takes the same answer.
    const DateTime server = HttpClient(http).QueryLastModified(site.address);
    if (pass_.checkModified && !NeedsFetch(site.lastModified, server)) return;

    const int attempts = pass_.withImages ? kImageFeedAttempts : 1;
    for (int attempt = 0; attempt < attempts && !StopRequested(); ++attempt) {
        if (parser.FetchFeed(site.address, site, *pass_.itemList, pass_.withImages, server)) {
            // Only a feed that was fetched and read moves its date forward.
            pass_.siteList->SetAt(index, site);
            return;
        }
    }
}

void UpdateWorker::RefreshImages(const HttpOptions& http) {
    const HttpClient client(http);
    ItemList& items = *pass_.itemList;
    for (int i = 0; i < items.GetImageCount(); ++i) {
        FeedImage image = items.GetImageAt(i);
        if (client.DownloadFile(image.localFile, image.url, image.lastModified))
            items.SetImageAt(i, image);
    }
}
