#pragma once

#include <string>

#include "DateTime.h"

// One headline of a feed. Its identity is the title plus the date to the
// minute (see MakeItemKey); items are never written to disk.
struct RssItem {
    std::string siteName;  // the subscribed site's name; in the info list the author
    std::string title;
    std::string description;  // sponsor feeds: a positive number selects a channel image
    std::string link;
    std::string genre;     // subject or category
    std::string reserved;  // carried with the record, never filled
    std::string author;    // publisher, webmaster or creator
    DateTime date;         // 0.0, valid, until a date is read
    std::string feedUrl;   // address of the feed the item came from
};
