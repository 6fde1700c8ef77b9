// One frame of the scroller with both lines showing at anti-aliasing level 3
// (8 x 8 supersampling): blending the kept coverage of each line against
// rendering both lines afresh, as a frame would without the cache; and the
// kept-coverage frame on a screen with two device pixels per pixel (four
// times the pixels). The text
// comes from a stand-in rasteriser that fills a white scratch raster at 8x
// and draws a glyph-like pattern in black, so only the frame's own work is
// compared (the real font engine makes rendering afresh dearer still).
#include <benchmark/benchmark.h>

#include <string>

#include "ticker/core/ScrollerModel.h"
#include "ticker/core/ScrollerPainter.h"

namespace {

class FixedTicks : public TickSource {
public:
    std::uint32_t Milliseconds() override { return 0; }
};

// 6 pixels a character, like a small proportional font.
class FixedMeasurer : public TextMeasurer {
public:
    int TextWidth(std::string_view text) override {
        int n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n * 6;
    }
    int LineHeight() override { return 13; }
};

class PatternRasterizer : public LineRasterizer {
public:
    ScratchRaster Render(std::string_view line, int factor) override {
        ScratchRaster r;
        int characters = 0;
        for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
        if (characters == 0) return r;
        r.width = characters * 6 * factor;
        r.height = 13 * factor;
        r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0xFFFFFF);
        // Strokes a pixel (factor scratch pixels) wide: two bars per cell.
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const int cx = x % (6 * factor);
                const int cy = y / factor;
                const bool ink = (cy >= 2 && cy <= 10 && cx >= factor && cx < 2 * factor) ||
                                 (cy == 6 && cx >= factor && cx < 5 * factor);
                if (ink) r.pixels[static_cast<std::size_t>(y) * r.width + x] = 0;
            }
        }
        return r;
    }
};

void FrameWithBothLines(benchmark::State& state, bool keepMasks, int scale = 1) {
    FixedTicks ticks;
    FixedMeasurer measurer;
    PatternRasterizer lower, upper, site;
    ScrollerModel model(ticks);
    model.SetMeasurers(&measurer, &measurer, &measurer);
    model.SetClientSize(ScrollerGeometry::kNormalWidth, ScrollerGeometry::kHeight);
    model.SetAntialiasLevel(3);
    model.SetEffectStyle(-1);  // both lines standing at full opacity
    RssItem feed;
    feed.title = "A headline long enough to fill the whole lower line of the ticker strip";
    RssItem info;
    info.title = "An info entry long enough to fill the whole upper line of the strip";
    model.SetFeedItem(feed, 0x2040C0);
    model.SetInfoItem(info, 0x404040);

    ScrollerPainter painter;
    painter.SetRasterizers(&lower, &upper, &site);
    painter.SetMaskCaching(keepMasks);
    painter.SetScale(scale);
    PixelSurface surface(ScrollerGeometry::kNormalWidth * scale, ScrollerGeometry::kHeight * scale);
    painter.PaintFrame(surface, model);  // the cache holds both lines from here on
    for (auto _ : state) {
        painter.PaintFrame(surface, model);
        benchmark::DoNotOptimize(surface.Pixels());
        benchmark::ClobberMemory();
    }
}

void BM_ScrollerFrame_KeptMasks(benchmark::State& state) {
    FrameWithBothLines(state, true);
}
BENCHMARK(BM_ScrollerFrame_KeptMasks)->Unit(benchmark::kMicrosecond);

void BM_ScrollerFrame_RenderedAfresh(benchmark::State& state) {
    FrameWithBothLines(state, false);
}
BENCHMARK(BM_ScrollerFrame_RenderedAfresh)->Unit(benchmark::kMicrosecond);

void BM_ScrollerFrame_KeptMasksAt2x(benchmark::State& state) {
    FrameWithBothLines(state, true, 2);
}
BENCHMARK(BM_ScrollerFrame_KeptMasksAt2x)->Unit(benchmark::kMicrosecond);

}  // namespace
