/*
 * Reads a coverage mask from its little-endian byte form, blends it onto a pixel surface with each
 * value as a colour weight, and writes the same byte form back. Parse must succeed before Draw
 * shows anything, since Draw walks width_ x height_ values.
 */
#include "LabelImage.h"

#include <algorithm>

namespace {

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Byte at+3 is shifted in first, so the byte at `at` ends up lowest.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Larger scales are taken as this.
constexpr int kMaxScale = 16;

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool LabelImage::Parse(std::string_view bytes) {
    width_ = height_ = 0;
    values_.clear();
    if (bytes.size() < 8) return false;
    const std::uint32_t width = Read32(bytes, 0);
    const std::uint32_t height = Read32(bytes, 4);
    // kMaxSide keeps width x height at most 1024 x 1024, so count and count * 4 below cannot
    // overflow.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // At least the 8 header bytes are known to be present here, so the subtraction cannot wrap.
    if (bytes.size() - 8 < count * 4) return false;
    values_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        values_.push_back(static_cast<std::int32_t>(Read32(bytes, 8 + i * 4)));
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return true;
}

void LabelImage::Draw(PixelSurface& surface, int x, int y, std::uint32_t colour, int scale) const {
    const int s = std::clamp(scale, 1, kMaxScale);
    if (x >= surface.Width() || y >= surface.Height()) return;
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            const std::int32_t weight = values_[static_cast<std::size_t>(row) * width_ + column];
            // Zero and negative values leave pixels untouched; values above 256 blend as 256
            // inside BlendValue.
            if (weight <= 0) continue;
            // 64-bit: x + column * s must not wrap for a far-off position.
            const long long left = x + static_cast<long long>(column) * s;
            const long long top = y + static_cast<long long>(row) * s;
            // Only a block lying wholly outside the surface is skipped; a partly visible block
            // still reaches Blend, which drops pixels outside the clip.
            if (left >= surface.Width() || top >= surface.Height() || left + s <= 0 || top + s <= 0)
                continue;
            for (int dy = 0; dy < s; ++dy) {
                for (int dx = 0; dx < s; ++dx) {
                    surface.Blend(colour, static_cast<int>(left + dx), static_cast<int>(top + dy),
                                  weight);
                }
            }
        }
    }
}

// Writes the values in the order given, whatever their count; Parse reads back only width x height
// of them.
std::string LabelImage::Encode(int width, int height, const std::vector<std::int32_t>& values) {
    std::string out;
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    for (std::int32_t value : values) Put32(out, static_cast<std::uint32_t>(value));
    return out;
}
