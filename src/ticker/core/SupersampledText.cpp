/*
 * Turns text rendered N times too large into coverage values. Draw renders each line through the
 * rasterizer, DrawRaster reduces each N x N block of that raster to one surface pixel, and
 * BlockCoverage measures each block's darkness. Each line advances by raster height / N.
 */
#include "SupersampledText.h"

#include <algorithm>

namespace SupersampledText {

int FactorForLevel(int level) {
    if (level <= 0) return 1;
    return level >= 3 ? 8 : 4;
}

int BlockCoverage(const ScratchRaster& raster, int n, int column, int row) {
    const int yEnd = std::min(raster.height, (row + 1) * n);
    const int xEnd = std::min(raster.width, (column + 1) * n);
    // Ink is darkness: text is pure black on white and counts whole; a
    // colour glyph (an emoji from a fallback font) counts by its shade, so it
    // is drawn in the line's colour like the text around it.
    int ink = 0;
    for (int sy = row * n; sy < yEnd; ++sy) {
        const std::uint32_t* line =
            raster.pixels.data() + static_cast<std::size_t>(sy) * raster.width;
        for (int sx = column * n; sx < xEnd; ++sx) {
            const std::uint32_t p = line[sx];
            // The weights 77 + 150 + 29 sum to 256, so the shift yields 0..255 and white gives
            // 255, no ink.
            const int luminance = static_cast<int>(
                (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8);
            ink += 255 - luminance;
        }
    }
    // Dividing by the full n x n block counts pixels cut off at the edge as white; n = 4 with 8
    // black pixels gives 8*255*100 / (255*16) = 50.
    return ink * 100 / (255 * n * n);
}

int DrawRaster(PixelSurface& surface, const ScratchRaster& raster, int x, int y,
               std::uint32_t colour, int factor, int opacity) {
    const int n = std::clamp(factor, 1, kMaxFactor);
    opacity = std::clamp(opacity, 0, 100);
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.pixels.size() < static_cast<std::size_t>(raster.width) * raster.height) {
        return 0;
    }
    // Rounds down: height 39 at n = 4 advances 9 rows though 10 block rows are painted.
    const int lineHeight = raster.height / n;
    // Even invisible text reports its height, so the following lines keep their places.
    if (opacity == 0) return lineHeight;

    const int columns = (raster.width + n - 1) / n;
    const int rows = (raster.height + n - 1) / n;
    for (int row = 0; row < rows; ++row) {
        const long long destY = static_cast<long long>(y) + row;
        if (destY >= surface.Height()) break;
        if (destY < 0) continue;
        for (int column = 0; column < columns; ++column) {
            const long long destX = static_cast<long long>(x) + column;
            if (destX >= surface.Width()) break;
            if (destX < 0) continue;
            const int coverage = BlockCoverage(raster, n, column, row) * opacity / 100;
            surface.PaintCoverage(colour, static_cast<int>(destX), static_cast<int>(destY),
                                  coverage);
        }
    }
    return lineHeight;
}

int Draw(PixelSurface& surface, LineRasterizer& rasterizer, int x, int y, std::string_view text,
         std::uint32_t colour, int factor, int opacity, int scale) {
    const int n = std::clamp(factor, 1, kMaxFactor);
    const int s = std::clamp(scale, 1, kMaxScale);
    long long top = y;
    int total = 0;
    std::size_t start = 0;
    for (;;) {
        if (top >= surface.Height()) break;
        // Without another newline, find gives npos and min turns it into the text's end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // The raster is factor x scale times larger but reduced by factor alone, leaving it scale
        // times the text's size.
        const ScratchRaster raster = rasterizer.Render(text.substr(start, end - start), n * s);
        const int height =
            DrawRaster(surface, raster, x, static_cast<int>(top), colour, n, opacity);
        top += height;
        total += height;
        if (end >= text.size()) break;
        start = end + 1;
    }
    return total;
}

}  // namespace SupersampledText
