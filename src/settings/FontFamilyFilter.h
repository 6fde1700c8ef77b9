#pragma once

#include <string>
#include <vector>

// What the font list needs to know of an installed family.
struct FontFamilyInfo {
    std::string name;  // UTF-8
    bool scalable = false;
    bool japanese = false;
};

// The families the font list offers: scalable, with Japanese glyphs, and not
// a vertical-writing variant (a name beginning with "@"); sorted without
// regard to ASCII case.
std::vector<std::string> FilterFontFamilies(const std::vector<FontFamilyInfo>& families);
