#include "settings/FontFamilyFilter.h"

#include <algorithm>

namespace {

std::string FoldCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// std::string compares bytes as unsigned, so UTF-8 names sort by code point.
bool NameLess(const std::string& a, const std::string& b) {
    const std::string foldedA = FoldCase(a);
    const std::string foldedB = FoldCase(b);
    // Names that differ only in case keep a fixed order.
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

}  // namespace

std::vector<std::string> FilterFontFamilies(const std::vector<FontFamilyInfo>& families) {
    std::vector<std::string> names;
    for (const FontFamilyInfo& family : families)
        if (family.scalable && family.japanese && !family.name.empty() &&
            family.name.front() != '@')
            names.push_back(family.name);
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}
