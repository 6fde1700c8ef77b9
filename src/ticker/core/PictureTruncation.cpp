#include "PictureTruncation.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint64_t kLargestSide = 0xFFFF;

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t Little16(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
    return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}

// Skips a chain of sub-blocks (a length byte, that many bytes, ..., 0);
// false when the data ends first.
bool SkipSubBlocks(std::string_view bytes, std::size_t& at) {
    while (at < bytes.size()) {
        const std::size_t length = Byte(bytes, at++);
        if (length == 0) return true;
        at += length;
    }
    return false;
}

std::size_t ColourTableBytes(std::uint32_t flags) {
    return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
}

bool GifTruncated(std::string_view bytes) {
    std::size_t at = 13;  // signature and logical screen descriptor
    if (bytes.size() < at) return true;
    at += ColourTableBytes(Byte(bytes, 10));
    while (at < bytes.size()) {
        switch (Byte(bytes, at)) {
            case 0x21:  // extension: a label, then sub-blocks
                at += 2;
                if (!SkipSubBlocks(bytes, at)) return true;
                break;
            case 0x2C: {  // image: descriptor, local table, code size, data
                if (bytes.size() < at + 10) return true;
                at += 10 + ColourTableBytes(Byte(bytes, at + 9));
                if (at >= bytes.size()) return true;
                ++at;  // the LZW minimum code size
                return !SkipSubBlocks(bytes, at);
            }
            default:  // the trailer or garbage before any image: nothing to show
                return false;
        }
    }
    return true;
}

bool JpegTruncated(std::string_view bytes) {
    // Entropy-coded data stuffs every 0xFF with 0x00, so 0xFF 0xD9 after the
    // first scan can only be the end-of-image marker.
    const std::size_t scan = bytes.find("\xFF\xDA", 2);
    return scan == std::string_view::npos || bytes.find("\xFF\xD9", scan) == std::string_view::npos;
}

bool BmpTruncated(std::string_view bytes) {
    if (bytes.size() < 26) return true;
    const std::uint64_t dataOffset = Little32(bytes, 10);
    const std::uint32_t headerSize = Little32(bytes, 14);
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint64_t imageSize = 0;
    if (headerSize == 12) {  // the old core header: 16-bit sizes
        width = Little16(bytes, 18);
        height = Little16(bytes, 20);
        bitsPerPixel = Little16(bytes, 24);
    } else {
        if (bytes.size() < 38) return true;
        const auto signedWidth = static_cast<std::int32_t>(Little32(bytes, 18));
        const auto signedHeight = static_cast<std::int32_t>(Little32(bytes, 22));
        width = signedWidth < 0 ? 0 : static_cast<std::uint64_t>(signedWidth);
        // A negative height means rows stored top-down.
        height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(signedHeight)));
        bitsPerPixel = Little16(bytes, 28);
        compression = Little32(bytes, 30);
        imageSize = Little32(bytes, 34);
    }
    // Beyond this, the size limits refuse the picture anyway; the product
    // below could overflow.
    if (width > kLargestSide || height > kLargestSide) return false;
    std::uint64_t pixelBytes = 0;
    if (compression == 0 || compression == 3) {  // rows of whole 32-bit words
        pixelBytes = (width * bitsPerPixel + 31) / 32 * 4 * height;
    } else {
        pixelBytes = imageSize;  // run-length data: only the header knows
    }
    return bytes.size() < dataOffset + pixelBytes;
}

}  // namespace

bool PictureTruncation::IsTruncated(std::string_view bytes) {
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return GifTruncated(bytes);
    if (bytes.starts_with("\xFF\xD8")) return JpegTruncated(bytes);
    if (bytes.starts_with("BM")) return BmpTruncated(bytes);
    return false;
}
