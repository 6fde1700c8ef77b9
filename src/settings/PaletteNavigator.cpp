/*
 * Holds the palette's highlight as a box number and works out where each arrow key moves it. It
 * remembers the column of the last cell visited, so going up or down through a text row lands back
 * in that column. After construction, only SetHighlight changes highlight_ and column_.
 */
#include "settings/PaletteNavigator.h"

#include <algorithm>

PaletteNavigator::PaletteNavigator(std::span<const ColourTableEntry> colours,
                                   std::uint32_t initialColour, int columns)
    : colours_(colours.first(std::min<std::size_t>(colours.size(), ColourTable::kMaxEntries))),
      columns_(std::max(1, columns)),
      initialColour_(initialColour) {
    initialBox_ = kCustomBox;
    if (initialColour == ColourTable::kAutomatic) {
        initialBox_ = kAutomaticBox;
    } else {
        // When the table holds the colour twice, the first matching cell wins.
        for (int i = 0; i < Count(); ++i)
            if (colours_[static_cast<std::size_t>(i)].colorref == initialColour) {
                initialBox_ = i;
                break;
            }
    }
    highlight_ = initialBox_;
    // A text row as the initial box leaves column_ at 0, so Down from Automatic first goes to cell
    // 0.
    if (highlight_ >= 0) column_ = highlight_ % columns_;
}

bool PaletteNavigator::IsValidBox(int box) const {
    return box == kAutomaticBox || box == kCustomBox || (box >= 0 && box < Count());
}

bool PaletteNavigator::SetHighlight(int box) {
    // kNoBox is accepted and clears the highlight; any other invalid box leaves everything
    // unchanged.
    if (!IsValidBox(box) && box != kNoBox) return false;
    if (box == highlight_) return false;
    highlight_ = box;
    if (box >= 0) column_ = box % columns_;
    return true;
}

bool PaletteNavigator::Move(Direction direction) {
    return SetHighlight(Step(direction));
}

int PaletteNavigator::Step(Direction direction) const {
    const int n = Count();
    const int last = n - 1;
    // A column of the grid, clamped to the cells there are.
    const auto inRow = [&](int rowStart) { return std::min(rowStart + column_, last); };
    const int h = highlight_;
    switch (direction) {
        case Direction::kRight:
            if (h == kAutomaticBox || h == kNoBox) return n > 0 ? 0 : kCustomBox;
            if (h == kCustomBox) return kAutomaticBox;
            return h < last ? h + 1 : kCustomBox;
        case Direction::kLeft:
            if (h == kCustomBox || h == kNoBox) return n > 0 ? last : kAutomaticBox;
            if (h == kAutomaticBox) return kCustomBox;
            return h > 0 ? h - 1 : kAutomaticBox;
        case Direction::kDown:
            if (h == kAutomaticBox || h == kNoBox) return n > 0 ? inRow(0) : kCustomBox;
            if (h == kCustomBox) return kAutomaticBox;
            // Down from a cell with no cell directly below goes to More Colors. With 13 cells in 8
            // columns, cell 5 goes there because 5 + 8 = 13 is past cell 12.
            return h + columns_ <= last ? h + columns_ : kCustomBox;
        case Direction::kUp:
            if (h == kCustomBox || h == kNoBox)
                return n > 0 ? inRow(last / columns_ * columns_) : kAutomaticBox;
            if (h == kAutomaticBox) return kCustomBox;
            return h >= columns_ ? h - columns_ : kAutomaticBox;
    }
    // Reached only for a Direction outside the four enumerators; the highlight stays where it is.
    return h;
}

std::optional<std::uint32_t> PaletteNavigator::ColourOf(int box) const {
    if (box == kAutomaticBox) return ColourTable::kAutomatic;
    if (box == kCustomBox) return initialColour_;
    if (box >= 0 && box < Count()) return colours_[static_cast<std::size_t>(box)].colorref;
    return std::nullopt;
}
