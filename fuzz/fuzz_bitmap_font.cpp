// Any bytes as a bitmap font file, and as a label image.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ticker/core/BitmapFont.h"
#include "ticker/core/BitmapText.h"
#include "ticker/core/LabelImage.h"
#include "ticker/core/PixelSurface.h"

namespace {

// Glyph and GlyphWidth must agree: a glyph is found exactly when its width is above zero, and then
// with that width. Its coverage must hold width × height values, whether or not the glyph was
// found.
void CheckGlyph(const BitmapFont& font, std::uint32_t code) {
    GlyphImage glyph;
    const bool found = font.Glyph(code, glyph);
    const int width = font.GlyphWidth(code);
    if (found != (width > 0) || (found && glyph.width != width)) __builtin_trap();
    if (glyph.coverage.size() != static_cast<std::size_t>(glyph.width) * glyph.height)
        __builtin_trap();
}

}  // namespace

// Every input is tried both as a font and as a label, and the label is tried even when the font
// fails to load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BitmapFont font;
    if (font.LoadBytes(bytes)) {
        for (const BitmapFont::CodeRange& range : font.Ranges()) {
            // The first glyphs of each range and its last one.
            for (std::uint32_t code = range.first; code < range.end && code < range.first + 8u;
                 ++code) {
                CheckGlyph(font, code);
            }
            // range.end is exclusive. The guard means an empty range never computes end - 1u,
            // which would wrap around when end is 0.
            if (range.end > range.first) CheckGlyph(font, range.end - 1u);
        }
        PixelSurface surface(64, 32);
        // The first 64 input bytes are drawn as text with the loaded font, starting at a negative
        // offset.
        BitmapText::Draw(surface, font, -3, 2, bytes.substr(0, 64), 0x123456);
    }
    LabelImage label;
    if (label.Parse(bytes)) {
        PixelSurface surface(40, 10);
        label.Draw(surface, -2, 1, 0xFFFFFF);
    }
    return 0;
}
