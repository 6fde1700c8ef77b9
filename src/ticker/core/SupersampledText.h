#pragma once

#include <cstdint>
#include <string_view>

#include "LineRasterizer.h"
#include "PixelSurface.h"

// Anti-aliased system-font text: the line is rendered at N times the size in
// black on white, and each N x N block becomes one coverage value, so the
// smoothing depends only on N (1 = none), never on the system's own settings.
namespace SupersampledText {

// The largest factor taken; more is treated as this.
inline constexpr int kMaxFactor = 16;
// The largest device scale taken; more is treated as this.
inline constexpr int kMaxScale = 4;

// The supersampling factor for an anti-aliasing level: 0 -> 1, 1 and 2 -> 4,
// 3 -> 8 (other levels are treated as the nearest of these).
int FactorForLevel(int level);

// The share of ink, in percent, in the n × n block of `raster` at
// block column `column`, block row `row` (a block at the right or bottom edge
// counts its missing pixels as white): a black pixel is all ink, a white one
// none, a coloured one its darkness. The raster must hold width × height
// pixels.
int BlockCoverage(const ScratchRaster& raster, int n, int column, int row);

// Reduces `raster` block by block and paints the result with its top-left at
// (x, y): coverage = black pixels in the block x 100 / N², scaled by `opacity`
// (clamped to 0..100), then written as `colour` (0x00RRGGBB) at 100 or blended
// with coverage x 255 / 100; the clip rectangle applies. Blocks cut by the
// raster's edge count the missing pixels as white. A row stops at the surface's
// right edge and the line at its bottom. Returns the line height
// (raster height / N).
int DrawRaster(PixelSurface& surface, const ScratchRaster& raster, int x, int y,
               std::uint32_t colour, int factor, int opacity);

// Splits `text` at "\n" and draws line after line, each below the last by its
// height, while the next line's top is above the surface's bottom. Returns the
// height of the lines drawn.
//
// With `scale` above 1 the surface has scale device pixels per pixel of the
// text's own size: the rasteriser renders at factor x scale and the blocks
// stay factor x factor, so the text gets the surface's full resolution with
// the same smoothing.
int Draw(PixelSurface& surface, LineRasterizer& rasterizer, int x, int y, std::string_view text,
         std::uint32_t colour, int factor, int opacity, int scale = 1);

}  // namespace SupersampledText
