// Any bytes as a feed document, merged into a list with its images.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "feeds/FeedParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FeedParser parser;
    RssSite site;
    site.name = "fuzz";
    site.address = "http://127.0.0.1/feed";
    ItemList list;
    const bool recognised =
        parser.LoadAndDetectBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // A recognised document always has a format and its name, an unknown one neither.
    if (recognised != (parser.format() != FeedParser::kUnknown)) __builtin_trap();
    if (recognised != (*parser.FormatName() != '\0')) __builtin_trap();
    if (recognised) parser.MergeLoadedDocument(site, list, true);
    if (list.GetCount() > 0 && list.GetAt(0).siteName != "fuzz") __builtin_trap();
    return 0;
}
