// Writes one of the ticker's bitmap fonts ("AF30", run-length coded) from its
// pixel-art source, then reads the file back and fails unless every glyph
// decodes to its source and every code the ticker draws is present.
//
//   make_bitmap_font <source.glyphs> <output> <codes that must exist>
//
// The source sets "height <cell height>" and holds one block per glyph,
// named by the character ("[n]") or by a hexadecimal code ("[0x8140]").
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "PixelArt.h"
#include "ticker/core/BitmapFont.h"
#include "ticker/core/BitmapFontWriter.h"

namespace {

// Coverage per pixel level: empty, light, strong, full.
constexpr std::uint8_t kCoverage[] = {0, 35, 65, 100};

int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_bitmap_font: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

bool CodeOf(const std::string& name, std::uint16_t& code) {
    if (name.size() == 1) {
        code = static_cast<unsigned char>(name[0]);
        return true;
    }
    if (name.size() > 2 && name.size() <= 6 && name.compare(0, 2, "0x") == 0) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(name.c_str() + 2, &end, 16);
        if (*end != '\0' || value > 0xFFFE) return false;
        code = static_cast<std::uint16_t>(value);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("", "usage: make_bitmap_font <source.glyphs> <output> <codes>");
    const std::string source = argv[1];
    const std::string output = argv[2];
    const std::string required = argv[3];

    std::string text;
    if (!ReadWholeFile(source, text)) return Fail("", "cannot read " + source);
    PixelArtFile art;
    std::string error;
    if (!ParsePixelArt(text, art, error)) return Fail("", source + ": " + error);
    const int height = std::atoi(art.settings["height"].c_str());
    if (height < 1 || height > 255) return Fail("", source + ": \"height\" must be 1..255");

    BitmapFontWriter writer(height);
    std::map<std::uint16_t, GlyphImage> glyphs;
    for (const PixelArtBlock& block : art.blocks) {
        const std::string where = source + ":" + std::to_string(block.line) + ": ";
        std::uint16_t code = 0;
        if (!CodeOf(block.name, code))
            return Fail("", where + "bad glyph name [" + block.name + "]");
        if (static_cast<int>(block.rows.size()) != height) {
            return Fail("",
                        where + "a glyph must have exactly " + std::to_string(height) + " rows");
        }
        GlyphImage glyph;
        glyph.width = static_cast<int>(block.rows.front().size());
        glyph.height = height;
        for (const std::string& row : block.rows) {
            for (char c : row) glyph.coverage.push_back(kCoverage[PixelLevel(c)]);
        }
        if (!writer.Add(code, glyph))
            return Fail("", where + "glyph rejected (duplicate or too wide)");
        glyphs[code] = glyph;
    }

    std::string bytes;
    if (!writer.Build(bytes, error)) return Fail("", source + ": " + error);
    if (!WriteWholeFile(output, bytes)) return Fail(output, "cannot write " + output);

    // Read the written file back as the ticker will.
    BitmapFont font;
    if (!font.Load(output)) return Fail(output, output + " does not load");
    if (font.Version() != 3 || !font.Compressed() || font.CellHeight() != height) {
        return Fail(output, output + " has a wrong header");
    }
    for (const auto& [code, want] : glyphs) {
        GlyphImage got;
        if (!font.Glyph(code, got) || got.width != want.width || got.coverage != want.coverage ||
            font.GlyphWidth(code) != want.width) {
            return Fail(output, "glyph " + std::to_string(code) + " does not read back");
        }
    }
    for (unsigned char c : required) {
        if (font.GlyphWidth(c) == 0) {
            return Fail(output, std::string("the ticker draws \"") + static_cast<char>(c) +
                                    "\" but " + source + " has no such glyph");
        }
    }
    return 0;
}
