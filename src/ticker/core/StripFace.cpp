#include "StripFace.h"

#include <algorithm>
#include <iterator>

namespace StripFace {

namespace {

struct GradientStop {
    int percent;
    std::uint32_t colour;  // 0x00RRGGBB; the stops are grey, so byte order does not matter
};

constexpr GradientStop kStops[] = {
    {0, 0xFFFFFF}, {65, 0xFFFFFF}, {80, 0xFCFAFC}, {84, 0xF8F6F8}, {100, 0xD8D6D8}};
constexpr std::uint32_t kLight = 0xC8C8C8;
constexpr std::uint32_t kDark = 0x989898;
// Denser screens than this are not made.
constexpr int kMaxScale = 8;

std::uint32_t Mix(std::uint32_t c1, std::uint32_t c2, int i, int n) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((c1 >> shift) & 0xFF);
        const int b = static_cast<int>((c2 >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(a + (b - a) * i / n) << shift;
    }
    return out;
}

}  // namespace

std::vector<std::uint32_t> Paint(int width, int height) {
    return Paint(width, height, 1);
}

std::vector<std::uint32_t> Paint(int width, int height, int scale) {
    if (width <= 0 || height <= 0 || scale <= 0 || scale > kMaxScale) return {};
    const int w = width * scale;
    const int h = height * scale;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h, 0xFFFFFF);
    auto row = [&](int y, std::uint32_t c) {
        if (y < 0 || y >= h) return;
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = c;
    };
    // A pixel of the border, in the strip's own pixels: a scale x scale block.
    auto set = [&](int x, int y, std::uint32_t c) {
        if (x < 0 || x >= width || y < 0 || y >= height) return;
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx)
                pixels[static_cast<size_t>(y * scale + dy) * w + x * scale + dx] = c;
        }
    };

    for (size_t s = 0; s + 1 < std::size(kStops); ++s) {
        const int y1 = h * kStops[s].percent / 100;
        const int y2 = h * kStops[s + 1].percent / 100;
        for (int i = 0; i < y2 - y1; ++i)
            row(y1 + i, Mix(kStops[s].colour, kStops[s + 1].colour, i, y2 - y1));
    }

    for (int i = 0; i < width - 3; ++i) {
        set(2 + i, 0, kLight);
        set(2 + i, height - 2, kDark);
    }
    for (int i = 0; i < height - 3; ++i) {
        set(0, 2 + i, kLight);
        set(width - 2, 2 + i, kDark);
    }
    set(1, 1, kLight);
    set(width - 3, 1, kLight);
    set(1, height - 3, kDark);
    set(width - 3, height - 3, kDark);
    return pixels;
}

bool InShape(int x, int y, int width, int height) {
    const int w = width - 1;  // the shape leaves out the last column and row
    const int h = height - 1;
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const int dx = std::min(x, w - 1 - x);
    const int dy = std::min(y, h - 1 - y);
    return dx + dy >= 2;  // cuts the three pixels of each corner
}

}  // namespace StripFace
