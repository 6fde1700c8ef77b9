#pragma once

#include <cstdint>
#include <span>
#include <string>

// One colour of the colour button's palette: its name (also the cell's
// tooltip) and its value as COLORREF (0x00BBGGRR).
struct ColourTableEntry {
    const char* name;
    std::uint32_t colorref;
};

// The colour button's palette: 40 colours, 8 to a row, index = row * 8 +
// column; and the marker that stands for "Automatic".
namespace ColourTable {

inline constexpr std::uint32_t kAutomatic = 0xFF000000;
inline constexpr int kColumns = 8;
// A palette never shows more entries than this.
inline constexpr int kMaxEntries = 100;

std::span<const ColourTableEntry> Entries();
// The index of the first entry with this value, or -1.
int IndexOf(std::uint32_t colorref);
// What a screen reader says for a colour: "Automatic" for the marker, the
// entry's name (without trailing blanks) for a palette colour, else
// "#RRGGBB".
std::string Describe(std::uint32_t colorref);

}  // namespace ColourTable
