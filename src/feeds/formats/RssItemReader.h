#pragma once

#include "FeedContent.h"
#include "feeds/XmlDocument.h"

// How RSS documents (1.0 and 0.9x / 2.0 alike) give their items and channel
// images. Every element named "item" is an item and every element named
// "image" a channel image, wherever it stands; their fields are read from the
// element and all its descendants in document order.
//
// Item fields: title, description, link, pubdate / dc:date (read as a feed
// date), dc:subject / category (genre), publisher / webmaster / dc:creator
// (author). Image fields: link, and url (which also names the cached copy).
// Names compare after lower-casing; other names are ignored. Text is trimmed
// and an empty text changes nothing; a later element of the same field
// replaces an earlier one.
class RssItemReader {
public:
    // The document's items, and its images when asked, each in document order.
    static FeedContent Read(const XmlDocument& document, bool withImages);

    // The text the RSS formats read, for documents whose root is "rss" or
    // "rdf:RDF" in any case (no other format accepts those): the text inside
    // the item and image field elements above. Nothing else of such a
    // document is read but its root's attributes.
    static const XmlTextNeeds& TextNeeds();
};
