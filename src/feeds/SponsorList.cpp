#include "SponsorList.h"

#include <array>

#include "storage/SiteFields.h"

namespace {

constexpr std::size_t kFieldCount = 3;  // name, feed URL, colour; the rest is ignored

// Splits at tabs that are not between double quotes. Unlike the registry
// reader, a short line leaves its missing fields empty: a line without a
// feed URL must not take its name for one.
std::array<std::string_view, kFieldCount> SplitEntryFields(std::string_view line) {
    std::array<std::string_view, kFieldCount> fields{};
    std::size_t field = 0;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '\t' && !quoted) {
            fields[field] = line.substr(start, i - start);
            start = i + 1;
            if (++field == kFieldCount) return fields;
        }
    }
    fields[field] = line.substr(start);
    return fields;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<RssSite> ParseSponsorEntry(std::string_view line) {
    if (line.empty() || line.front() == ';') return std::nullopt;
    const auto [name, address, colour] = SplitEntryFields(line);
    // A nameless entry would be refused by SiteList::Add all the same.
    if (name.empty() || address.empty()) return std::nullopt;
    RssSite site;
    site.name = name;
    site.path = site.name + ".rssitem";
    site.address = address;
    if (!colour.empty()) site.textColor = ParseHexColor(colour);
    return site;
}

std::vector<RssSite> ParseSponsorList(const std::vector<std::string>& lines) {
    std::vector<RssSite> sites;
    bool inside = false;
    for (std::string_view line : lines) {
        // A CR LF document keeps a carriage return at the end of every line.
        // Left there it would become part of the last field (a colour shifted
        // by one hex digit, an address ending in CR) and make a blank line a
        // line with text, so it is removed first.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!inside) {
            inside = StartsWith(line, "<pre>");  // the tag's own line carries no entry
            continue;
        }
        if (StartsWith(line, "</pre>")) break;
        if (auto site = ParseSponsorEntry(line)) sites.push_back(std::move(*site));
    }
    return sites;
}
