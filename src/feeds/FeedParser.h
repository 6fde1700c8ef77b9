#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "HttpClient.h"
#include "SiteOutcome.h"
#include "XmlDocument.h"
#include "formats/AtomFormat.h"
#include "formats/FeedContent.h"
#include "formats/Rss10Format.h"
#include "formats/Rss20Format.h"
#include "storage/ItemList.h"
#include "storage/RssSite.h"

// Loads one feed document after another and merges their items into item
// lists. Knows the formats listed in formats/FeedFormats.h, each recognised
// by its document's root element. One parser per thread.
class FeedParser {
public:
    enum Format {
        kUnknown = 0,
        kRss10 = Rss10Format::kValue,
        kRss20 = Rss20Format::kValue,
        kAtom10 = AtomFormat::kValue,
    };

    explicit FeedParser(HttpOptions http = {});
    virtual ~FeedParser() = default;

    // Loads an http(s) URL (GET, agent "RssScroda", status 2xx) or a local
    // file and recognises its format. True for RSS 1.0, RSS 2.0 and Atom 1.0.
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
    // `outcome`, when given, says what happened: fetched with the number of
    // new items, or why not (its address and dates are not touched).
    bool FetchFeed(const std::string& url, RssSite& site, ItemList& list, bool withImages,
                   const std::optional<DateTime>& serverDate = std::nullopt,
                   SiteOutcome* outcome = nullptr);
    // Merges the document loaded last (LoadAndDetect* returned true); nothing
    // when it was not recognised.
    void MergeLoadedDocument(const RssSite& site, ItemList& list, bool withImages) const;

    // FetchFeed in steps, for an update pass that downloads several feeds at
    // once and merges them in list order. What LoadAndDetect does with a GET
    // of `url` made elsewhere (`response` is nothing when no complete
    // response arrived, `error` then says why).
    bool LoadAndDetectResponse(const std::string& url, const std::optional<HttpResponse>& response,
                               const TransferError& error);
    // The items of the document loaded last, and its channel images when
    // asked; nothing when it was not recognised.
    FeedContent ReadLoadedDocument(bool withImages) const;
    // Why the last load failed, as FetchFeed reports it.
    void DescribeLoadFailure(SiteOutcome& outcome) const;
    // The rest of a FetchFeed whose document was read into `content`: merges
    // it into `list` like MergeLoadedDocument, folds `serverDate` into the
    // site's date and, when given, fills `outcome`.
    static void MergeFetchedFeed(FeedContent content, RssSite& site, ItemList& list,
                                 const DateTime& serverDate, SiteOutcome* outcome = nullptr);

    // What the document loaded last is: its format (kUnknown when it was not
    // recognised or not loaded), the format's short name ("RSS 2.0", empty
    // when unknown), and whether its root declares the Dublin Core ("xmlns:dc"),
    // syndication ("xmlns:sy") and content ("xmlns:content") namespaces.
    int format() const;
    const char* FormatName() const;
    bool hasDublinCore() const { return detected_.dublinCore; }
    bool hasSyndication() const { return detected_.syndication; }
    bool hasContent() const { return detected_.content; }

private:
    // Fills `detected_` from the loaded document; true when its format is known.
    bool Detect();
    // Records why the last load failed, for FetchFeed's outcome.
    bool LoadFailed(SiteOutcome::Kind kind, std::string error = {}, long status = 0);
    static void MergeContent(FeedContent content, const RssSite& site, ItemList& list);

    // Describes the document loaded last; reset before every load.
    struct Detection {
        const FeedFormat* format = nullptr;
        bool dublinCore = false;
        bool syndication = false;
        bool content = false;
    };

    Detection detected_;
    SiteOutcome loadFailure_;
    HttpClient http_;
    XmlDocument document_;
};
