#pragma once

// The three documents of the parsing rows, made once per process so that
// every side of a comparison reads the same bytes.

#include <string>

#include "BenchFeeds.h"

namespace ParseDocuments {

struct Document {
    const char* name;
    int items;
    std::string bytes;
};

inline const Document& Rss20Large() {
    static const Document d{"RSS 2.0, 5,000 items", 5000, BenchFeeds::NewsRss20Document(5000)};
    return d;
}

inline const Document& Rss10Large() {
    static const Document d{"RSS 1.0 + dc:date, 5,000 items", 5000,
                            BenchFeeds::NewsRss10Document(5000)};
    return d;
}

inline const Document& Rss20Typical() {
    static const Document d{"RSS 2.0, 200 items", 200, BenchFeeds::NewsRss20Document(200)};
    return d;
}

}  // namespace ParseDocuments
