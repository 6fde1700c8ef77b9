// Writes a GIF89a picture from its pixel-art source and reads it back with
// Qt's own decoder, failing when any pixel or the size differs.
//
//   make_gif <source.txt> <output.gif> <width> <height>
//
// The source: lines starting with ';' are comments; then the palette, one
// line per colour "<character> #RRGGBB"; then a line "[pixels]" and the rows
// of the picture, one character per pixel.
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GifEncoder.h"
#include "PixelArt.h"

namespace {

// Turns a palette-and-pixels text into a Picture, encodes it with GifEncoder and checks the
// written GIF against the picture through Qt's GIF reader. ParseSource fills the palette in the
// order the colours are declared, so each source character maps to its declaration position, and
// stores one such index per pixel, row after row. main then requires the parsed size to match the
// width and height arguments before encoding, and compares the RGB of every decoded pixel with the
// palette colour it was given.
struct Picture {
    // Colours as 0xRRGGBB without alpha; a pixel's index is its colour's position in this vector.
    std::vector<std::uint32_t> palette;
    // One palette index per pixel, rows in order, so pixel (x, y) sits at y * width + x.
    std::vector<std::uint8_t> indices;
    int width = 0;
    int height = 0;
};

int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_gif: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

bool ParseColour(const std::string& text, std::uint32_t& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    if (text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
    // The digits were checked above, so strtoul reads all six: "#ff8000" becomes 0xFF8000.
    colour = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16));
    return true;
}

bool ParseSource(const std::string& text, Picture& out, std::string& error) {
    std::map<char, std::uint8_t> indexOf;
    std::istringstream in(text);
    std::string line;
    bool inPixels = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == ';') continue;
        // Until "[pixels]" every non-comment line must be a palette entry; after it every line is
        // a row, so a palette line placed after the marker is treated as pixels.
        if (!inPixels) {
            std::uint32_t colour = 0;
            if (line == "[pixels]") {
                inPixels = true;
            } else if (line.size() == 9 && line[1] == ' ' && ParseColour(line.substr(2), colour)) {
                // A palette line is exactly nine characters: the key, a space and #RRGGBB. A
                // repeated key or a 257th colour fails, since indices are one byte.
                if (indexOf.count(line[0]) || out.palette.size() == 256) {
                    error = where + "colour repeated or more than 256 colours";
                    return false;
                }
                indexOf[line[0]] = static_cast<std::uint8_t>(out.palette.size());
                out.palette.push_back(colour);
            } else {
                error = where + "expected \"<character> #RRGGBB\" or \"[pixels]\"";
                return false;
            }
            continue;
        }
        // The first row sets the width and every later row must match it, so rows of 5, 5 and 4
        // characters fail at the third.
        if (out.height > 0 && static_cast<int>(line.size()) != out.width) {
            error = where + "row length differs from the first row";
            return false;
        }
        out.width = static_cast<int>(line.size());
        ++out.height;
        for (char c : line) {
            const auto slot = indexOf.find(c);
            if (slot == indexOf.end()) {
                error = where + "'" + std::string(1, c) + "' is not in the palette";
                return false;
            }
            out.indices.push_back(slot->second);
        }
    }
    // A source with a palette but no rows, or with no "[pixels]" line at all, fails here.
    if (out.height == 0) {
        error = "no pixels";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt finds its GIF reader among the image plugins.
    QCoreApplication app(argc, argv);
    if (argc != 5) return Fail("", "usage: make_gif <source.txt> <output.gif> <width> <height>");
    const std::string source = argv[1];
    const std::string output = argv[2];
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);

    std::string text;
    if (!ReadWholeFile(source, text)) return Fail("", "cannot read " + source);
    Picture picture;
    std::string error;
    if (!ParseSource(text, picture, error)) return Fail("", source + ": " + error);
    if (picture.width != width || picture.height != height) {
        return Fail("", source + ": expected " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    const std::string bytes = GifEncoder::Encode(width, height, picture.palette, picture.indices);
    if (bytes.empty() || !WriteWholeFile(output, bytes))
        return Fail(output, "cannot write " + output);

    // Decoding the file from disk checks both the bytes that were written and that Qt's reader
    // accepts them.
    const QImage check(QString::fromStdString(output), "GIF");
    if (check.width() != width || check.height() != height)
        return Fail(output, output + " does not read back as " + std::to_string(width) + " x " +
                                std::to_string(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t want =
                picture.palette[picture.indices[static_cast<std::size_t>(y * width + x)]];
            // Only the low 24 bits are compared, dropping the alpha byte Qt returns, so 0xFFFF8000
            // from pixel() matches the palette colour 0xFF8000.
            if ((check.pixel(x, y) & 0xFFFFFFu) != want)
                return Fail(output, output + ": pixel " + std::to_string(x) + ", " +
                                        std::to_string(y) + " reads back wrong");
        }
    }
    return 0;
}
