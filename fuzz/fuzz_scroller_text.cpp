// Headline titles and site names come from feeds: whatever bytes they hold,
// laying them out, animating and drawing them must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ticker/core/ScrollerModel.h"
#include "ticker/core/ScrollerPainter.h"

namespace {

// Each call advances the clock by 700 ms before returning it (700, 1400, …), so every Tick sees
// time pass.
class StepTicks : public TickSource {
public:
    std::uint32_t now = 0;
    std::uint32_t Milliseconds() override { return now += 700; }
};

// Width by bytes, so invalid UTF-8 counts too.
class ByteMeasurer : public TextMeasurer {
public:
    // Five pixels per byte and a fixed 12-pixel line height.
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 5; }
    int LineHeight() override { return 12; }
};

// A small raster per line whose pattern depends on the bytes.
class ByteRasterizer : public LineRasterizer {
public:
    ScratchRaster Render(std::string_view line, int factor) override {
        ScratchRaster r;
        if (line.empty()) return r;
        // Width is at least one factor and height can be zero, so the pixel buffer may be empty.
        // For example, a 70-byte line starting with 'A' (65) at factor 2 gives width (70 % 64 + 1)
        // * 2 = 14 and height (65 % 20) * 2 = 10.
        r.width = static_cast<int>(line.size() % 64 + 1) * factor;
        r.height = static_cast<int>(static_cast<unsigned char>(line[0]) % 20) * factor;
        r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
        for (std::size_t i = 0; i < r.pixels.size(); ++i) {
            // Each pixel is black or white by the low bit of a byte, cycling through the line.
            r.pixels[i] = static_cast<unsigned char>(line[i % line.size()]) & 1 ? 0 : 0xFFFFFF;
        }
        return r;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes are settings: bytes 0 and 1 form a 16-bit word, the low bit of byte 2
    // picks the width, and byte 3 is a signed step. The remaining bytes are the text.
    if (size < 4) return 0;
    const int settings = data[0] | data[1] << 8;
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    // The first half becomes the title and the second half both the site name and the info text.
    const std::size_t split = text.size() / 2;

    StepTicks ticks;
    ByteMeasurer measurer;
    ByteRasterizer rasterizer;
    ScrollerModel model(ticks);
    model.SetMeasurers(&measurer, &measurer, &measurer);
    model.SetClientSize(data[2] & 1 ? 377 : 317, 39);
    model.SetSiteNameDisplay(settings & 1);
    model.SetAntialiasLevel(settings >> 1 & 3);
    // Bits 3 and 4 give 0 to 3, so the style passed in ranges from -1 to 2.
    model.SetEffectStyle((settings >> 3 & 3) - 1);
    model.SetSpeed(60);
    model.SetStep(static_cast<signed char>(data[3]));
    RssItem feed;
    feed.title = text.substr(0, split);
    feed.siteName = text.substr(split);
    feed.feedUrl = "u";
    model.SetFeedItem(feed, 0x123456);
    model.SetInfoText(text.substr(split));

    ScrollerPainter painter;
    painter.SetRasterizers(&rasterizer, &rasterizer, &rasterizer);
    PixelSurface surface(377, 39);
    // Eight ticks, painting only when the model asks for a frame to be drawn, with a button
    // release after the fourth.
    for (int frame = 0; frame < 8; ++frame) {
        if (model.Tick() == ScrollerModel::Frame::kDraw) painter.PaintFrame(surface, model);
        if (frame == 3) model.ButtonUp(25, 10);
    }
    model.DoubleClick(100, 30);
    return 0;
}
