#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FeedParser.h"
#include "HttpClient.h"
#include "TransferPool.h"
#include "UpdateWorker.h"
#include "formats/FeedContent.h"

// The work of one UpdateWorker pass, with the transfers of different sites
// overlapping. Each site takes the same steps as in a pass that visits the
// sites one after another: a feed its Last-Modified request, the decision
// whether to fetch, then the fetch (up to four attempts with images); a
// keyword subscription its search. What a site brings is held until every
// site before it is done and then merged, so the item list (items, keys,
// image numbers, image records), the site dates and the outcomes come out
// as the one-after-another pass leaves them. The channel images are then
// refreshed the same way, and the items sorted.
//
// Everything runs on the calling thread: the transfers through one
// TransferPool, the parsing and merging in its handlers.
class UpdatePass {
public:
    // `http.stop` is the worker's stop flag.
    UpdatePass(const UpdateWorker::Pass& pass, const HttpOptions& http,
               TransferPool::Limits limits);

    void Run();

private:
    // One feed or keyword entry of the site list, from its first request to
    // its merge.
    struct Site {
        int index = 0;  // in the site list
        RssSite site;
        bool keyword = false;
        bool begun = false;  // a request of it started (or it needed none)
        bool done = false;   // nothing more to ask; ready to merge
        SiteOutcome outcome;
        std::chrono::steady_clock::time_point startedAt;
        // A feed: the server's date, the fetches made, and the content of
        // the document once one was recognised.
        DateTime server = DateTime::Invalid();
        int attempts = 0;
        std::optional<FeedContent> content;
        // A keyword subscription: the service's answer, when it was asked.
        bool asked = false;
        std::optional<UrlLines> answer;
        TransferError error;
    };

    bool Stopping() const;
    TransferPool::Rank Rank(int step, std::size_t site) const;
    void Begin(std::size_t k);
    std::function<void()> Started(std::size_t k);
    void DateKnown(std::size_t k, const DateTime& server);
    void Fetch(std::size_t k);
    void Loaded(std::size_t k, bool recognised);
    void Finish(std::size_t k);
    // Merges the sites that are done and have no unfinished site before them.
    void MergeReady();
    void Merge(Site& site);
    void RefreshImages();
    void Download(const std::vector<int>& images, std::size_t position);

    const UpdateWorker::Pass& pass_;
    const HttpOptions http_;
    const HttpClient client_;
    FeedParser parser_;
    TransferPool pool_;
    const bool oneAtATime_;
    std::vector<Site> sites_;
    std::size_t merged_ = 0;
};
