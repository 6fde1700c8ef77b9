#include "KeywordSearch.h"

#include "FeedParser.h"
#include "HttpClient.h"
#include "KeywordEncoding.h"

bool KeywordSearch(const HttpOptions& http, ItemList* list, const RssSite& subscription) {
    if (subscription.name.empty() || !list) return false;
    const int category = (subscription.kind >> 8) & 0xFF;
    const auto url = KeywordQueryUrl(subscription.name, subscription.engine, category);
    if (!url) return false;

    const HttpClient client(http);
    const auto response = client.ReadUrlLines(*url, HttpAgents::kKeyword);
    if (!response) return true;  // the service is gone: nothing found
    if (response->status != 200) return false;

    std::string document;
    for (const std::string& line : response->lines) document += line;

    FeedParser parser(http);
    ItemList found;
    if (parser.LoadAndDetectBytes(document)) parser.MergeLoadedDocument(subscription, found, false);
    for (RssItem item : found.items()) {
        item.siteName = subscription.address;
        list->AddUnlessPresent(std::move(item));
    }
    return true;
}
