/*
 * Holds the 40-entry colour palette and answers lookups on it: a value's index in the table, and
 * the text a screen reader speaks for a value.
 */
#include "settings/ColourTable.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<ColourTableEntry, 40> kEntries{{
    {"Black", 0x000000},
    {"Brown", 0x002AA5},
    {"Dark Olive Green", 0x404000},
    {"Dark Green", 0x005500},
    {"Dark Teal", 0x5E0000},
    {"Dark blue", 0x8B0000},
    {"Indigo", 0x82004B},
    {"Dark grey", 0x282828},
    {"Dark red", 0x00008B},
    {"Orange", 0x2068FF},
    {"Dark yellow", 0x008B8B},
    {"Green", 0x009300},
    {"Teal", 0x8E8E38},
    {"Blue", 0xFF0000},
    {"Blue-grey", 0xC07B7B},
    {"Grey - 40", 0x666666},
    {"Red", 0x0000FF},
    {"Light orange", 0x5BADFF},
    {"Lime", 0x32CD32},
    {"Sea green", 0x71B33C},
    {"Aqua", 0xD4FF7F},
    {"Light blue", 0xC09E7D},
    {"Violet", 0x800080},
    {"Grey - 50", 0x808080},
    {"Pink", 0xCBC0FF},
    {"Gold", 0x00D7FF},
    {"Yellow", 0x00FFFF},
    {"Bright green", 0x00FF00},
    {"Turquoise", 0xD0E040},
    {"Skyblue", 0xFFFFC0},
    {"Plum", 0x480048},
    {"Light grey", 0xC0C0C0},
    {"Rose", 0xE1E4FF},
    {"Tan", 0x8CB4D2},
    {"Light yellow", 0xE0FFFF},
    {"Pale green ", 0x98FB98},
    {"Pale turquoise", 0xEEEEAF},
    {"Pale blue", 0x8B8368},
    {"Lavender", 0xFAE6E6},
    {"White", 0xFFFFFF},
}};

}  // namespace

namespace ColourTable {

std::span<const ColourTableEntry> Entries() {
    return kEntries;
}

int IndexOf(std::uint32_t colorref) {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].colorref == colorref) return static_cast<int>(i);
    return -1;
}

std::string Describe(std::uint32_t colorref) {
    // Checked before the table so the marker is never described as a palette colour or as hex.
    if (colorref == kAutomatic) return "Automatic";
    const int index = IndexOf(colorref);
    if (index >= 0) {
        std::string name = kEntries[static_cast<std::size_t>(index)].name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return name;
    }
    // "#RRGGBB" is seven characters plus the terminator; each part is masked to one byte, so it
    // prints as exactly two hex digits.
    char text[8];
    // COLORREF keeps red in the low byte, so the bytes are printed low to high: 0x123456 gives
    // "#563412".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF,
                  (colorref >> 16) & 0xFF);
    return text;
}

}  // namespace ColourTable
