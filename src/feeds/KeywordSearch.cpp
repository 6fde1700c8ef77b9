/*
 * Runs the search of a keyword subscription and merges the items from the service's answer into a
 * list. KeywordSearch does the work in one blocking call: it builds the URL, reads it with
 * HttpClient and hands the answer to TakeKeywordAnswer. Callers that fetch the URL themselves can
 * call KeywordSearchUrl and TakeKeywordAnswer separately.
 */
#include "KeywordSearch.h"

#include "FeedParser.h"
#include "KeywordEncoding.h"

bool KeywordSearch(const HttpOptions& http, ItemList* list, const RssSite& subscription,
                   SiteOutcome* outcome) {
    // Set before the early returns, so a missing list or URL still leaves the outcome at NotAFeed.
    if (outcome) outcome->kind = SiteOutcome::Kind::NotAFeed;
    if (!list) return false;
    const auto url = KeywordSearchUrl(subscription);
    if (!url) return false;
    TransferError error;
    const auto answer = HttpClient(http).ReadUrlLines(*url, HttpAgents::kKeyword, &error);
    return TakeKeywordAnswer(answer, error, list, subscription, outcome);
}

std::optional<std::string> KeywordSearchUrl(const RssSite& subscription) {
    if (subscription.name.empty()) return std::nullopt;
    // The category code sits in bits 8 to 15 of the kind; for example, kind 0x0305 gives category
    // 3.
    const int category = (subscription.kind >> 8) & 0xFF;
    return KeywordQueryUrl(subscription.name, subscription.engine, category);
}

bool TakeKeywordAnswer(const std::optional<UrlLines>& answer, const TransferError& error,
                       ItemList* list, const RssSite& subscription, SiteOutcome* outcome) {
    SiteOutcome ignored;
    SiteOutcome& result = outcome ? *outcome : ignored;
    result.kind = SiteOutcome::Kind::NotAFeed;
    if (!list) return false;
    if (!answer) {
        // When the transfer failed, the reason is sorted into TooLarge, Stopped or NetworkError,
        // and any other error kind counts as a network error.
        result.kind = error.kind == TransferError::Kind::TooLarge ? SiteOutcome::Kind::TooLarge
                      : error.kind == TransferError::Kind::Stopped
                          ? SiteOutcome::Kind::Stopped
                          : SiteOutcome::Kind::NetworkError;
        result.error = error.text;
        return true;  // the service is gone: nothing found
    }
    if (answer->status != 200) {
        result.kind = SiteOutcome::Kind::HttpError;
        result.httpStatus = answer->status;
        return false;
    }

    std::string document;
    // Lines are joined with no separator, as they came from ReadUrlLines.
    for (const std::string& line : answer->lines) document += line;

    FeedParser parser;
    ItemList found;
    // A document the parser cannot load still returns true, with the outcome left at NotAFeed.
    if (!parser.LoadAndDetectBytes(document)) return true;
    parser.MergeLoadedDocument(subscription, found, false);
    result.kind = SiteOutcome::Kind::Fetched;
    // Each item is copied so that its site name can be set to the subscription address; only items
    // the list did not already hold are counted as new.
    for (RssItem item : found.items()) {
        item.siteName = subscription.address;
        if (list->AddUnlessPresent(std::move(item))) ++result.newItems;
    }
    return true;
}
