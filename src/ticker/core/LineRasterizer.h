#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One line of text rendered by the system's font engine at N times its size:
// black text on white, pixels 0x00RRGGBB (the top byte is ignored) row by row,
// `width` per row. `height` is the measured line height at N times the size.
struct ScratchRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Renders lines of text with a font chosen when the rasteriser was made. The
// Qt program supplies the real one; tests supply a fake.
class LineRasterizer {
public:
    virtual ~LineRasterizer() = default;
    // The line `line` (UTF-8, no "\n") at `factor` times the font's size; an
    // empty raster when the font cannot be made or the line measures 0.
    virtual ScratchRaster Render(std::string_view line, int factor) = 0;
};
