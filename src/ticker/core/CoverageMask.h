#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LineRasterizer.h"
#include "PixelSurface.h"

// A text rendered once by the supersampled path and kept as coverage values,
// so a frame only blends it at its position and opacity. Painting the mask
// gives exactly the pixels SupersampledText::Draw gives for the same text,
// factor, scale, position and opacity: each text line is kept as its own block (the
// last block row of a line may overlap the next line, which paints over it).
class CoverageMask {
public:
    // What a mask was made from; a different key means rendering again.
    struct Key {
        const void* font = nullptr;
        unsigned fontGeneration = 0;
        std::string text;
        int factor = 0;
        int scale = 1;  // device pixels per pixel (SupersampledText::Draw)
        int maxHeight = 0;
        bool operator==(const Key&) const = default;
    };

    // Renders `key.text` with `rasterizer` unless the mask already holds it.
    // Lines are taken while their top is above `key.maxHeight` (the room left
    // below the drawing position). Returns whether it rendered.
    bool Update(LineRasterizer& rasterizer, const Key& key);
    // Forgets the text, so the next Update renders.
    void Clear();

    // Paints the mask with its top-left at (x, y), each value scaled by
    // `opacity` (0..100), written as `colour` (0x00RRGGBB) at 100 or blended
    // below; the surface's clip applies.
    void Paint(PixelSurface& surface, int x, int y, std::uint32_t colour, int opacity) const;

    bool Empty() const { return lines_.empty(); }
    // The height of the lines, like SupersampledText::Draw's result.
    int Height() const { return height_; }
    const Key& CurrentKey() const { return key_; }

private:
    struct Line {
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // 0..100 before opacity
    };

    Key key_;
    bool valid_ = false;
    std::vector<Line> lines_;
    int height_ = 0;
};
