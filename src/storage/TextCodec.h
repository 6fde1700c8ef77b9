#pragma once

#include <string>
#include <string_view>

// Conversions between UTF-8 (the program's text) and the Japanese code pages
// that older files and servers use. Characters that cannot be converted are
// skipped; the conversions never fail as a whole.
namespace TextCodec {

bool IsValidUtf8(std::string_view text);

// Text that is mostly UTF-8 with a few broken bytes: the valid sequences kept,
// every byte that starts no valid sequence replaced by U+FFFD.
struct Utf8Repair {
    std::string text;
    std::size_t validMultibyte = 0;  // sequences of two bytes or more that were valid
    std::size_t invalidBytes = 0;    // bytes replaced
};
Utf8Repair RepairUtf8(std::string_view text);

// CP932 is the Microsoft form of Shift_JIS (NEC and IBM extensions, ～ and ①).
std::string Cp932ToUtf8(std::string_view text);
std::string Utf8ToCp932(std::string_view text);

// Converts with any pair of iconv encoding names. `ok` is false when the pair
// is unknown to iconv, or when some input had to be skipped.
std::string Convert(std::string_view text, const char* from, const char* to, bool* ok = nullptr);

}  // namespace TextCodec
