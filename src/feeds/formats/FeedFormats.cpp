/*
 * Keeps one constant instance of each format in a fixed table; detection asks each in table order,
 * so an earlier format wins over a later one.
 */
#include "FeedFormats.h"

#include "AtomFormat.h"
#include "Rss10Format.h"
#include "Rss20Format.h"

namespace {

constinit const Rss10Format kRss10;
constinit const Rss20Format kRss20;
constinit const AtomFormat kAtom10;

constexpr const FeedFormat* kFormats[] = {
    &kRss10,
    &kRss20,
    &kAtom10,
};

}  // namespace

std::span<const FeedFormat* const> FeedFormats() {
    return kFormats;
}

const FeedFormat* DetectFeedFormat(const XmlNode& root) {
    // A root that is not an element matches no format.
    if (!root.IsElement()) return nullptr;
    for (const FeedFormat* format : kFormats) {
        if (format->Accepts(root)) return format;
    }
    return nullptr;
}
