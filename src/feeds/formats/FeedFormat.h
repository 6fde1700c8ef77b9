#pragma once

#include "FeedContent.h"
#include "feeds/XmlDocument.h"
#include "feeds/XmlNode.h"

// One document format a feed can come in. A format recognises its documents
// by their root element and reads them into plain records; it knows nothing
// of transfers, sites or item lists. Formats are stateless and shared by all
// threads.
class FeedFormat {
public:
    virtual ~FeedFormat() = default;

    // The number FeedParser::format() reports for documents of this format.
    virtual int Value() const = 0;
    // A short name for messages ("RSS 2.0").
    virtual const char* Name() const = 0;
    // Whether a document with this root element is of this format.
    virtual bool Accepts(const XmlNode& root) const = 0;
    // The items of a document this format accepted, and its channel images
    // when `withImages` is set.
    virtual FeedContent Read(const XmlDocument& document, bool withImages) const = 0;
};
