#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "feeds/XmlNode.h"

// Text helpers shared by the feed formats.

// The text without leading and trailing blanks, tabs, line and form feeds.
std::string TrimFeedText(std::string text);
// The same as a view into `text`.
std::string_view TrimmedFeedText(std::string_view text);

// The value of the first attribute whose name equals `name` in any case
// ("XMLNS:DC" is "xmlns:dc"); empty when there is none.
std::string FindAttribute(const std::vector<XmlAttribute>& attributes, std::string_view name);
