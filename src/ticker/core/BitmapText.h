#pragma once

#include <cstdint>
#include <string_view>

#include "BitmapFont.h"
#include "PixelSurface.h"

// Text drawn with a bitmap font.
namespace BitmapText {

// Walks `text` byte by byte from the pen (x, y): a byte 0x81..0x9F or
// 0xE0..0xFF and the byte after it form one two-byte code (a lead byte at the
// very end pairs with 0); "\n" moves the pen back to x and down by cell height
// + 2; other bytes below 0x20 are skipped; a NUL byte ends the text. Each glyph
// is painted by coverage and the pen moves right by its width + 4; a code
// without a glyph moves it by the cell width + 4. `colorref` is 0x00BBGGRR.
// Returns the width of the last glyph drawn (0 when none was).
//
// With `scale` above 1 every glyph pixel becomes a scale x scale block and
// every distance above is scale times as long (the glyphs are pixel art, so a
// high-density screen gets them enlarged, not redrawn).
int Draw(PixelSurface& surface, const BitmapFont& font, int x, int y, std::string_view text,
         std::uint32_t colorref, int scale = 1);

// The code starting at text[i], and how many bytes it took (1 or 2).
std::uint32_t NextCode(std::string_view text, std::size_t i, std::size_t& used);

}  // namespace BitmapText
