#pragma once

#include <span>

#include "FeedFormat.h"
#include "feeds/XmlNode.h"

// Every feed format the program reads, in the order they are tried. A new
// format is one unit in this folder and one row in FeedFormats.cpp.
std::span<const FeedFormat* const> FeedFormats();

// The first format that accepts the document's root element, or null.
const FeedFormat* DetectFeedFormat(const XmlNode& root);
