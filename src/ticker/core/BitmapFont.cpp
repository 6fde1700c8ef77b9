/*
 * Loads a bitmap font file into memory, parses its header and range table, and decodes glyphs on
 * request. Load reads the file and hands the bytes to LoadBytes. Locate finds a glyph's bytes for
 * GlyphWidth and Glyph, checking each offset against the stored bytes, and DecodeRuns expands
 * run-length coded data. Both loaders clear first, so after a failure the font is empty.
 */
#include "BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kRangeSize = 8;
constexpr std::size_t kIndexEntrySize = 8;

// The bytes are little-endian: 0x34 0x12 reads as 0x1234.
std::uint32_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Read32(const std::uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool BitmapFont::Load(const std::string& path) {
    Clear();
    // The deleter closes the file on every return path.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got == 0) break;
        // The size is checked before appending, so no more than kMaxFileSize bytes are ever held.
        if (bytes.size() + got > kMaxFileSize) return false;
        bytes.append(buffer, got);
    }
    // fread returns 0 both at end of file and on an error; ferror tells the two apart.
    if (std::ferror(file.get())) return false;
    return LoadBytes(bytes);
}

bool BitmapFont::LoadBytes(std::string_view bytes) {
    Clear();
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxFileSize) return false;
    const std::string_view magic = bytes.substr(0, 4);
    int version = 0;
    if (magic == "AF10")
        version = 1;
    else if (magic == "AF20")
        version = 2;
    else if (magic == "AF30")
        version = 3;
    else
        return false;

    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // There are at most 255 ranges, so the header and range table need at most 7 + 255 x 8 = 2047
    // bytes.
    const std::size_t rangeCount = data[6];
    // Only the range table is checked here; the offsets it holds are checked in Locate at each
    // look-up.
    if (bytes.size() < kHeaderSize + rangeCount * kRangeSize) return false;

    bytes_.assign(data, data + bytes.size());
    version_ = version;
    if (version == 3) {
        // Version 3 leaves cellWidth_ at 0; its glyph widths come from each glyph record.
        compressed_ = data[4] == 1;
    } else {
        cellWidth_ = data[4];
    }
    cellHeight_ = data[5];
    for (std::size_t i = 0; i < rangeCount; ++i) {
        const std::uint8_t* record = data + kHeaderSize + i * kRangeSize;
        ranges_.push_back({static_cast<std::uint16_t>(Read16(record)),
                           static_cast<std::uint16_t>(Read16(record + 2)), Read32(record + 4)});
    }
    return true;
}

void BitmapFont::Clear() {
    bytes_.clear();
    version_ = cellWidth_ = cellHeight_ = 0;
    compressed_ = false;
    ranges_.clear();
}

BitmapFont::Location BitmapFont::Locate(std::uint32_t code) const {
    const CodeRange* range = nullptr;
    // The scan is linear, so when ranges overlap, the first one listed wins.
    for (const CodeRange& r : ranges_) {
        if (r.first <= code && code < r.end) {
            range = &r;
            break;
        }
    }
    // Version 2 glyphs get no location, so they have width 0 and are never drawn.
    if (!range || version_ == 2) return {};

    // Sizes in 64 bits: 255 x 255 cells and 32-bit offsets cannot overflow.
    const std::uint64_t size = bytes_.size();
    const std::uint64_t index = code - range->first;
    Location where;
    if (version_ == 1) {
        const std::uint64_t cell = static_cast<std::uint64_t>(cellWidth_) * cellHeight_;
        // With 8 x 12 cells (96 bytes), code first + 3 and offset 100, the width byte is at 100 +
        // 3 x 97 = 391 and the cell at 392 to 487, which needs at least 488 file bytes.
        const std::uint64_t at = range->offset + index * (cell + 1);
        if (at + 1 + cell > size) return {};
        where.width = std::min<int>(bytes_[at], cellWidth_);
        where.data = at + 1;
        where.length = cell;
        where.rowLength = cellWidth_;
    } else {
        const std::uint64_t entry = range->offset + index * kIndexEntrySize;
        if (entry + kIndexEntrySize > size) return {};
        // Bytes 0 and 1 of the entry are skipped.
        const std::uint64_t length = Read16(&bytes_[entry + 2]);
        const std::uint64_t record = Read32(&bytes_[entry + 4]);
        // The stored length is a byte count; for coded data it can differ from width x cell
        // height.
        if (record + 1 + length > size) return {};
        where.width = bytes_[record];
        where.data = record + 1;
        where.length = length;
        where.rowLength = where.width;
    }
    // A zero width byte means the code has no glyph.
    if (where.width == 0) return {};
    return where;
}

int BitmapFont::GlyphWidth(std::uint32_t code) const {
    return Locate(code).width;
}

bool BitmapFont::Glyph(std::uint32_t code, GlyphImage& out) const {
    // `out` is reset first so that it is empty on every false return.
    out = GlyphImage();
    const Location where = Locate(code);
    if (where.width == 0) return false;
    out.width = where.width;
    out.height = cellHeight_;
    const std::size_t size = static_cast<std::size_t>(where.width) * cellHeight_;
    const std::uint8_t* data = bytes_.data() + where.data;
    if (version_ == 3 && compressed_) {
        // compressed_ is only ever set for version 3.
        out.coverage = DecodeRuns(data, where.length, size);
    } else if (where.rowLength == where.width) {
        out.coverage.assign(size, 0);
        // At most the stored length is copied; the rest stays 0, and bytes beyond the image are
        // dropped.
        std::memcpy(out.coverage.data(), data, std::min(size, where.length));
    } else {
        // Version 1 glyph narrower than its cell: take the left part of each row.
        out.coverage.assign(size, 0);
        // Each row lies within the cell that Locate checked, so every copy stays in bounds.
        for (int y = 0; y < cellHeight_; ++y) {
            std::memcpy(&out.coverage[static_cast<std::size_t>(y) * where.width],
                        data + static_cast<std::size_t>(y) * where.rowLength, where.width);
        }
    }
    return true;
}

std::vector<std::uint8_t> BitmapFont::DecodeRuns(const std::uint8_t* data, std::size_t length,
                                                 std::size_t outputSize) {
    std::vector<std::uint8_t> out;
    out.reserve(outputSize);
    std::size_t i = 0;
    while (i < length && out.size() < outputSize) {
        const std::uint8_t b = data[i++];
        if (b & 0x80) {
            if (i >= length) break;  // a run byte without its value
            const std::uint8_t value = data[i++];
            // A run is clipped to the room left, and 0x80 is a run of 0; for example, 0x83 0x64
            // 0x05 decodes to 100, 100, 100, 5.
            const std::size_t count = std::min<std::size_t>(b & 0x7F, outputSize - out.size());
            out.insert(out.end(), count, value);
        } else {
            out.push_back(b);
        }
    }
    out.resize(outputSize, 0);
    return out;
}
