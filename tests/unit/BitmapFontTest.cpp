/*
 * Tests BitmapFont's reading of AF10 and AF30 glyph files, its run-length decoder, the
 * BitmapFontWriter that builds AF30 files the reader loads back, and BitmapText, which draws byte
 * strings in such a font onto a PixelSurface. Some fonts are assembled byte by byte with
 * little-endian helpers, so each header field, offset and length can be set or broken on purpose.
 * Others come from the writer. Coverage runs from 0 to 100 per pixel. The text tests find glyphs
 * by reading back which pixels hold the ink colour.
 */
#include "ticker/core/BitmapFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "ticker/core/BitmapFontWriter.h"
#include "ticker/core/BitmapText.h"
#include "ticker/core/PixelSurface.h"

namespace {

// Low byte first. Only the low 16 bits of v count: the second byte is cast to char, which keeps
// bits 8 to 15.
void Put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Low half first, so 15 becomes the bytes 0F 00 00 00.
void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Seven bytes: the four-character magic, then byte4, cell height and range count, each cut to one
// byte. byte4 is the cell width in the AF10 tests and the compressed flag in AF30.
std::string Header(const char* magic, int byte4, int cellHeight, int ranges) {
    std::string s(magic);
    s += {static_cast<char>(byte4), static_cast<char>(cellHeight), static_cast<char>(ranges)};
    return s;
}

// An "AF30" font by hand: one range [first, first + records) with the index
// right after the range table; each record is (width, stored data).
std::string Af30(bool compressed, int cellHeight, unsigned first,
                 const std::vector<std::pair<int, std::string>>& records) {
    // Layout: a 7-byte header and one 8-byte range entry (first code, exclusive end code, index
    // offset) end at byte 15, where the index starts. The index has 8 bytes per record, and the
    // records follow it.
    std::string s = Header("AF30", compressed ? 1 : 0, cellHeight, 1);
    Put16(s, first);
    Put16(s, first + static_cast<unsigned>(records.size()));
    Put32(s, 15);
    // Worked: with data of 2 and 4 bytes, the index fills bytes 15 to 30, the first record starts
    // at 31, and the second starts at 31 + 1 + 2 = 34.
    unsigned at = 15 + 8 * static_cast<unsigned>(records.size());
    for (const auto& [width, data] : records) {
        // The first 16-bit field of each index entry is written as zero; then come the stored data
        // length and the 32-bit record offset.
        Put16(s, 0);
        Put16(s, static_cast<unsigned>(data.size()));
        Put32(s, at);
        at += 1 + static_cast<unsigned>(data.size());
    }
    // Each record is its width byte followed by its stored data, in the same order the index was
    // written.
    for (const auto& [width, data] : records) s += static_cast<char>(width) + data;
    return s;
}

GlyphImage Image(int width, int height, std::vector<std::uint8_t> coverage) {
    return GlyphImage{width, height, std::move(coverage)};
}

TEST(BitmapFont, Af10GlyphsSitAtFixedStrides) {
    // Cell 12 x 12: each record is a width byte and 144 coverage bytes, so
    // glyph k of the range starts at offset + k x 145.
    const unsigned offset = 40;
    // The range runs from 'A' up to 'D' exclusive, with glyph data at offset 40. The bytes from
    // the end of the header up to 40 are zero padding.
    std::string s = Header("AF10", 12, 12, 1);
    Put16(s, 'A');
    Put16(s, 'D');
    Put32(s, offset);
    s.resize(offset, '\0');
    const int widths[] = {5, 12, 20};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(s.size(), offset + k * 145u);
        s += static_cast<char>(widths[k]);
        // In every row, column 0 holds 10 × (k + 1) and the other columns hold their own column
        // number, so coverage[0] identifies the glyph and coverage[4] == 4 confirms the column.
        for (int i = 0; i < 144; ++i) s += static_cast<char>((i % 12 == 0) ? 10 * (k + 1) : i % 12);
    }
    BitmapFont font;
    ASSERT_TRUE(font.LoadBytes(s));
    EXPECT_EQ(font.Version(), 1);
    EXPECT_EQ(font.CellWidth(), 12);
    EXPECT_EQ(font.CellHeight(), 12);

    GlyphImage g;
    ASSERT_TRUE(font.Glyph('A', g));
    // Worked: with width 5, each of the 12 rows takes the first 5 of its 12 stored bytes, so
    // coverage[5] is row 1, column 0, which holds 10.
    EXPECT_EQ(g.width, 5);  // the left part of each 12-byte row
    EXPECT_EQ(g.height, 12);
    EXPECT_EQ(g.coverage[0], 10);
    EXPECT_EQ(g.coverage[4], 4);
    EXPECT_EQ(g.coverage[5], 10);  // row 1 starts again at column 0
    ASSERT_TRUE(font.Glyph('B', g));
    EXPECT_EQ(g.coverage[0], 20);
    EXPECT_EQ(font.GlyphWidth('C'), 12) << "wider than the cell: drawn cell-width wide";
    ASSERT_TRUE(font.Glyph('C', g));
    // 'C' is clamped to 12 wide, so coverage[12] is row 1, column 0, which holds 30.
    EXPECT_EQ(g.coverage[12], 30);
    EXPECT_EQ(font.GlyphWidth('D'), 0) << "end code is exclusive";
    EXPECT_EQ(font.GlyphWidth('@'), 0);

    // The file was 40 + 3 × 145 = 475 bytes. 'C''s record now ends one byte past the 474 bytes,
    // while 'B' ends at 330 and still reads.
    s.resize(s.size() - 1);  // the last record is cut short
    ASSERT_TRUE(font.LoadBytes(s));
    EXPECT_EQ(font.GlyphWidth('B'), 12);
    EXPECT_EQ(font.GlyphWidth('C'), 0);
    EXPECT_FALSE(font.Glyph('C', g));
    // A failed Glyph leaves the image with no coverage, not the previous glyph's.
    EXPECT_TRUE(g.coverage.empty());
}

TEST(BitmapFont, Af30RunLengthAndRawData) {
    // 0x83 0x64: three pixels of coverage 100.
    BitmapFont font;
    ASSERT_TRUE(font.LoadBytes(
        Af30(true, 1, 'x', {{3, "\x83\x64"}, {4, std::string("\x82\x00\x32\x81", 4)}})));
    EXPECT_EQ(font.Version(), 3);
    EXPECT_TRUE(font.Compressed());
    // AF30 has no fixed cell width; each glyph's width comes from its record's width byte.
    EXPECT_EQ(font.CellWidth(), 0);
    GlyphImage g;
    ASSERT_TRUE(font.Glyph('x', g));
    EXPECT_EQ(g.coverage, (std::vector<std::uint8_t>{100, 100, 100}));
    // A run byte without its value ends the data; missing pixels are empty.
    ASSERT_TRUE(font.Glyph('y', g));
    EXPECT_EQ(g.coverage, (std::vector<std::uint8_t>{0, 0, 50, 0}));

    // Uncompressed data is raw coverage, so 0x83 is kept as a value instead of starting a run.
    // Width 2 × height 2 wants 4 pixels; the missing fourth is 0.
    ASSERT_TRUE(font.LoadBytes(Af30(false, 2, 'x', {{2, "\x83\x64\x01"}})));
    EXPECT_FALSE(font.Compressed());
    ASSERT_TRUE(font.Glyph('x', g));
    EXPECT_EQ(g.coverage, (std::vector<std::uint8_t>{0x83, 0x64, 0x01, 0}));
    EXPECT_EQ(font.GlyphWidth('x'), 2);
}

TEST(BitmapFont, MissingGlyphsAndHostileFiles) {
    const std::string good = Af30(true, 2, 'a', {{2, "\x84\x64"}, {0, ""}});
    // In good, 'a''s index entry spans bytes 15 to 22: its data length starts at byte 17 and its
    // record offset at byte 19. good is 35 bytes long.
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t code;
        bool loads;
        int width;
    } cases[] = {
        {"glyph present", good, 'a', true, 2},
        {"width 0 is no glyph", good, 'b', true, 0},
        {"code outside every range", good, 'z', true, 0},
        {"two-byte code outside every range", good, 0x8140, true, 0},
        {"record offset past the end",
         [&] {
             auto s = good;
             // Sets the low byte of 'a''s record offset to 127, past the 35-byte file.
             s[15 + 4] = '\x7F';
             return s;
         }(),
         'a', true, 0},
        {"offset near 4 GiB",
         [&] {
             auto s = good;
             // An offset of 0xFFFFFFFF, so offset plus record size needs more than 32 bits. The
             // glyph must still come out missing.
             s.replace(15 + 4, 4, "\xFF\xFF\xFF\xFF");
             return s;
         }(),
         'a', true, 0},
        {"data length past the end",
         [&] {
             auto s = good;
             // Sets the low byte of 'a''s data length to 64 bytes, running past the end of the
             // file.
             s[15 + 2] = '\x40';
             return s;
         }(),
         'a', true, 0},
        {"index past the end", good.substr(0, 20), 'a', true, 0},
        {"range table cut short", good.substr(0, 12), 'a', false, 0},
        {"header only", good.substr(0, 6), 'a', false, 0},
        {"empty file", "", 'a', false, 0},
        {"unknown magic", "AF40" + good.substr(4), 'a', false, 0},
        {"lower-case magic", "af30" + good.substr(4), 'a', false, 0},
        {"AF20 loads but draws nothing", "AF20" + good.substr(4), 'a', true, 0},
        {"255 ranges, file too short", Header("AF30", 1, 8, 255) + std::string(100, '\xFF'), 'a',
         false, 0},
    };
    // Each case gets a fresh font. Glyph must succeed exactly when GlyphWidth is non-zero, and its
    // coverage must hold width × cell height pixels. A 20-byte file keeps the range table but cuts
    // the index, so it loads with no glyphs. Under 15 bytes, loading fails.
    for (const Case& c : cases) {
        BitmapFont font;
        EXPECT_EQ(font.LoadBytes(c.bytes), c.loads) << c.name;
        EXPECT_EQ(font.IsLoaded(), c.loads) << c.name;
        EXPECT_EQ(font.GlyphWidth(c.code), c.width) << c.name;
        GlyphImage g;
        EXPECT_EQ(font.Glyph(c.code, g), c.width != 0) << c.name;
        if (c.width) {
            EXPECT_EQ(g.coverage.size(), static_cast<std::size_t>(c.width * font.CellHeight()))
                << c.name;
        }
    }
}

TEST(BitmapFont, LoadFromFileAndFailedLoadEmptiesTheFont) {
    TestFolder folder;
    folder.Write("a.ode", Af30(true, 1, 'a', {{1, "\x64"}}));
    // Four bytes of an unknown magic: this load must fail.
    folder.Write("bad.ode", "AF99");
    BitmapFont font;
    ASSERT_TRUE(font.Load(folder / "a.ode"));
    EXPECT_EQ(font.GlyphWidth('a'), 1);
    // A failed load also drops the font loaded before it: widths and cell height fall to 0.
    EXPECT_FALSE(font.Load(folder / "bad.ode"));
    EXPECT_EQ(font.GlyphWidth('a'), 0);
    EXPECT_EQ(font.CellHeight(), 0);
    EXPECT_FALSE(font.Load(folder / "missing.ode"));
    EXPECT_FALSE(font.Load(folder.path()));  // a folder is no font
}

TEST(BitmapFont, DecodeRunsStaysInsideItsBuffers) {
    // A byte with its high bit set is a run: its low 7 bits count copies of the next byte. Other
    // bytes are literal. Output stops at size and is padded with zeros, and a run byte with
    // nothing after it ends decoding. Worked: "\x80\x09\x05" is a run of zero 9s, then a literal
    // 5.
    struct Case {
        const char* name;
        std::string data;
        std::size_t size;
        std::vector<std::uint8_t> want;
    } cases[] = {
        {"literal bytes", "\x01\x02", 2, {1, 2}},
        {"run", "\x83\x07", 3, {7, 7, 7}},
        {"run of zero length", std::string("\x80\x09\x05", 3), 1, {5}},
        {"output cut at the glyph size", "\xFF\x01\x02", 4, {1, 1, 1, 1}},
        {"short data padded with 0", "\x05", 3, {5, 0, 0}},
        {"dangling run byte", "\x01\x85", 3, {1, 0, 0}},
        {"nothing wanted", "\xFF\x01", 0, {}},
    };
    for (const Case& c : cases) {
        // DecodeRuns takes unsigned bytes; the string's chars are read in place.
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.data.data());
        EXPECT_EQ(BitmapFont::DecodeRuns(data, c.data.size(), c.size), c.want) << c.name;
    }
}

TEST(BitmapFontWriter, RoundTripThroughTheReader) {
    // 200 × 3 = 600 bytes in four blocks of 150. The first and third cycle through 0, 33, 66; the
    // second and fourth are all 100. Each 150-byte run is longer than one run byte can count.
    std::vector<std::uint8_t> wide(200 * 3, 0);
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = (i / 150) % 2 ? 100 : static_cast<std::uint8_t>(i % 3 * 33);
    // 'n' and 'o' are adjacent codes and share a range. '+' and 0x8140 each stand alone, which
    // makes the three ranges counted below.
    const std::pair<std::uint16_t, GlyphImage> glyphs[] = {
        {'n', Image(2, 3, {0, 100, 100, 100, 35, 65})},
        {'o', Image(1, 3, {100, 100, 100})},  // joins 'n' in one range
        {'+', Image(200, 3, wide)},           // runs longer than 127
        {0x8140, Image(3, 3, std::vector<std::uint8_t>(9, 50))},
    };
    for (bool compress : {true, false}) {
        BitmapFontWriter writer(3, compress);
        for (const auto& [code, glyph] : glyphs) ASSERT_TRUE(writer.Add(code, glyph));
        std::string bytes, error;
        ASSERT_TRUE(writer.Build(bytes, error)) << error;
        BitmapFont font;
        ASSERT_TRUE(font.LoadBytes(bytes));
        EXPECT_EQ(font.Version(), 3);
        EXPECT_EQ(font.Compressed(), compress);
        EXPECT_EQ(font.Ranges().size(), 3u);
        for (const auto& [code, want] : glyphs) {
            GlyphImage got;
            ASSERT_TRUE(font.Glyph(code, got)) << code;
            EXPECT_EQ(got.width, want.width) << code;
            EXPECT_EQ(got.coverage, want.coverage) << code;
        }
        // 'm' and 'p' lie just outside the n–o range, so its first and end codes are exact.
        EXPECT_EQ(font.GlyphWidth('m'), 0);
        EXPECT_EQ(font.GlyphWidth('p'), 0);
    }
}

TEST(BitmapFontWriter, RunCodingRoundTripsAnyBytes) {
    // The inputs cover empty data, bytes with the high bit set that cannot be written as literals,
    // and equal runs of 1000 and 128 bytes, past what one run byte counts.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {1, 2, 2, 3, 3, 3},
        {0x80, 0xFF, 0x7F, 0x00},
        std::vector<std::uint8_t>(1000, 0x90),
        std::vector<std::uint8_t>(128, 0),
    };
    for (const auto& input : inputs) {
        const auto encoded = BitmapFontWriter::EncodeRuns(input);
        EXPECT_EQ(BitmapFont::DecodeRuns(encoded.data(), encoded.size(), input.size()), input);
    }
    // Three 100s encode as one run byte counting 3, followed by the value 100 (0x64).
    EXPECT_EQ(BitmapFontWriter::EncodeRuns({100, 100, 100}),
              (std::vector<std::uint8_t>{0x83, 0x64}));
}

TEST(BitmapFontWriter, RefusesWhatTheFormatCannotHold) {
    // Add requires the writer's height, coverage of exactly width × height bytes, values of at
    // most 100, and a width from 1 to 255.
    BitmapFontWriter writer(2);
    EXPECT_FALSE(writer.Add('a', Image(1, 1, {0})));        // wrong height
    EXPECT_FALSE(writer.Add('a', Image(2, 2, {0, 0, 0})));  // wrong size
    EXPECT_FALSE(writer.Add('a', Image(1, 2, {0, 101})));   // coverage above 100
    EXPECT_FALSE(writer.Add('a', Image(0, 2, {})));         // no width
    EXPECT_FALSE(writer.Add('a', Image(256, 2, std::vector<std::uint8_t>(512, 0))));
    std::string bytes, error;
    EXPECT_FALSE(writer.Build(bytes, error)) << "no glyphs";
    EXPECT_TRUE(writer.Add('a', Image(1, 2, {0, 1})));
    EXPECT_FALSE(writer.Add('a', Image(1, 2, {0, 1})));  // taken
    EXPECT_TRUE(writer.Add(0xFFFF, Image(1, 2, {0, 1})));
    // A range's end code is stored exclusive in 16 bits, so a range holding 0xFFFF would need the
    // end 0x10000.
    EXPECT_FALSE(writer.Build(bytes, error)) << "0xFFFF cannot be in a range";

    BitmapFontWriter many(1);
    // Even codes 0 to 510: 256 codes with no two adjacent, so 256 ranges, one more than the
    // one-byte range count holds.
    for (unsigned code = 0; code < 256 * 2; code += 2)
        many.Add(static_cast<std::uint16_t>(code), Image(1, 1, {1}));
    EXPECT_FALSE(many.Build(bytes, error)) << "256 ranges";
}

// Bitmap text: a font whose glyphs are easy to find on a surface.
class BitmapTextTest : public ::testing::Test {
protected:
    // Cell height 2. 'A' is 2 wide and fully inked; 'h' is 1 wide with coverage 50 on top and 0
    // below. 0x8140 is 3 wide and 0x8100 is 1 wide, both fully inked. The surface is 40 × 20 and
    // white.
    void SetUp() override {
        BitmapFontWriter writer(2);
        writer.Add('A', Image(2, 2, {100, 100, 100, 100}));
        writer.Add('h', Image(1, 2, {50, 0}));
        writer.Add(0x8140, Image(3, 2, std::vector<std::uint8_t>(6, 100)));
        writer.Add(0x8100, Image(1, 2, {100, 100}));
        std::string bytes, error;
        ASSERT_TRUE(writer.Build(bytes, error)) << error;
        ASSERT_TRUE(font.LoadBytes(bytes));
        surface.Create(40, 20);
        surface.Fill(0xFFFFFF);
    }

    // The columns of row y holding the text colour, as a string of x values.
    std::string Row(int y) const {
        std::string out;
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.GetPixel(x, y) == kInk) out += std::to_string(x) + " ";
        }
        return out;
    }

    // Draw takes the colour with red and blue swapped against what the surface stores, so kInkRef
    // is drawn and kInk is read back.
    static constexpr std::uint32_t kInk = 0x123456;     // pixel order
    static constexpr std::uint32_t kInkRef = 0x563412;  // the same as COLORREF
    BitmapFont font;
    PixelSurface surface;
};

TEST_F(BitmapTextTest, WalksTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::string row1;  // inked columns on row y
        std::string row2;  // inked columns on row y + cell height + 2
        int lastWidth;
    } cases[] = {
        {"pen moves by width + 4", "AA", "1 2 7 8 ", "", 2},
        {"missing glyph advances 4", "?A", "5 6 ", "", 2},
        {"control bytes skipped",
         "\t\x01\x1F"
         "A",
         "1 2 ", "", 2},
        {"\\n back to x and down", "A\nA", "1 2 ", "1 2 ", 2},
        {"\\r\\n moves down once", "A\r\nA", "1 2 ", "1 2 ", 2},
        {"two-byte code",
         "\x81\x40"
         "A",
         "1 2 3 8 9 ", "", 2},
        {"lead byte at the end takes the zero", "A\x81", "1 2 7 ", "", 1},
        {"NUL ends the text", std::string("A\0A", 3), "1 2 ", "", 2},
        {"nothing drawn", "?", "", "", 0},
    };
    for (const Case& c : cases) {
        surface.Fill(0xFFFFFF);
        // Text starts at (1, 3). Draw returns the width of the last glyph drawn, or 0. Worked:
        // "AA" inks columns 1 and 2, then 1 + 2 + 4 = 7 and 8. A lead byte of 0x81 joins the next
        // byte into one code, and at the end it joins the terminating zero, drawing 0x8100.
        EXPECT_EQ(BitmapText::Draw(surface, font, 1, 3, c.text, kInkRef), c.lastWidth) << c.name;
        EXPECT_EQ(Row(3), c.row1) << c.name;
        // A newline returns to the start x and moves down by the cell height 2 plus 2, so the
        // second line starts at row 7.
        EXPECT_EQ(Row(3 + 2 + 2), c.row2) << c.name;
    }
}

TEST_F(BitmapTextTest, PartialCoverageBlendsAndClipHolds) {
    BitmapText::Draw(surface, font, 0, 0, "h", 0x000000);
    // Coverage 50 -> weight 127: 255 - 255 x 127 / 256 = 128 per channel.
    EXPECT_EQ(surface.GetPixel(0, 0), 0x808080);
    EXPECT_EQ(surface.GetPixel(0, 1), 0xFFFFFF);  // coverage 0 leaves the pixel

    surface.Fill(0xFFFFFF);
    // Only columns 0 and 1 may change. The first 'A' drawn at -1 covers -1 and 0, and the second
    // at 5 and 6 falls outside the clip.
    surface.SetClip(0, 0, 2, 20);
    BitmapText::Draw(surface, font, -1, 0, "AA", kInkRef);
    EXPECT_EQ(Row(0), "0 ");
    // Starting from the int limits, with a newline moving further down, Draw must return without a
    // fatal failure.
    EXPECT_NO_FATAL_FAILURE(
        BitmapText::Draw(surface, font, 2147483647, -2147483647 - 1, "A\nA", kInkRef));
}

TEST_F(BitmapTextTest, ScaleEnlargesEveryPixelAndDistance) {
    // The text mixes a full glyph, a partial one, a missing one, the two-byte code and a newline.
    const std::string text = "Ah?\x81\x40\nhA";
    PixelSurface small(40, 20);
    small.Fill(0xFFFFFF);
    const int width = BitmapText::Draw(small, font, 1, 1, text, kInkRef);
    // At scale 2 from (2, 2), each pixel of the unscaled drawing at (1, 1) must become a 2 × 2
    // block, and the returned width stays unscaled.
    EXPECT_EQ(BitmapText::Draw(surface, font, 2, 2, text, kInkRef, 2), width);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            ASSERT_EQ(surface.GetPixel(x, y), small.GetPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    EXPECT_NO_FATAL_FAILURE(
        BitmapText::Draw(surface, font, 2147483647, -2147483647 - 1, "A\nA", kInkRef, 16));
}

TEST_F(BitmapTextTest, UnloadedOrAf10FontAdvancesByCell) {
    BitmapFont none;
    EXPECT_FALSE(none.Load("/nonexistent/font"));
    // An unloaded font draws nothing and returns 0.
    EXPECT_EQ(BitmapText::Draw(surface, none, 0, 0, "AAA", kInkRef), 0);
    EXPECT_EQ(Row(0), "");

    // AF10 with cell 3 x 1: a missing glyph moves the pen by 3 + 4.
    std::string s = Header("AF10", 3, 1, 1);
    Put16(s, 'A');
    Put16(s, 'B');
    Put32(s, 15);
    s += std::string("\x02\x64\x64\x64", 4);
    ASSERT_TRUE(font.LoadBytes(s));
    surface.Fill(0xFFFFFF);
    EXPECT_EQ(BitmapText::Draw(surface, font, 0, 0, "?A", kInkRef), 2);
    EXPECT_EQ(Row(0), "7 8 ");
}

}  // namespace
