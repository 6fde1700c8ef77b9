/*
 * Loads one feed document from a web address, a local file, a response fetched elsewhere or bytes
 * in memory, recognises its format from the root element, and merges the items and channel images
 * that format reads into an item list. Every LoadAndDetect* variant first clears detected_ and
 * loadFailure_, so both always describe the most recent load. LoadFailed records why a load failed
 * and returns false, so it can end a return or follow ||. ReadLoadedDocument and
 * MergeLoadedDocument do nothing unless the last load was recognised, and FetchFeed chains load,
 * read and MergeFetchedFeed in that order.
 */
#include "FeedParser.h"

#include "FeedDate.h"
#include "formats/FeedFormats.h"
#include "formats/FeedText.h"
#include "formats/RssItemReader.h"
#include "storage/CappedFile.h"
#include "storage/WebAddress.h"

namespace {

// A size cap and a stop keep their own kinds; every other transfer failure is reported as a
// network error.
SiteOutcome::Kind KindOf(const TransferError& error) {
    switch (error.kind) {
        case TransferError::Kind::TooLarge:
            return SiteOutcome::Kind::TooLarge;
        case TransferError::Kind::Stopped:
            return SiteOutcome::Kind::Stopped;
        default:
            return SiteOutcome::Kind::NetworkError;
    }
}

}  // namespace

// The XML library is initialised in every parser's constructor, before the document is given its
// text needs or loaded.
FeedParser::FeedParser(HttpOptions http) : http_(http) {
    XmlDocument::InitializeLibrary();
    // RSS documents keep only the text their readers read.
    document_.SetTextNeeds(&RssItemReader::TextNeeds());
}

bool FeedParser::LoadAndDetect(const std::string& urlOrPath) {
    detected_ = {};
    loadFailure_ = {};
    if (IsWebAddress(urlOrPath)) {
        TransferError error;
        const auto response = http_.FetchUrl(urlOrPath, HttpAgents::kApplication, &error);
        // The GET goes through LoadAndDetectResponse, so a download made here and one made
        // elsewhere get the same status checks and failure kinds.
        return LoadAndDetectResponse(urlOrPath, response, error);
    } else {
        std::string bytes;
        // A local document, read under the same cap as a downloaded one.
        switch (CappedFile::Read(urlOrPath, http_.options().maxDocumentBytes, bytes)) {
            // An unreadable path and a path that is not a regular file both report NetworkError
            // with a fixed text and no HTTP status.
            case CappedFile::Status::Unreadable:
            case CappedFile::Status::NotARegularFile:
                return LoadFailed(SiteOutcome::Kind::NetworkError, "the file cannot be read");
            case CappedFile::Status::TooLarge:
                return LoadFailed(SiteOutcome::Kind::TooLarge);
            case CappedFile::Status::Ok:
                break;
        }
        if (!document_.Load(bytes, urlOrPath)) return LoadFailed(SiteOutcome::Kind::NotAFeed);
    }
    // Detect fills detected_ even when it returns false; the || then records NotAFeed while the
    // result stays false.
    return Detect() || LoadFailed(SiteOutcome::Kind::NotAFeed);
}

bool FeedParser::LoadAndDetectResponse(const std::string& url,
                                       const std::optional<HttpResponse>& response,
                                       const TransferError& error) {
    detected_ = {};
    loadFailure_ = {};
    // No complete response: the transfer's own failure kind and text, with status 0.
    if (!response) return LoadFailed(KindOf(error), error.text);
    // Any status outside 200 to 299 is HttpError with that status and an empty text, and the body
    // is never parsed; a 404 reports HttpError and 404.
    if (response->status < 200 || response->status > 299)
        return LoadFailed(SiteOutcome::Kind::HttpError, {}, response->status);
    if (!document_.Load(response->body, url)) return LoadFailed(SiteOutcome::Kind::NotAFeed);
    return Detect() || LoadFailed(SiteOutcome::Kind::NotAFeed);
}

bool FeedParser::LoadAndDetectBytes(std::string_view bytes) {
    detected_ = {};
    loadFailure_ = {};
    // Bytes are loaded without an address.
    if (!document_.Load(bytes)) return LoadFailed(SiteOutcome::Kind::NotAFeed);
    return Detect() || LoadFailed(SiteOutcome::Kind::NotAFeed);
}

bool FeedParser::LoadFailed(SiteOutcome::Kind kind, std::string error, long status) {
    loadFailure_.kind = kind;
    loadFailure_.error = std::move(error);
    loadFailure_.httpStatus = status;
    return false;
}

// Namespace declarations are looked for only among the root element's attributes, and one counts
// as present when FindAttribute's result is not empty.
bool FeedParser::Detect() {
    const XmlNode root = document_.DocumentElement();
    const std::vector<XmlAttribute> attributes = root.Attributes();
    detected_.format = DetectFeedFormat(root);
    detected_.dublinCore = !FindAttribute(attributes, "xmlns:dc").empty();
    detected_.syndication = !FindAttribute(attributes, "xmlns:sy").empty();
    detected_.content = !FindAttribute(attributes, "xmlns:content").empty();
    return detected_.format != nullptr;
}

int FeedParser::format() const {
    return detected_.format ? detected_.format->Value() : kUnknown;
}

const char* FeedParser::FormatName() const {
    return detected_.format ? detected_.format->Name() : "";
}

bool FeedParser::FetchFeed(const std::string& url, RssSite& site, ItemList& list, bool withImages,
                           const std::optional<DateTime>& serverDate, SiteOutcome* outcome) {
    // The server date is settled before the load, so without serverDate the HEAD request runs even
    // when the GET then fails.
    const DateTime server = serverDate ? *serverDate : http_.QueryLastModified(url);
    if (!LoadAndDetect(url)) {
        if (outcome) DescribeLoadFailure(*outcome);
        return false;
    }
    MergeFetchedFeed(ReadLoadedDocument(withImages), site, list, server, outcome);
    return true;
}

void FeedParser::DescribeLoadFailure(SiteOutcome& outcome) const {
    outcome.kind = loadFailure_.kind;
    outcome.httpStatus = loadFailure_.httpStatus;
    outcome.error = loadFailure_.error;
}

void FeedParser::MergeFetchedFeed(FeedContent content, RssSite& site, ItemList& list,
                                  const DateTime& serverDate, SiteOutcome* outcome) {
    // The fold keeps a stored date later than the server's; otherwise the server's date replaces
    // it, and NormalizeDateTime is told whether the folded date is invalid.
    DateTime stored = site.lastModified;
    HttpClient::FoldLastModified(stored, serverDate);
    site.lastModified = NormalizeDateTime(stored, !stored.IsValid());
    const int before = list.GetCount();
    MergeContent(std::move(content), site, list);
    if (outcome) {
        outcome->kind = SiteOutcome::Kind::Fetched;
        // The list's growth over the merge: 10 items held before and 13 after gives 3 new items.
        outcome->newItems = list.GetCount() - before;
        // Clears any status and text left in outcome by an earlier failure.
        outcome->httpStatus = 0;
        outcome->error.clear();
    }
}

FeedContent FeedParser::ReadLoadedDocument(bool withImages) const {
    // Not recognised: an empty FeedContent, so a merge adds nothing.
    if (!detected_.format) return {};
    return detected_.format->Read(document_, withImages);
}

void FeedParser::MergeLoadedDocument(const RssSite& site, ItemList& list, bool withImages) const {
    if (!detected_.format) return;
    MergeContent(ReadLoadedDocument(withImages), site, list);
}

void FeedParser::MergeContent(FeedContent content, const RssSite& site, ItemList& list) {
    // Items first: MergeFeedItem numbers sponsor images past those already held.
    list.ReserveWhenEmpty(content.items.size());
    // Items are moved out of content one by one; the images follow only after every item is in the
    // list.
    for (RssItem& item : content.items)
        MergeFeedItem(list, std::move(item), site.name, site.address);
    for (const FeedImage& image : content.images) list.AddImage(image);
}
