#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BitmapFont.h"

// Builds an "AF30" bitmap font file (the layout is described in BitmapFont.h):
// one range per run of consecutive codes, an index entry per code, and each
// glyph record right after the index, run-length coded when asked.
class BitmapFontWriter {
public:
    explicit BitmapFontWriter(int cellHeight, bool compress = true)
        : cellHeight_(cellHeight), compress_(compress) {}

    // False when the code is taken, the width is not 1..255 or the coverage
    // is not width x cell height values of 0..100.
    bool Add(std::uint16_t code, const GlyphImage& glyph);

    // The file's bytes; false with a reason when the font cannot be written
    // (no glyphs, a bad cell height, more than 255 ranges, a glyph whose data
    // does not fit the 16-bit length).
    bool Build(std::string& out, std::string& error) const;

    // Run-length coding that DecodeRuns reverses: runs of three or more equal
    // bytes, and any byte with the top bit set, become a (0x80 | count, value)
    // pair of at most 127; other bytes are copied.
    static std::vector<std::uint8_t> EncodeRuns(const std::vector<std::uint8_t>& data);

private:
    int cellHeight_;
    bool compress_;
    std::map<std::uint16_t, GlyphImage> glyphs_;
};
