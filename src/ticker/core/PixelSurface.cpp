/*
 * Holds a 24-bit RGB pixel buffer with a clip rectangle: SetPixel, Blend, PaintCoverage and
 * FillRect test or clamp against the clip, Line goes through SetPixel, while Fill and GetPixel
 * ignore the clip. Create, or the sized constructor, sets both the buffer and the clip, so it
 * comes before any drawing.
 */
#include "PixelSurface.h"

#include <algorithm>
#include <cstdlib>

bool PixelSurface::Create(int width, int height) {
    pixels_.clear();
    width_ = height_ = 0;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        // The clip is reset even on failure, so an empty surface also has an empty clip and no
        // write reaches the cleared buffer.
        ResetClip();
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    ResetClip();
    return true;
}

void PixelSurface::Fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value & 0xFFFFFF);
}

void PixelSurface::SetClip(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        clipLeft_ = clipTop_ = clipRight_ = clipBottom_ = 0;
        return;
    }
    // 64-bit sums: x + width must not overflow for any int arguments.
    const long long right = static_cast<long long>(x) + width;
    const long long bottom = static_cast<long long>(y) + height;
    clipLeft_ = std::clamp(x, 0, width_);
    clipTop_ = std::clamp(y, 0, height_);
    // With x -10 and width 30 on a 20-wide surface the clip becomes 0..20; the lower bound
    // clipLeft_ keeps right from falling below left when x lies past the surface.
    clipRight_ = static_cast<int>(std::clamp<long long>(right, clipLeft_, width_));
    clipBottom_ = static_cast<int>(std::clamp<long long>(bottom, clipTop_, height_));
}

std::int32_t PixelSurface::GetPixel(int x, int y) const {
    // Values written through this class are masked to 24 bits, so such a pixel never reads back as
    // -1.
    if (!Contains(x, y)) return -1;
    return static_cast<std::int32_t>(
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)]);
}

void PixelSurface::SetPixel(int x, int y, std::uint32_t value) {
    if (InClip(x, y)) At(x, y) = value & 0xFFFFFF;
}

void PixelSurface::Blend(std::uint32_t colour, int x, int y, int weight) {
    if (InClip(x, y)) At(x, y) = BlendValue(At(x, y), colour, weight);
}

void PixelSurface::PaintCoverage(std::uint32_t colour, int x, int y, int coverage) {
    if (coverage <= 0 || !InClip(x, y)) return;
    // Coverage 50 gives weight 127 (50 * 255 / 100).
    At(x, y) = coverage >= 100 ? (colour & 0xFFFFFF)
                               : BlendValue(At(x, y), colour, CoverageWeight(coverage));
}

void PixelSurface::Line(int x0, int y0, int x1, int y1, std::uint32_t value) {
    // The error terms are 64-bit because the distance between two int coordinates can exceed the
    // int range.
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    long long error = dx + dy;
    for (;;) {
        SetPixel(x0, y0, value);
        if (x0 == x1 && y0 == y1) break;
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void PixelSurface::FillRect(int x, int y, int width, int height, std::uint32_t value) {
    if (width <= 0 || height <= 0) return;
    // 64-bit sums, as in SetClip.
    const int left = static_cast<int>(std::clamp<long long>(x, clipLeft_, clipRight_));
    const int top = static_cast<int>(std::clamp<long long>(y, clipTop_, clipBottom_));
    const int right = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(x) + width, left, clipRight_));
    const int bottom = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(y) + height, top, clipBottom_));
    if (right <= left) return;
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* start = &At(left, row);
        std::fill(start, start + (right - left), value & 0xFFFFFF);
    }
}

std::uint32_t PixelSurface::BlendValue(std::uint32_t old, std::uint32_t colour, int weight) {
    old &= 0xFFFFFF;
    colour &= 0xFFFFFF;
    if (weight >= 256) return colour;
    if (weight <= 0) return old;
    const std::uint32_t w = static_cast<std::uint32_t>(weight);
    // Unsigned wrap-around keeps the low 24 bits exact; a negative difference
    // borrows only into the bits the masks throw away.
    const std::uint32_t oldRb = old & 0xFF00FF;
    const std::uint32_t oldG = old & 0x00FF00;
    // With old 0x000000, colour 0xFF0000 and weight 128, 0xFF0000 * 128 >> 8 is 0x7F8000, which
    // masks to 0x7F0000. Weights below 256 keep each channel's product within 16 bits, so the red
    // and blue products do not overlap.
    const std::uint32_t rb = (oldRb + (((colour & 0xFF00FF) - oldRb) * w >> 8)) & 0xFF00FF;
    const std::uint32_t g = (oldG + (((colour & 0x00FF00) - oldG) * w >> 8)) & 0x00FF00;
    return rb | g;
}

std::uint32_t PixelSurface::ScaleColour(std::uint32_t colour, int percent) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const long long channel = (colour >> shift) & 0xFF;
        // A channel of 200 at 150 percent gives 300, clamped to 255; a negative percent gives 0.
        const long long scaled = std::clamp<long long>(channel * percent / 100, 0, 255);
        out |= static_cast<std::uint32_t>(scaled) << shift;
    }
    return out;
}

std::uint32_t PixelSurface::SwapRedBlue(std::uint32_t colour) {
    // The top byte is dropped.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
