// Writes a label image (32-bit width, height, then one 32-bit coverage value
// 0..256 per pixel) from its pixel-art source and reads it back.
//
//   make_label <source.txt> <output> <width> <height>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PixelArt.h"
#include "ticker/core/LabelImage.h"

namespace {

// Coverage per pixel level: empty, light, strong, full (256 replaces).
constexpr std::int32_t kCoverage[] = {0, 85, 170, 256};

// Returns 1 as the exit status, deleting the output when one is named so that a failed check
// leaves no file.
int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_label: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Fail("", "usage: make_label <source.txt> <output> <width> <height>");
    const std::string source = argv[1];
    const std::string output = argv[2];
    // atoi yields 0 for non-numeric text, which the size check against the picture below then
    // rejects.
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);

    std::string text;
    if (!ReadWholeFile(source, text)) return Fail("", "cannot read " + source);
    PixelArtFile art;
    std::string error;
    if (!ParsePixelArt(text, art, error)) return Fail("", source + ": " + error);
    // The source must hold a single picture whose row count equals height and whose first row's
    // length equals width.
    if (art.blocks.size() != 1 || static_cast<int>(art.blocks[0].rows.size()) != height ||
        static_cast<int>(art.blocks[0].rows[0].size()) != width) {
        return Fail("", source + ": expected one picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    }
    std::vector<std::int32_t> values;
    for (const std::string& row : art.blocks[0].rows) {
        // Each pixel character maps through PixelLevel to an index into kCoverage, row by row from
        // the top, giving width × height values in reading order.
        for (char c : row) values.push_back(kCoverage[PixelLevel(c)]);
    }
    const std::string bytes = LabelImage::Encode(width, height, values);
    if (!WriteWholeFile(output, bytes)) return Fail(output, "cannot write " + output);

    std::string written;
    // The written file is parsed back and its width, height and every value are compared with what
    // was encoded; any difference fails the run and removes the output.
    LabelImage check;
    if (!ReadWholeFile(output, written) || !check.Parse(written) || check.Width() != width ||
        check.Height() != height || check.Values() != values) {
        return Fail(output, output + " does not read back");
    }
    return 0;
}
