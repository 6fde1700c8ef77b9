#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PixelSurface.h"

// A coverage mask such as the scroller's "feed" and "info" labels: a 32-bit
// width, a 32-bit height (little-endian), then width x height 32-bit values
// row by row, 0 (untouched) to 256 (replaced). The labels are built into the
// program as the Qt resources ":/typealpha/165" and ":/typealpha/168".
class LabelImage {
public:
    static constexpr int kFeedLabelId = 165;
    static constexpr int kInfoLabelId = 168;
    static constexpr int kMaxSide = 1024;

    // False (and an empty image) when the bytes are too short for the size
    // they announce or the size is 0 or above kMaxSide. Bytes after the values
    // are ignored.
    bool Parse(std::string_view bytes);

    bool Empty() const { return values_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::int32_t>& Values() const { return values_; }

    // Blends `colour` (0x00RRGGBB) with each value as the weight, the image's
    // top-left corner at (x, y); the clip rectangle applies. With `scale`
    // above 1 each value covers a scale x scale block.
    void Draw(PixelSurface& surface, int x, int y, std::uint32_t colour, int scale = 1) const;

    // The file's bytes for the given values (width x height of them).
    static std::string Encode(int width, int height, const std::vector<std::int32_t>& values);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::int32_t> values_;
};
