#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "settings/ColourTable.h"

// What the colour palette has highlighted and where the keys move it: the
// "Automatic" row on top, the colour cells in rows of `columns`, the
// "More Colors..." row at the bottom. Arrow keys pass from the first row up
// to "Automatic" and from the last row down to "More Colors...", wrapping
// around; left and right run through all entries in reading order.
class PaletteNavigator {
public:
    // Entries that are not colour cells (cells are 0 .. Count() - 1).
    static constexpr int kAutomaticBox = -1;
    static constexpr int kCustomBox = -2;
    static constexpr int kNoBox = -3;

    enum class Direction { kLeft, kRight, kUp, kDown };

    // The entry of `initialColour` starts highlighted (and stays framed): the
    // automatic marker is "Automatic", a table colour its cell, any other
    // colour "More Colors...".
    PaletteNavigator(std::span<const ColourTableEntry> colours, std::uint32_t initialColour,
                     int columns = ColourTable::kColumns);

    int Count() const { return static_cast<int>(colours_.size()); }
    int Columns() const { return columns_; }
    int Rows() const { return (Count() + columns_ - 1) / columns_; }
    int Highlight() const { return highlight_; }
    int InitialBox() const { return initialBox_; }
    std::uint32_t InitialColour() const { return initialColour_; }
    bool IsValidBox(int box) const;

    // Both return whether the highlight moved.
    bool SetHighlight(int box);
    bool Move(Direction direction);

    // The colour announced while `box` is highlighted: a cell's colour, the
    // marker for "Automatic", the colour before opening for "More
    // Colors..."; nothing for no entry.
    std::optional<std::uint32_t> ColourOf(int box) const;
    std::optional<std::uint32_t> HighlightColour() const { return ColourOf(highlight_); }

private:
    int Step(Direction direction) const;

    std::span<const ColourTableEntry> colours_;
    int columns_;
    std::uint32_t initialColour_;
    int initialBox_;
    int highlight_;
    int column_ = 0;  // column of the last cell visited, kept across the text rows
};
