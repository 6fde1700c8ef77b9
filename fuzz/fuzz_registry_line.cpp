// Any bytes as the contents of a ".rsssite" registry file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/SiteFields.h"
#include "storage/SiteList.h"
#include "storage/TextFile.h"
#include "storage/WebAddress.h"

namespace {

// The indexes must give what a walk from the start gives.
void CheckLookups(const SiteList& list) {
    // For each entry a linear scan finds the first index with the same path and the first with the
    // same address, and stops once both are found. The lookups must return those first indexes, so
    // a duplicate path or address resolves to its earliest entry.
    for (const RssSite& site : list.entries()) {
        int firstPath = -1, firstAddress = -1;
        for (int i = 0; i < list.GetCount() && (firstPath < 0 || firstAddress < 0); ++i) {
            if (firstPath < 0 && list.GetAt(i).path == site.path) firstPath = i;
            if (firstAddress < 0 && list.GetAt(i).address == site.address) firstAddress = i;
        }
        if (list.FindByPath(site.path) != firstPath) __builtin_trap();
        if (list.FindByAddress(site.address) != firstAddress) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        TextFile::DecodeLines(std::string(reinterpret_cast<const char*>(data), size)).lines;
    SiteList list("");
    list.ReadLines(lines);

    // Each entry is read from at least one line, so the count can never pass the number of lines.
    if (list.GetCount() > static_cast<int>(lines.size())) __builtin_trap();
    std::uint32_t previousOrder = 0;
    for (const RssSite& site : list.entries()) {
        if (site.name.empty() || site.path.empty()) __builtin_trap();
        if (site.IsFeedSite() && !IsWebAddress(site.address)) __builtin_trap();
        // Orders are compared as unsigned, so a negative order counts as larger than every
        // non-negative one and must not be followed by a smaller value.
        if (static_cast<std::uint32_t>(site.order) < previousOrder) __builtin_trap();
        previousOrder = static_cast<std::uint32_t>(site.order);
        const std::string line = FormatRegistryLine(site);
        if (line.empty() || line.back() != '\n') __builtin_trap();
    }
    // The check walks the list once per entry, so it is limited to 200 entries to keep each run
    // short.
    if (list.GetCount() <= 200) CheckLookups(list);

    // What was written reads again without trouble.
    SiteList reread("");
    reread.ReadLines(TextFile::DecodeLines(list.FormatLines()).lines);
    // Formatting and reading again may drop entries but must never add any.
    if (reread.GetCount() > list.GetCount()) __builtin_trap();
    return 0;
}
