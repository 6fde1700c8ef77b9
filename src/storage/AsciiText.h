#pragma once

#include <string>
#include <string_view>

// Case rules of the ASCII letters only, for names that protocols and file
// formats define in ASCII (element names, header names, schemes, zones).
// Other bytes, UTF-8 ones included, are left as they are.

std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
