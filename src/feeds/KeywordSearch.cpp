#include "KeywordSearch.h"

#include "FeedParser.h"
#include "HttpClient.h"
#include "KeywordEncoding.h"

bool KeywordSearch(const HttpOptions& http, ItemList* list, const RssSite& subscription,
                   SiteOutcome* outcome) {
    SiteOutcome ignored;
    SiteOutcome& result = outcome ? *outcome : ignored;
    result.kind = SiteOutcome::Kind::NotAFeed;
    if (subscription.name.empty() || !list) return false;
    const int category = (subscription.kind >> 8) & 0xFF;
    const auto url = KeywordQueryUrl(subscription.name, subscription.engine, category);
    if (!url) return false;

    const HttpClient client(http);
    TransferError error;
    const auto response = client.ReadUrlLines(*url, HttpAgents::kKeyword, &error);
    if (!response) {
        result.kind = error.kind == TransferError::Kind::TooLarge ? SiteOutcome::Kind::TooLarge
                      : error.kind == TransferError::Kind::Stopped
                          ? SiteOutcome::Kind::Stopped
                          : SiteOutcome::Kind::NetworkError;
        result.error = error.text;
        return true;  // the service is gone: nothing found
    }
    if (response->status != 200) {
        result.kind = SiteOutcome::Kind::HttpError;
        result.httpStatus = response->status;
        return false;
    }

    std::string document;
    for (const std::string& line : response->lines) document += line;

    FeedParser parser(http);
    ItemList found;
    if (!parser.LoadAndDetectBytes(document)) return true;
    parser.MergeLoadedDocument(subscription, found, false);
    result.kind = SiteOutcome::Kind::Fetched;
    for (RssItem item : found.items()) {
        item.siteName = subscription.address;
        if (list->AddUnlessPresent(std::move(item))) ++result.newItems;
    }
    return true;
}
