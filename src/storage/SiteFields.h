#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RssSite.h"

// The text of one registry line: ten tab-separated fields, nothing quoted or
// escaped.

// Takes the next field off the front of `line`: the text before the first
// separator that is not between double quotes (the quotes stay in the field),
// and removes it and the separator from `line`. Without such a separator the
// whole rest is returned and `line` stays as it is, so a short line repeats
// its last field into every field that follows.
std::string SplitField(std::string_view& line, char separator);

// Hexadecimal digits, either case; any other character counts as the digit 0.
// Digits beyond the eighth push the first ones out. Empty text gives 0.
std::uint32_t ParseHexColor(std::string_view text);

// The entry as read from one line, before SiteList::Add applies its rules (an
// empty path already became the name followed by "\").
RssSite ParseRegistryLine(std::string_view line);

// The line written for the entry, ending in "\n".
std::string FormatRegistryLine(const RssSite& site);
