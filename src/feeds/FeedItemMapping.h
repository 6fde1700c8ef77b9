#pragma once

#include "XmlNode.h"
#include "storage/FeedImage.h"
#include "storage/RssItem.h"

// How the elements of a feed item and of a channel image fill their records.
// Names compare after lower-casing; text is trimmed and an empty text changes
// nothing; a later element of the same field replaces an earlier one.

// One element of an item: title, description, link, pubdate / dc:date (read as
// a feed date), dc:subject / category (genre), publisher / webmaster /
// dc:creator (author). Other names are ignored.
void ApplyItemElement(const XmlNode& element, RssItem& item);

// One element of a channel image: link, and url (which also names the cached
// copy).
void ApplyImageElement(const XmlNode& element, FeedImage& image);

// Applies `apply` to the element and every descendant element, in document order.
template <typename Apply>
void ForEachElement(const XmlNode& root, Apply&& apply);

// The text without leading and trailing blanks, tabs, line and form feeds.
std::string TrimFeedText(std::string text);

// ASCII letters in lower case; other bytes unchanged.
std::string LowerAscii(std::string text);

#include "FeedItemMapping.inl"
