#pragma once

#include <vector>

#include "storage/FeedImage.h"
#include "storage/RssItem.h"

// What a feed format reads from one document, each list in document order.
// Items carry only what the document says: no site, no feed address.
struct FeedContent {
    std::vector<RssItem> items;
    std::vector<FeedImage> images;  // channel images, when asked for
};
