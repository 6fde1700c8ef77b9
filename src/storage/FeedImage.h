#pragma once

#include <string>

// One channel image of a feed and its copy on disk.
struct FeedImage {
    std::string url;           // image address from the feed document
    std::string localFile;     // path of the cached copy
    std::string link;          // where a click on the picture leads
    std::string lastModified;  // the server's Last-Modified text of the last download, unchanged
};
