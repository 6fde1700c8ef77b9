#include "BitmapText.h"

#include <algorithm>

namespace BitmapText {

namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || b >= 0xE0;
}

// The pen stops far outside any surface instead of overflowing on endless text.
constexpr int kFar = 1 << 30;

// Larger scales are taken as this (no screen has more device pixels per pixel).
constexpr int kMaxScale = 16;

int Advance(int pen, int by) {
    return pen >= kFar ? pen : pen + by;
}

}  // namespace

std::uint32_t NextCode(std::string_view text, std::size_t i, std::size_t& used) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (!IsLeadByte(b)) {
        used = 1;
        return b;
    }
    // The text ends like a C string: a lead byte at the end takes the zero.
    const unsigned char second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    used = 2;
    return static_cast<std::uint32_t>(b) << 8 | second;
}

int Draw(PixelSurface& surface, const BitmapFont& font, int x, int y, std::string_view text,
         std::uint32_t colorref, int scale) {
    const std::uint32_t colour = PixelSurface::SwapRedBlue(colorref);
    const int s = std::clamp(scale, 1, kMaxScale);
    x = std::clamp(x, -kFar, kFar);
    y = std::clamp(y, -kFar, kFar);
    int penX = x;
    int penY = y;
    int lastWidth = 0;
    GlyphImage glyph;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == 0) break;
        if (b == '\n') {
            penX = x;
            penY = Advance(penY, (font.CellHeight() + 2) * s);
            ++i;
            continue;
        }
        if (b < 0x20) {
            ++i;
            continue;
        }
        std::size_t used = 1;
        const std::uint32_t code = NextCode(text, i, used);
        // A lead byte followed by NUL took the terminator: the text ends here.
        const bool last = (code & 0xFF) == 0 && used == 2;
        i = last ? text.size() : i + used;
        if (!font.Glyph(code, glyph)) {
            penX = Advance(penX, (font.CellWidth() + 4) * s);
            continue;
        }
        for (int gy = 0; gy < glyph.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int t = glyph.coverage[static_cast<std::size_t>(gy) * glyph.width + gx];
                if (t <= 0) continue;
                // 64-bit: a pen far outside the surface must not wrap around.
                const long long left = penX + static_cast<long long>(gx) * s;
                const long long top = penY + static_cast<long long>(gy) * s;
                if (left >= surface.Width() || top >= surface.Height() || left + s <= 0 ||
                    top + s <= 0) {
                    continue;
                }
                for (int dy = 0; dy < s; ++dy) {
                    for (int dx = 0; dx < s; ++dx) {
                        surface.PaintCoverage(colour, static_cast<int>(left + dx),
                                              static_cast<int>(top + dy), t);
                    }
                }
            }
        }
        lastWidth = glyph.width;
        penX = Advance(penX, (glyph.width + 4) * s);
    }
    return lastWidth;
}

}  // namespace BitmapText
