#pragma once

#include <cstdint>
#include <string_view>

// Reads a decimal integer the way the stored files have always been read:
// leading blanks and one sign are accepted, reading stops at the first
// non-digit, and text without digits gives 0. Values beyond 32 bits saturate.
std::int32_t ParseDecimal(std::string_view text);
