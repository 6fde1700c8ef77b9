#include "UpdateWorker.h"

#include <chrono>

#include "FeedParser.h"
#include "HttpClient.h"
#include "KeywordSearch.h"

UpdateWorker::UpdateWorker(HttpOptions http) : http_(http) {}

UpdateWorker::~UpdateWorker() {
    Stop();
}

bool UpdateWorker::Start(PostTarget* window, const Pass& pass,
                         const std::function<void()>& prepare, bool startSuspended) {
    return StartWith(
        window,
        [&] {
            if (prepare) prepare();
            pass_ = pass;
        },
        startSuspended);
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
    const bool keyword = (site.kind & 0xFF) == RssSite::kKeyword;
    if (!keyword && site.IsFolder()) return;
    const auto started = std::chrono::steady_clock::now();
    SiteOutcome outcome;
    outcome.address = site.address;
    if (keyword) {
        KeywordSearch(http, pass_.itemList, site, &outcome);
    } else {
        FetchSite(index, site, http, parser, outcome);
    }
    if (StopRequested() && outcome.Failed()) outcome.kind = SiteOutcome::Kind::Stopped;
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (pass_.outcomes) pass_.outcomes->push_back(std::move(outcome));
}

void UpdateWorker::FetchSite(int index, RssSite& site, const HttpOptions& http, FeedParser& parser,
                             SiteOutcome& outcome) {
    // Asked once per pass; the fetch below takes the same answer.
    const DateTime server = HttpClient(http).QueryLastModified(site.address);
    outcome.storedDate = site.lastModified;
    outcome.serverDate = server;
    if (pass_.checkModified && !NeedsFetch(site.lastModified, server)) {
        outcome.kind = SiteOutcome::Kind::Unchanged;
        return;
    }
    const int attempts = pass_.withImages ? kImageFeedAttempts : 1;
    for (int attempt = 0; attempt < attempts && !StopRequested(); ++attempt) {
        if (parser.FetchFeed(site.address, site, *pass_.itemList, pass_.withImages, server,
                             &outcome)) {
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
