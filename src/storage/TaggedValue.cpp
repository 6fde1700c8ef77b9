/*
 * Finds the first "<key>=" followed by a quote in the line and returns the text up to the next
 * quote: key url in x <url>="a b" y gives a b.
 */
#include "TaggedValue.h"

std::string ExtractTaggedValue(std::string_view key, std::string_view line) {
    std::string open;
    open.reserve(key.size() + 4);
    open.append("<").append(key).append(">=\"");
    const size_t start = line.find(open);
    if (start == std::string_view::npos) return {};
    const size_t valueStart = start + open.size();
    const size_t end = line.find('"', valueStart);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(valueStart, end - valueStart));
}
