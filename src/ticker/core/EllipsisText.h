#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextMeasurer.h"

// Cutting text to a width with an ellipsis at the end.
namespace EllipsisText {

// Longer texts are cut to this many bytes (at a character boundary) first.
inline constexpr std::size_t kMaxBytes = 2047;
inline constexpr std::string_view kEllipsis = "...";

// `text` unchanged when it fits in `maxWidth` pixels; otherwise its longest
// beginning, ending on a whole UTF-8 character, that still fits with "..."
// appended, followed by "...". When not even "..." fits, "..." alone.
std::string Fit(std::string_view text, int maxWidth, TextMeasurer& measurer);

// The first `maxBytes` bytes of `text` or fewer, never ending inside a UTF-8
// character.
std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes);

}  // namespace EllipsisText
