/*
 * Renders multi-line text once into per-line coverage blocks and blends those blocks onto a
 * surface on each paint. Update splits the key's text at newlines, rasterizes each line at factor
 * x scale through the rasterizer and reduces every factor x factor block to one coverage value.
 * Paint then visits only the clipped part of each block. Update does no work while the key is
 * unchanged, and Clear forces the next Update to render.
 */
#include "CoverageMask.h"

#include <algorithm>

#include "SupersampledText.h"

bool CoverageMask::Update(LineRasterizer& rasterizer, const Key& key) {
    if (valid_ && key == key_) return false;
    Clear();
    key_ = key;
    valid_ = true;
    const int n = std::clamp(key.factor, 1, SupersampledText::kMaxFactor);
    const int scale = std::clamp(key.scale, 1, SupersampledText::kMaxScale);
    const std::string_view text = key.text;
    long long top = 0;
    std::size_t start = 0;
    for (;;) {
        // A maxHeight of zero or less yields no lines and a height of 0.
        if (top >= key.maxHeight) break;
        // find returns npos for the last line, and min turns that into the text's end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const ScratchRaster raster = rasterizer.Render(text.substr(start, end - start), n * scale);
        // A line whose raster is empty is dropped and adds no height.
        if (raster.width > 0 && raster.height > 0 &&
            raster.pixels.size() >= static_cast<std::size_t>(raster.width) * raster.height) {
            Line line;
            line.top = static_cast<int>(top);
            // Rounded up so partial blocks at the edges are kept: a raster 50 high with factor 4
            // gives 13 rows, while top advances by only 12.
            line.width = (raster.width + n - 1) / n;
            line.height = (raster.height + n - 1) / n;
            line.coverage.resize(static_cast<std::size_t>(line.width) * line.height);
            for (int row = 0; row < line.height; ++row) {
                for (int column = 0; column < line.width; ++column) {
                    line.coverage[static_cast<std::size_t>(row) * line.width + column] =
                        static_cast<std::uint8_t>(
                            SupersampledText::BlockCoverage(raster, n, column, row));
                }
            }
            top += raster.height / n;
            lines_.push_back(std::move(line));
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    // Capped so the total height fits an int.
    height_ = static_cast<int>(std::min<long long>(top, 1 << 30));
    return true;
}

void CoverageMask::Clear() {
    key_ = Key();
    valid_ = false;
    lines_.clear();
    height_ = 0;
}

void CoverageMask::Paint(PixelSurface& surface, int x, int y, std::uint32_t colour,
                         int opacity) const {
    opacity = std::clamp(opacity, 0, 100);
    if (opacity == 0) return;
    colour &= 0xFFFFFF;
    for (const Line& line : lines_) {
        // Only the part of the line inside the clip rectangle is visited.
        const long long top = static_cast<long long>(y) + line.top;
        const long long left = x;
        const int rowFirst = static_cast<int>(std::max<long long>(0, surface.ClipTop() - top));
        const int rowEnd =
            static_cast<int>(std::clamp<long long>(surface.ClipBottom() - top, 0, line.height));
        const int columnFirst = static_cast<int>(std::max<long long>(0, surface.ClipLeft() - left));
        const int columnEnd =
            static_cast<int>(std::clamp<long long>(surface.ClipRight() - left, 0, line.width));
        for (int row = rowFirst; row < rowEnd; ++row) {
            const std::uint8_t* values =
                line.coverage.data() + static_cast<std::size_t>(row) * line.width;
            // Addresses the pixel buffer as rows of Width() pixels each.
            const long long rowStart = (top + row) * surface.Width() + left;
            for (int column = columnFirst; column < columnEnd; ++column) {
                // Integer scaling truncates: 80 at opacity 50 gives 40, and 1 at opacity 99 gives
                // 0, which is skipped.
                const int coverage = values[column] * opacity / 100;
                if (coverage <= 0) continue;
                std::uint32_t& pixel = surface.Pixels()[rowStart + column];
                pixel = coverage >= 100
                            ? colour
                            : PixelSurface::BlendValue(pixel, colour,
                                                       PixelSurface::CoverageWeight(coverage));
            }
        }
    }
}
