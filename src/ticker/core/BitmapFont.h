#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One glyph decoded: width x height coverage values (0 nothing .. 100 full),
// row by row, each row `width` long.
struct GlyphImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// A bitmap font file ("AF10", "AF20" or "AF30"), all integers little-endian:
//   0  magic (4 bytes)
//   4  version 1 and 2: cell width; version 3: 1 when the glyph data is run-length coded
//   5  cell height
//   6  number of code ranges R
//   7  R range records: first code (16 bits), end code (16 bits, exclusive),
//      offset (32 bits, from the start of the file)
// Version 1 keeps the glyph of code c at offset + (c - first) x (cell width x
// cell height + 1): a width byte and a full cell of coverage. Versions 2 and 3
// keep an 8-byte index entry there: 2 unused bytes, the data length (16 bits)
// and the offset of the glyph record (32 bits); the record is a width byte and
// the data, width x cell height values (run-length coded with the flag).
// Version 2 glyph data has no known layout, so its glyphs are never drawn.
//
// The file is read into memory once; every look-up is bounds-checked, so a
// truncated or hostile file gives missing glyphs, never a read out of bounds.
class BitmapFont {
public:
    struct CodeRange {
        std::uint16_t first = 0;
        std::uint16_t end = 0;  // exclusive
        std::uint32_t offset = 0;
    };

    // Bigger files are refused (ours are a few kilobytes).
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    // Reads the file and its header. False when it is missing, too big or not
    // a font; the font is then empty (no glyphs, cell 0 x 0).
    bool Load(const std::string& path);
    // The same with the file's contents.
    bool LoadBytes(std::string_view bytes);

    bool IsLoaded() const { return version_ != 0; }
    int Version() const { return version_; }
    // 0 for version 3, whose header byte 4 is the compression flag.
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    bool Compressed() const { return compressed_; }
    const std::vector<CodeRange>& Ranges() const { return ranges_; }

    // The width the glyph of `code` is drawn with; 0 when there is no glyph.
    // Version 1 glyphs wider than the cell count as cell-width wide.
    int GlyphWidth(std::uint32_t code) const;
    // Decodes the glyph; false (and `out` empty) when there is none.
    bool Glyph(std::uint32_t code, GlyphImage& out) const;

    // Run-length decoding: a byte b with the top bit set repeats the next byte
    // (b & 0x7F) times, any other byte stands for itself; decoding stops when
    // the input is used up. Output beyond `outputSize` is dropped, missing
    // output is 0.
    static std::vector<std::uint8_t> DecodeRuns(const std::uint8_t* data, std::size_t length,
                                                std::size_t outputSize);

private:
    struct Location {
        int width = 0;           // drawn width, 0: no glyph
        std::size_t data = 0;    // where the coverage bytes start
        std::size_t length = 0;  // stored bytes of coverage
        int rowLength = 0;       // bytes per stored row (version 1: the cell width)
    };

    Location Locate(std::uint32_t code) const;
    void Clear();

    std::vector<std::uint8_t> bytes_;
    int version_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    bool compressed_ = false;
    std::vector<CodeRange> ranges_;
};
