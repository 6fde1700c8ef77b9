#include "FeedText.h"

#include "storage/AsciiText.h"

namespace {

bool IsFeedBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string TrimFeedText(std::string text) {
    std::size_t end = text.size();
    while (end > 0 && IsFeedBlank(text[end - 1])) --end;
    std::size_t start = 0;
    while (start < end && IsFeedBlank(text[start])) ++start;
    return text.substr(start, end - start);
}

std::string FindAttribute(const std::vector<XmlAttribute>& attributes, std::string_view name) {
    for (const XmlAttribute& a : attributes) {
        if (EqualsNoCase(a.name, name)) return a.value;
    }
    return {};
}
