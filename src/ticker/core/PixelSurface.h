#pragma once

#include <cstdint>
#include <vector>

// A 32-bit drawing surface: pixels 0x00RRGGBB, top row first, stride width.
// Every write goes through the clip rectangle; reads outside the surface give -1.
class PixelSurface {
public:
    // Larger sizes are refused, so a hostile image cannot ask for gigabytes.
    static constexpr int kMaxSide = 16384;

    PixelSurface() = default;
    PixelSurface(int width, int height) { Create(width, height); }

    // A new surface filled with 0 whose clip is the whole surface. Sizes of 0,
    // below 0 or above kMaxSide give an empty surface and false.
    bool Create(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    std::uint32_t* Pixels() { return pixels_.data(); }
    const std::uint32_t* Pixels() const { return pixels_.data(); }

    // Fills the whole surface, whatever the clip.
    void Fill(std::uint32_t value);

    // The clip is clamped to the surface; an empty size gives an empty clip.
    void SetClip(int x, int y, int width, int height);
    void ResetClip() { SetClip(0, 0, width_, height_); }
    int ClipLeft() const { return clipLeft_; }
    int ClipTop() const { return clipTop_; }
    int ClipRight() const { return clipRight_; }    // exclusive
    int ClipBottom() const { return clipBottom_; }  // exclusive

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The pixel, or -1 outside the surface.
    std::int32_t GetPixel(int x, int y) const;
    // Dropped outside the clip rectangle. The value is kept to 24 bits.
    void SetPixel(int x, int y, std::uint32_t value);
    // Blends `colour` over the pixel with `weight` out of 256 (see BlendValue),
    // inside the clip rectangle only.
    void Blend(std::uint32_t colour, int x, int y, int weight);
    // Draws a coverage value 0..100: 100 (or more) writes the colour, 1..99
    // blend with CoverageWeight, 0 leaves the pixel alone.
    void PaintCoverage(std::uint32_t colour, int x, int y, int coverage);
    // Bresenham's line, both endpoints included, each pixel through SetPixel.
    void Line(int x0, int y0, int x1, int y1, std::uint32_t value);
    // Sets every pixel of the rectangle that lies inside the clip.
    void FillRect(int x, int y, int width, int height, std::uint32_t value);

    // old + (colour - old) * weight / 256 per channel, worked out with two
    // multiplications: one on the red-blue pair, one on green. Weight 256 or
    // more gives the colour, 0 or less the old value.
    static std::uint32_t BlendValue(std::uint32_t old, std::uint32_t colour, int weight);
    // Each channel times percent / 100, at most 255 (and at least 0).
    static std::uint32_t ScaleColour(std::uint32_t colour, int percent);
    // COLORREF (0x00BBGGRR) <-> pixel order (0x00RRGGBB).
    static std::uint32_t SwapRedBlue(std::uint32_t colour);
    // The blend weight of a coverage value 0..100: coverage * 255 / 100.
    static int CoverageWeight(int coverage) { return coverage * 255 / 100; }

private:
    int width_ = 0;
    int height_ = 0;
    int clipLeft_ = 0;
    int clipTop_ = 0;
    int clipRight_ = 0;
    int clipBottom_ = 0;
    std::vector<std::uint32_t> pixels_;

    bool InClip(int x, int y) const {
        return x >= clipLeft_ && x < clipRight_ && y >= clipTop_ && y < clipBottom_;
    }
    std::uint32_t& At(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
};
