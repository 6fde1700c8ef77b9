/*
 * Works out every rectangle once, in the constructor; Box and BoxAt only read them. A palette with
 * other texts, entries or columns therefore needs a new layout.
 */
#include "settings/PaletteLayout.h"

#include <algorithm>

#include "settings/PaletteNavigator.h"

PaletteLayout::PaletteLayout(int count, int columns, int textWidth, int textHeight, int edge)
    : count_(std::max(0, count)),
      columns_(std::max(1, columns)),
      edge_(std::max(0, edge)),
      // Room for a framed swatch inside the cell's own edges.
      cell_(std::max(kCellSize, 2 * edge_ + 7)) {
    const int rows = (count_ + columns_ - 1) / columns_;
    const int gridWidth = columns_ * cell_;
    const int gridHeight = rows * cell_;
    const int rowHeight = textHeight + 4 * edge_ + 2;
    // Example: 16 colours in 8 columns with a text 100 wide and edge 2. The grid is 144 wide and
    // the text row needs 100 + 8 + 2 = 110, so inner is 144 and the palette is 148 wide.
    const int inner = std::max(gridWidth, textWidth + 4 * edge_ + 2);

    automatic_ = {edge_, edge_, edge_ + inner, edge_ + rowHeight};
    gridLeft_ = edge_ + (inner - gridWidth) / 2;
    gridTop_ = automatic_.bottom + edge_;
    const int customTop = gridTop_ + gridHeight + edge_;
    custom_ = {edge_, customTop, edge_ + inner, customTop + rowHeight};
    width_ = inner + 2 * edge_;
    height_ = custom_.bottom + edge_;
}

PixelRect PaletteLayout::Box(int box) const {
    if (box == PaletteNavigator::kAutomaticBox) return automatic_;
    if (box == PaletteNavigator::kCustomBox) return custom_;
    if (box < 0 || box >= count_) return {};
    const int left = gridLeft_ + box % columns_ * cell_;
    const int top = gridTop_ + box / columns_ * cell_;
    return {left, top, left + cell_, top + cell_};
}

int PaletteLayout::BoxAt(int x, int y) const {
    if (automatic_.Contains(x, y)) return PaletteNavigator::kAutomaticBox;
    if (custom_.Contains(x, y)) return PaletteNavigator::kCustomBox;
    // Rejects points left of or above the grid. Points past its right or bottom give a column or
    // box past the end and are rejected below.
    if (x < gridLeft_ || y < gridTop_) return PaletteNavigator::kNoBox;
    const int column = (x - gridLeft_) / cell_;
    const int box = (y - gridTop_) / cell_ * columns_ + column;
    return column < columns_ && box < count_ ? box : PaletteNavigator::kNoBox;
}
