#pragma once

#include <cstdint>
#include <string>

#include "DateTime.h"

// One entry of the favourites or of the site list: a feed site, a folder of
// the favourites tree or a keyword subscription.
struct RssSite {
    // Kinds. A keyword subscription keeps its category in bits 8 and up
    // (99 for "その他"), so only its low byte is kKeyword.
    static constexpr std::int32_t kFeedSite = 0;
    static constexpr std::int32_t kFolder = 1;
    static constexpr std::int32_t kKeyword = 2;

    std::int32_t kind = kFeedSite;
    std::string name;     // display name; the keyword itself for a keyword subscription
    std::string address;  // feed URL; "<keyword> <category>" for a keyword subscription
    std::string path;     // place in the favourites tree: "News\Foo.rssitem", "News\"
    DateTime lastModified = DateTime::FromFields(1970, 1, 1);  // as the server reported it
    DateTime spareDate = DateTime::FromFields(1970, 1, 1);     // carried unchanged
    std::int32_t folderColor = -1;       // folders: icon colour index, -1 the default
    std::uint32_t textColor = 0x808080;  // headline colour, COLORREF 0x00BBGGRR
    std::int32_t order = 0;              // sort key, compared as unsigned
    std::int32_t engine = 0;             // keyword subscriptions: search engine index

    bool IsFeedSite() const { return kind == kFeedSite; }
    bool IsFolder() const { return (kind & 1) != 0; }

    // Every field but `order`; dates compare as DateTime does (an invalid date
    // equals nothing).
    friend bool operator==(const RssSite& a, const RssSite& b) {
        return a.kind == b.kind && a.name == b.name && a.address == b.address && a.path == b.path &&
               a.lastModified == b.lastModified && a.spareDate == b.spareDate &&
               a.folderColor == b.folderColor && a.textColor == b.textColor && a.engine == b.engine;
    }
    friend bool operator!=(const RssSite& a, const RssSite& b) { return !(a == b); }
};

// The default news feed: deleting it from the favourites moves it into the
// site list. The program never creates it; only a registry file can hold it.
inline constexpr const char* kDefaultNewsFeedName = "news.example.jp【全ジャンル】";
