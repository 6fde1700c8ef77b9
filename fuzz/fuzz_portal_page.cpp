// Any bytes as a result page of the feed portal's keyword search.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "feeds/PortalSearch.h"
#include "storage/SiteList.h"
#include "storage/TextCodec.h"
#include "storage/WebAddress.h"

namespace {

// The page as the HTTP client hands it over: split at line feeds, a carriage
// return kept at the end of its line.
std::vector<std::string> Lines(std::string_view text) {
    // A last piece without a line feed is still kept, but an input ending in a line feed gives no
    // empty last line.
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto feed = text.find('\n');
        lines.emplace_back(text.substr(0, feed));
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

bool HasLineBreakOrTab(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line, when short, is the keyword; "a" otherwise.
    const auto firstLine = bytes.find('\n');
    // For example, "ab\n…" gives the keyword "ab", and an input that starts with a line feed gives
    // an empty keyword.
    const std::string keyword = firstLine != std::string_view::npos && firstLine < 16
                                    ? std::string(bytes.substr(0, firstLine))
                                    : "a";
    const std::string encoded = PortalSearch::EncodeKeyword(keyword);
    // The encoded keyword may contain only percent signs, plus signs and upper-case hexadecimal
    // digits.
    if (encoded.find_first_not_of("%0123456789ABCDEF+") != std::string::npos) __builtin_trap();

    const PortalSearch::PageText page = PortalSearch::ScanPage(Lines(bytes), encoded);
    // Tags and links together may number at most twice the input size, so an empty input yields
    // none.
    if (page.siteTags.size() + page.pageLinks.size() > 2 * size) __builtin_trap();

    SiteList sites;
    PortalSearch::AddSites(page.siteTags, sites);
    for (const RssSite& site : sites.entries()) {
        if (site.name.empty() || !TextCodec::IsValidUtf8(site.name)) __builtin_trap();
        if (HasLineBreakOrTab(site.name) || HasLineBreakOrTab(site.address)) __builtin_trap();
        if (site.name.find('"') != std::string::npos) __builtin_trap();
        if (site.address.find('"') != std::string::npos) __builtin_trap();
        // Every site found must have a name that is non-empty, valid UTF-8 and free of quotes and
        // line breaks, and an address that passes IsWebAddress.
        if (!IsWebAddress(site.address)) __builtin_trap();
    }

    const std::string searchPage = PortalSearch::SearchPageUrl();
    std::unordered_set<std::string> seen;
    for (const std::string& link : PortalSearch::PageLinks(page.pageLinks, encoded)) {
        // Each link must extend the search page's address, not merely equal it.
        if (link.size() <= searchPage.size() || link.compare(0, searchPage.size(), searchPage) != 0)
            __builtin_trap();
        // Spaces, control characters and DEL are all refused in a link.
        for (const unsigned char c : link)
            if (c <= ' ' || c == 0x7F) __builtin_trap();
        // No link may appear twice.
        if (!seen.insert(link).second) __builtin_trap();
    }
    return 0;
}
