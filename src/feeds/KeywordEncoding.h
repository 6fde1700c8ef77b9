#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a keyword subscription's keyword becomes the query URL of its search
// service. Keywords are UTF-8; the services expect EUC-JP (engines 0 to 6) or
// UTF-8 (engine 7), every byte percent-encoded.

inline constexpr int kKeywordEngineCount = 8;

// Shift_JIS (CP932) to EUC-JP by the JIS X 0208 arithmetic: ASCII copied,
// half-width katakana behind 0x8E, every other high byte starts a two-byte
// character. A lead byte without its second byte at the end is dropped.
std::string Cp932ToEucJp(std::string_view sjis);
// The inverse, for pages in EUC-JP: to CP932 by the same arithmetic (JIS X
// 0212 characters are dropped), then to UTF-8.
std::string EucJpToCp932(std::string_view euc);
std::string EucJpToUtf8(std::string_view euc);

// "%" and the upper-case hex value of every byte, letters and digits included,
// without leading zeros: a tab becomes "%9".
std::string PercentEncode(std::string_view bytes);

// The query URL for `keyword` on `engine` with the category code of engine 0
// (0 when none). Nothing for an unknown engine or when the keyword encodes to
// nothing.
std::optional<std::string> KeywordQueryUrl(std::string_view keyword, int engine, int categoryCode);
