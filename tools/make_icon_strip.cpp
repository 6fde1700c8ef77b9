// Writes a strip of small square images side by side as a PNG with an alpha
// channel, from a pixel-art source, and reads it back with Qt's own decoder,
// failing when any pixel or the size differs.
//
//   make_icon_strip <source.txt> <strip name> <output.png>
//
// The source: lines starting with ';' are comments. First the settings:
// "size <pixels>", one line per strip "strip <name> <image> <image> …", and
// the palette, one line per colour "<character> #RRGGBB" ('.' is always
// transparent). Then the images: a line "[name]" followed by its rows, one
// character per pixel; or a line "[name: base]" followed by palette lines
// only, which draws the image `base` with those colours replaced.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

using Palette = std::map<char, QRgb>;

// One image section of the source. colours holds the palette lines given straight after its
// header, which override the shared palette for this image only; an image with a base has no rows
// of its own and borrows them from the end of its base chain.
struct Image {
    std::string base;  // drawn like this image, with `colours` replaced
    Palette colours;
    std::vector<std::string> rows;
};

// strips maps a strip name to its image names in order, and a later "strip" line with the same
// name replaces the earlier list. palette is the shared palette, consulted after an image's own
// colours and those of its bases. size lies in 1..256 once ParseSource succeeds.
struct Source {
    int size = 0;
    std::map<std::string, std::vector<std::string>> strips;
    Palette palette;
    std::map<std::string, Image> images;
};

// Returns 1 as the exit status. It deletes a partly written output so that a failed run leaves no
// file behind; callers pass "" for output until something has been written.
int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_icon_strip: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

// Accepts exactly "<key> #RRGGBB", nine characters. A '.' key is refused because '.' is fixed as
// transparent, so such a line falls through to the other cases.
bool ParseColour(const std::string& line, char& key, QRgb& colour) {
    if (line.size() != 9 || line[1] != ' ' || line[2] != '#' || line[0] == '.') return false;
    if (line.find_first_not_of("0123456789abcdefABCDEF", 3) != std::string::npos) return false;
    key = line[0];
    // qRgb(0,0,0) is opaque black, 0xFF000000, so OR-ing in the hex value gives full alpha: "r
    // #ff8000" yields 0xFFFF8000.
    colour = qRgb(0, 0, 0) | static_cast<QRgb>(std::strtoul(line.c_str() + 3, nullptr, 16));
    return true;
}

// Splits on any run of whitespace, so empty words never appear.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool ParseSource(const std::string& text, Source& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    // image points into out.images; std::map keeps element addresses stable when later names are
    // inserted, so the pointer stays valid. Once it is set, every line that is not a colour or
    // header is taken as a row, so settings must come before the first image header.
    Image* image = nullptr;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing carriage return so files with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Numbers count blank and comment lines too, so messages match the line numbers of the
        // file.
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == ';') continue;
        char key = 0;
        QRgb colour = 0;
        if (line.front() == '[' && line.back() == ']') {
            const std::string inside = line.substr(1, line.size() - 2);
            const std::size_t colon = inside.find(':');
            // Without a colon, find returns npos and substr takes the whole bracket content as the
            // name.
            const std::string name = inside.substr(0, colon);
            if (name.empty() || out.images.count(name)) {
                error = where + "image name empty or repeated";
                return false;
            }
            image = &out.images[name];
            if (colon != std::string::npos) {
                const std::vector<std::string> base = Words(inside.substr(colon + 1));
                if (base.size() != 1) {
                    error = where + "expected \"[name: base]\"";
                    return false;
                }
                image->base = base.front();
            }
        } else if (ParseColour(line, key, colour)) {
            Palette& palette = image ? image->colours : out.palette;
            // A colour line after the image's first row is refused, so an image's own palette must
            // sit between its header and its rows.
            if (palette.count(key) || (image && !image->rows.empty())) {
                error = where + "colour repeated or among the rows";
                return false;
            }
            palette[key] = colour;
        } else if (image) {
            if (!image->base.empty()) {
                error = where + "a recoloured image takes colours only";
                return false;
            }
            image->rows.push_back(line);
        } else {
            const std::vector<std::string> words = Words(line);
            if (words.size() == 2 && words[0] == "size") {
                // A non-numeric value becomes 0 through atoi, which the range check below rejects;
                // when "size" is repeated, the last one counts.
                out.size = std::atoi(words[1].c_str());
            } else if (words.size() >= 3 && words[0] == "strip") {
                out.strips[words[1]].assign(words.begin() + 2, words.end());
            } else {
                error = where + "neither a setting, a colour nor an image";
                return false;
            }
        }
    }
    if (out.size <= 0 || out.size > 256) {
        error = "\"size\" missing or out of range";
        return false;
    }
    return true;
}

// The image's colour at a pixel character, following its bases.
bool Lookup(const Source& source, const Image& image, char c, QRgb& colour, int depth = 0) {
    // '.' is tested first so that no palette line, shared or per image, can give it a colour.
    if (c == '.') {
        colour = qRgba(0, 0, 0, 0);
        return true;
    }
    if (const auto own = image.colours.find(c); own != image.colours.end()) {
        colour = own->second;
        return true;
    }
    // Order of precedence: the image's own colours, then its base's (recursively), then the shared
    // palette. The depth cap stops a cycle of bases from recursing forever; once the cap is
    // reached, the shared palette is used.
    if (!image.base.empty() && depth < 8) {
        const auto base = source.images.find(image.base);
        if (base != source.images.end()) return Lookup(source, base->second, c, colour, depth + 1);
    }
    const auto shared = source.palette.find(c);
    if (shared == source.palette.end()) return false;
    colour = shared->second;
    return true;
}

// Follows the base chain to the image that owns the rows: with [c: b], [b: a], [a], it returns a
// after two hops. It returns null when a base is missing or the chain runs past 8 hops, as in a
// cycle.
const Image* Rows(const Source& source, const Image& image) {
    const Image* at = &image;
    for (int depth = 0; at && !at->base.empty() && depth < 8; ++depth) {
        const auto base = source.images.find(at->base);
        at = base == source.images.end() ? nullptr : &base->second;
    }
    return at && at->base.empty() ? at : nullptr;
}

bool Draw(const Source& source, const std::string& name, QImage& strip, int slot,
          std::string& error) {
    const auto found = source.images.find(name);
    // Rows come from the root of the chain, but colours are looked up from found->second below, so
    // a recoloured image's own colours replace those of its base.
    const Image* rows = found == source.images.end() ? nullptr : Rows(source, found->second);
    if (!rows) {
        error = "image \"" + name + "\" or its base is missing";
        return false;
    }
    if (static_cast<int>(rows->rows.size()) != source.size) {
        error = "image \"" + name + "\" is not " + std::to_string(source.size) + " rows high";
        return false;
    }
    for (int y = 0; y < source.size; ++y) {
        const std::string& row = rows->rows[static_cast<std::size_t>(y)];
        if (static_cast<int>(row.size()) != source.size) {
            error = "image \"" + name + "\" row " + std::to_string(y + 1) + " is not " +
                    std::to_string(source.size) + " pixels wide";
            return false;
        }
        for (int x = 0; x < source.size; ++x) {
            QRgb colour = 0;
            if (!Lookup(source, found->second, row[static_cast<std::size_t>(x)], colour)) {
                error = "image \"" + name + "\": '" + std::string(1, row[x]) + "' has no colour";
                return false;
            }
            // Slots sit side by side: with size 16, slot 2 covers x 32 to 47 at every y.
            strip.setPixel(slot * source.size + x, y, colour);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt finds its PNG reader among the image plugins.
    QCoreApplication app(argc, argv);
    if (argc != 4) return Fail("", "usage: make_icon_strip <source.txt> <strip> <output.png>");
    const std::string sourceFile = argv[1];
    const std::string stripName = argv[2];
    const std::string output = argv[3];

    std::string text;
    if (!ReadWholeFile(sourceFile, text)) return Fail("", "cannot read " + sourceFile);
    Source source;
    std::string error;
    if (!ParseSource(text, source, error)) return Fail("", sourceFile + ": " + error);
    const auto strip = source.strips.find(stripName);
    if (strip == source.strips.end())
        return Fail("", sourceFile + ": no strip \"" + stripName + "\"");

    const int count = static_cast<int>(strip->second.size());
    // The width is count × size; a strip line needs at least one image name, so count is at least
    // 1.
    QImage image(count * source.size, source.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int slot = 0; slot < count; ++slot) {
        if (!Draw(source, strip->second[static_cast<std::size_t>(slot)], image, slot, error))
            return Fail("", sourceFile + ": " + error);
    }

    // The PNG is encoded in memory first, so the file is written in a single WriteWholeFile call.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") ||
        !WriteWholeFile(output,
                        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return Fail(output, "cannot write " + output);

    // The result is converted to ARGB32 so that pixel() yields values comparable with the drawn
    // image, whatever format the decoder returned.
    const QImage check =
        QImage(QString::fromStdString(output), "PNG").convertToFormat(QImage::Format_ARGB32);
    if (check.size() != image.size()) return Fail(output, output + " reads back in another size");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The first differing pixel fails the run, and Fail deletes the written file.
            if (check.pixel(x, y) != image.pixel(x, y))
                return Fail(output, output + ": pixel " + std::to_string(x) + ", " +
                                        std::to_string(y) + " reads back wrong");
        }
    }
    return 0;
}
