#pragma once

#include <string>
#include <string_view>

// The value of a `<key>="value"` tag anywhere in the line, or an empty text
// when the tag or its closing quote is missing. A value ends at the first
// double quote, so it cannot contain one.
std::string ExtractTaggedValue(std::string_view key, std::string_view line);
