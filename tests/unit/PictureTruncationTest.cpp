#include "ticker/core/PictureTruncation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// A 2 x 1 GIF: header, screen, a two-colour table, a graphic control
// extension, the image with its data sub-block, the trailer.
const std::string kGif =
    "GIF89a\x02\x00\x01\x00\x80\x00\x00"
    "\x00\x00\x00\xFF\xFF\xFF"
    "\x21\xF9\x04\x00\x00\x00\x00\x00"
    "\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x44\x0A\x00"
    "\x3B"s;

// A JPEG's outline: an application segment holding a thumbnail's end marker,
// the scan with a stuffed 0xFF, the end-of-image marker.
const std::string kJpeg =
    "\xFF\xD8\xFF\xE1\x00\x06\xFF\xD9\x00\x00"
    "\xFF\xDA\x00\x02\x12\xFF\x00\x34"
    "\xFF\xD9"s;

// A BMP of 3 x 2 pixels at 24 bits: 12-byte rows after a 54-byte header.
std::string Bmp(std::int32_t height, std::uint32_t compression, std::uint32_t imageSize) {
    auto le32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    std::string header = "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(3) +
                         le32(static_cast<std::uint32_t>(height)) + "\x01\x00\x18\x00"s +
                         le32(compression) + le32(imageSize) + std::string(16, '\0');
    return header + std::string(24, '\x7F');
}

}  // namespace

TEST(PictureTruncation, EveryCutBeforeTheImageEndsIsTruncated) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t recognisedFrom;  // shorter prefixes are not taken for this format
        std::size_t completeFrom;    // the shortest prefix with the whole image
    } cases[] = {
        {"GIF", kGif, 6, kGif.size() - 1},  // the trailer is not needed
        {"GIF87a", "GIF87a" + kGif.substr(6), 6, kGif.size() - 1},
        {"JPEG", kJpeg, 2, kJpeg.size()},
        {"BMP bottom-up", Bmp(2, 0, 0), 2, 78},
        {"BMP top-down", Bmp(-2, 0, 0), 2, 78},
        {"BMP run-length", Bmp(2, 1, 10), 2, 64},
    };
    for (const Case& c : cases) {
        for (std::size_t n = c.recognisedFrom; n <= c.bytes.size(); ++n) {
            EXPECT_EQ(PictureTruncation::IsTruncated(std::string_view(c.bytes).substr(0, n)),
                      n < c.completeFrom)
                << c.name << " cut to " << n << " bytes";
        }
    }
}

TEST(PictureTruncation, JudgesOnlyItsOwnFormats) {
    struct Case {
        const char* name;
        std::string bytes;
        bool truncated;
    } cases[] = {
        {"nothing", "", false},
        {"PNG", "\x89PNG\r\n\x1a\n"s, false},
        {"text", "<html>", false},
        {"GIF with no image before its trailer", kGif.substr(0, 19) + "\x3B", false},
        {"GIF whose table is cut", kGif.substr(0, 16), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureTruncation::IsTruncated(c.bytes), c.truncated) << c.name;
}
