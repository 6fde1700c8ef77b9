/*
 * Splits the filter at each bar and pairs the pieces into dialog entries. Semicolons between
 * patterns become blanks, and the bracketed patterns are added only when the text does not already
 * end with them.
 */
#include "settings/FileDialogFilter.h"

#include <algorithm>

std::vector<std::string> TranslateFileFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The `<=` lets a trailing bar give a final empty piece. For example, "a|b||" gives the pieces
    // a, b, "" and "", and the empty third piece ends the entry list.
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }

    std::vector<std::string> entries;
    // Pairs of text and patterns; an empty text ends the list.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        std::string patterns = parts[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        const std::string& text = parts[i];
        const std::string suffix = "(" + patterns + ")";
        // For example, the text "Images (*.png *.jpg)" with the patterns "*.png;*.jpg" already
        // ends with the suffix "(*.png *.jpg)", so it is kept unchanged.
        if (text.size() >= suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
            entries.push_back(text);
        else
            entries.push_back(text + " " + suffix);
    }
    return entries;
}
