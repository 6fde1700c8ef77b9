#include "UpdatePass.h"

#include <map>
#include <utility>

#include "KeywordSearch.h"
#include "storage/WebAddress.h"

UpdatePass::UpdatePass(const UpdateWorker::Pass& pass, const HttpOptions& http,
                       TransferPool::Limits limits)
    : pass_(pass),
      http_(http),
      client_(http),
      parser_(http),
      pool_(limits, http.stop),
      oneAtATime_(limits.maxTransfers <= 1) {}

TransferPool::Rank UpdatePass::Rank(int step, std::size_t site) const {
    // Transfers of the same step of different sites start in list order, and
    // a step waits for the one before it of every site: each site's first
    // request goes out as early as the limits allow, so a silent server is
    // found out (and waited for) while the others are fetched. One transfer
    // at a time gains nothing from that: the sites go one after another.
    const int index = static_cast<int>(site);
    return oneAtATime_ ? TransferPool::Rank{index, step} : TransferPool::Rank{step, index};
}

bool UpdatePass::Stopping() const {
    return http_.stop && http_.stop->load(std::memory_order_relaxed);
}

void UpdatePass::Run() {
    const int count = pass_.siteList->GetCount();
    for (int i = 0; i < count; ++i) {
        Site entry;
        entry.index = i;
        entry.site = pass_.siteList->GetAt(i);
        entry.keyword = (entry.site.kind & 0xFF) == RssSite::kKeyword;
        if (!entry.keyword && entry.site.IsFolder()) continue;
        entry.outcome.address = entry.site.address;
        sites_.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < sites_.size(); ++k) Begin(k);
    pool_.Run();
    MergeReady();
    // The images and the order are brought up to date even after a stop.
    RefreshImages();
    pass_.itemList->SortNewestFirst();
}

std::function<void()> UpdatePass::Started(std::size_t k) {
    return [this, k] {
        Site& s = sites_[k];
        if (s.begun) return;
        s.begun = true;
        s.startedAt = std::chrono::steady_clock::now();
    };
}

void UpdatePass::Begin(std::size_t k) {
    Site& s = sites_[k];
    if (!s.keyword) {
        client_.QueryLastModified(
            pool_, Rank(0, k), s.site.address,
            [this, k](const DateTime& server) { DateKnown(k, server); }, Started(k));
        return;
    }
    const auto url = KeywordSearchUrl(s.site);
    if (!url) {  // nothing to ask
        if (!Stopping()) Started(k)();
        s.outcome.kind = SiteOutcome::Kind::NotAFeed;
        Finish(k);
        return;
    }
    s.asked = true;
    client_.ReadUrlLines(
        pool_, Rank(0, k), *url, HttpAgents::kKeyword,
        [this, k](std::optional<UrlLines> answer, const TransferError& error) {
            sites_[k].answer = std::move(answer);
            sites_[k].error = error;
            Finish(k);
        },
        Started(k));
}

void UpdatePass::DateKnown(std::size_t k, const DateTime& server) {
    Site& s = sites_[k];
    s.server = server;
    s.outcome.storedDate = s.site.lastModified;
    s.outcome.serverDate = server;
    if (pass_.checkModified && !UpdateWorker::NeedsFetch(s.site.lastModified, server)) {
        s.outcome.kind = SiteOutcome::Kind::Unchanged;
        Finish(k);
        return;
    }
    Fetch(k);
}

void UpdatePass::Fetch(std::size_t k) {
    Site& s = sites_[k];
    const int attempts = pass_.withImages ? UpdateWorker::kImageFeedAttempts : 1;
    if (Stopping()) {
        if (s.attempts == 0) s.outcome.kind = SiteOutcome::Kind::Stopped;
        Finish(k);
        return;
    }
    if (s.attempts >= attempts) {
        Finish(k);
        return;
    }
    ++s.attempts;
    if (!IsWebAddress(s.site.address)) {  // a local file: read here and now
        Loaded(k, parser_.LoadAndDetect(s.site.address));
        return;
    }
    client_.FetchUrl(
        pool_, Rank(s.attempts, k), s.site.address, HttpAgents::kApplication,
        [this, k](std::optional<HttpResponse> response, const TransferError& error) {
            Loaded(k, parser_.LoadAndDetectResponse(sites_[k].site.address, response, error));
        });
}

void UpdatePass::Loaded(std::size_t k, bool recognised) {
    Site& s = sites_[k];
    if (recognised) {
        // Read now, while the transfers of other sites go on; merged in turn.
        s.content = parser_.ReadLoadedDocument(pass_.withImages);
        Finish(k);
        return;
    }
    parser_.DescribeLoadFailure(s.outcome);
    Fetch(k);
}

void UpdatePass::Finish(std::size_t k) {
    Site& s = sites_[k];
    s.done = true;
    if (s.begun) {
        s.outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - s.startedAt);
    }
    MergeReady();
}

void UpdatePass::MergeReady() {
    while (merged_ < sites_.size() && sites_[merged_].done) Merge(sites_[merged_++]);
}

void UpdatePass::Merge(Site& s) {
    if (!s.begun) return;  // the pass was stopped before this site
    if (s.keyword && s.asked) {
        TakeKeywordAnswer(s.answer, s.error, pass_.itemList, s.site, &s.outcome);
    } else if (s.content) {
        FeedParser::MergeFetchedFeed(std::move(*s.content), s.site, *pass_.itemList, s.server,
                                     &s.outcome);
        s.content.reset();
        // Only a feed that was fetched and read moves its date forward.
        pass_.siteList->SetAt(s.index, s.site);
    }
    if (Stopping() && s.outcome.Failed()) s.outcome.kind = SiteOutcome::Kind::Stopped;
    if (pass_.outcomes) pass_.outcomes->push_back(std::move(s.outcome));
}

void UpdatePass::RefreshImages() {
    ItemList& items = *pass_.itemList;
    // Records of the same file are downloaded one after another in list
    // order (the second finds the first one's copy); different files at once.
    std::map<std::string, std::vector<int>> byFile;
    for (int i = 0; i < items.GetImageCount(); ++i)
        byFile[items.GetImageAt(i).localFile].push_back(i);
    for (const auto& [file, images] : byFile) Download(images, 0);
    pool_.Run();
}

void UpdatePass::Download(const std::vector<int>& images, std::size_t position) {
    const int i = images[position];
    const FeedImage image = pass_.itemList->GetImageAt(i);
    client_.DownloadFile(pool_, Rank(0, static_cast<std::size_t>(i)), image.localFile, image.url,
                         image.lastModified,
                         [this, &images, position, i](bool ok, const std::string& lastModified) {
                             if (ok) {
                                 FeedImage record = pass_.itemList->GetImageAt(i);
                                 record.lastModified = lastModified;
                                 pass_.itemList->SetImageAt(i, record);
                             }
                             if (position + 1 < images.size()) Download(images, position + 1);
                         });
}
