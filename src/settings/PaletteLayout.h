#pragma once

#include "ticker/core/PixelRect.h"

// Where the colour palette puts its entries, in pixels of the palette
// window: a margin of the edge width around everything, the "Automatic" row
// across the top, the grid of square cells (centred when a text row is
// wider), the "More Colors..." row across the bottom. Boxes are numbered as
// in PaletteNavigator.
class PaletteLayout {
public:
    static constexpr int kCellSize = 18;
    static constexpr int kEdge = 2;

    // `textWidth` and `textHeight`: the larger of the two row texts.
    PaletteLayout(int count, int columns, int textWidth, int textHeight, int edge = kEdge);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CellSize() const { return cell_; }
    int Edge() const { return edge_; }
    // The rectangle of a box; empty for a box that does not exist.
    PixelRect Box(int box) const;
    // The box under a point, or PaletteNavigator::kNoBox.
    int BoxAt(int x, int y) const;

private:
    int count_;
    int columns_;
    int edge_;
    int cell_;
    int gridLeft_ = 0;
    int gridTop_ = 0;
    PixelRect automatic_;
    PixelRect custom_;
    int width_ = 0;
    int height_ = 0;
};
