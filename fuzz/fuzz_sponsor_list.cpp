// Any bytes as the maker's sponsor list document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/SponsorList.h"
#include "storage/SiteList.h"
#include "storage/WebAddress.h"

namespace {

// The document as the HTTP client hands it over: split at line feeds, a
// carriage return kept at the end of its line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto feed = text.find('\n');
        lines.emplace_back(text.substr(0, feed));
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<RssSite> sites = ParseSponsorList(lines);

    // At most one entry per line, the tag line not counted.
    if (!sites.empty() && sites.size() >= lines.size()) __builtin_trap();
    const RssSite fresh;
    for (const RssSite& site : sites) {
        if (site.name.empty() || site.address.empty()) __builtin_trap();
        if (site.path != site.name + ".rssitem") __builtin_trap();
        if (site.kind != fresh.kind || site.order != fresh.order) __builtin_trap();
    }

    // The same document with CR LF line ends reads the same.
    std::vector<std::string> crlf = lines;
    for (std::string& line : crlf) {
        if (line.empty() || line.back() != '\r') line += '\r';
    }
    if (ParseSponsorList(crlf) != sites) __builtin_trap();

    // Taken into a list, every feed address is a web address and unique.
    SiteList list("");
    for (const RssSite& site : sites) list.Add(site);
    if (list.GetCount() > static_cast<int>(sites.size())) __builtin_trap();
    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string& address = list.entries()[i].address;
        if (!IsWebAddress(address)) __builtin_trap();
        if (list.FindByAddress(address) != i) __builtin_trap();
    }
    return 0;
}
