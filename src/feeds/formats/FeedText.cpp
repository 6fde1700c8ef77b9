/*
 * Trims ASCII white space from feed text and finds attributes by case-insensitive name; the string
 * trim reuses the view trim and cuts in place.
 */
#include "FeedText.h"

#include "storage/AsciiText.h"

namespace {

bool IsFeedBlank(char c) {
    // Space, or codes 9 to 13: tab, line feed, vertical tab, form feed, carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string_view TrimmedFeedText(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsFeedBlank(text[end - 1])) --end;
    std::size_t start = 0;
    while (start < end && IsFeedBlank(text[start])) ++start;
    return text.substr(start, end - start);
}

std::string TrimFeedText(std::string text) {
    const std::string_view trimmed = TrimmedFeedText(text);
    // Cut in place: the text is usually kept.
    const std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    // Cutting the tail first keeps start a valid index; an all-blank text gives start 0 and ends
    // empty.
    text.erase(start + trimmed.size());
    text.erase(0, start);
    return text;
}

std::string FindAttribute(const std::vector<XmlAttribute>& attributes, std::string_view name) {
    for (const XmlAttribute& a : attributes) {
        if (EqualsNoCase(a.name, name)) return a.value;
    }
    return {};
}
