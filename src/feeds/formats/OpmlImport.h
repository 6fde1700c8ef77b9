#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/HttpOptions.h"
#include "feeds/XmlDocument.h"

class SiteList;

// Appends the feeds an OPML subscription list names to the favourites, each as
// a feed site at the top level ("<name>.rssitem"); the list's folders are not
// reproduced. An OPML file is a subscription list, not a feed, so it is not
// one of the formats FeedParser detects.
//
// The root element must be named exactly "opml". Every element named
// "outline", nested or not, in document order, is one candidate: its first
// non-empty "title" or "text" attribute, in attribute order, is the name and
// its "xmlUrl" attribute the address (attribute names compare exactly). An
// outline without both is skipped (category outlines have no address), and so
// is one whose address the favourites already hold. Names and addresses are
// cleaned as every registry field is (EntryText.h) before they are compared or
// stored. Two feeds of the same name keep it: the address identifies a feed,
// and a changed name would no longer be the one the subscription list shows.
//
// The parse never loads anything from outside the document (XmlDocument).
// One import per object; the object keeps the document between the steps.
class OpmlImport {
public:
    // A file above this size is refused unread, as a feed document would be.
    static constexpr std::uint64_t kMaxFileBytes = HttpLimits::kMaxDocumentBytes;

    OpmlImport();
    OpmlImport(const OpmlImport&) = delete;
    OpmlImport& operator=(const OpmlImport&) = delete;

    // Reads the OPML file at `path` (UTF-8; a regular file only, so a FIFO or
    // device is refused without waiting) into `favourites`. False, with the
    // list unchanged, when the list is null or the file is missing, not a
    // regular file, too large, not well-formed or not OPML. True otherwise,
    // also when no feed was added.
    bool Import(const std::string& path, SiteList* favourites);
    // The same for a document already in memory.
    bool ImportBytes(std::string_view bytes, SiteList* favourites);

private:
    // Adds the feeds of the loaded document; false when it is not OPML.
    bool AddLoadedFeeds(SiteList& favourites) const;

    XmlDocument document_;
};
