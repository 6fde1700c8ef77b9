#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "HttpClient.h"
#include "XmlDocument.h"
#include "storage/ItemList.h"
#include "storage/RssSite.h"

// Loads one feed document after another and merges their items into item
// lists. Knows RSS 1.0 (an RDF root with the RSS 1.0 namespace) and RSS
// 0.9x / 2.0 (an "rss" root). One parser per thread.
class FeedParser {
public:
    enum Format { kUnknown = 0, kRss10 = 256, kRss20 = 512 };

    explicit FeedParser(HttpOptions http = {});
    virtual ~FeedParser() = default;

    // Loads an http(s) URL (GET, agent "RssScroda", status 2xx) or a local
    // file and recognises its format. True for RSS 1.0 and RSS 2.0.
    bool LoadAndDetect(const std::string& urlOrPath);
    // The same for a document already in memory.
    bool LoadAndDetectBytes(std::string_view bytes);

    // Loads the document and merges its items into `list` (an item already
    // present by title and minute is skipped), then its channel images when
    // asked. True when the document was loaded and recognised, whatever it
    // held; only then does the site take the server's Last-Modified date
    // (`serverDate` when the caller has just asked for it, else a HEAD
    // request asks), unless its own date is later. A failed fetch changes
    // nothing, so the next pass tries again.
    bool FetchFeed(const std::string& url, RssSite& site, ItemList& list, bool withImages,
                   const std::optional<DateTime>& serverDate = std::nullopt);
    // Merges the document loaded last (LoadAndDetect* returned true).
    void MergeLoadedDocument(const RssSite& site, ItemList& list, bool withImages) const;

    int format() const { return format_; }
    bool hasDublinCore() const { return hasDublinCore_; }
    bool hasSyndication() const { return hasSyndication_; }
    bool hasContent() const { return hasContent_; }

private:
    void Detect();

    int format_ = kUnknown;
    bool hasDublinCore_ = false;
    bool hasSyndication_ = false;
    bool hasContent_ = false;
    HttpClient http_;
    XmlDocument document_;
};
