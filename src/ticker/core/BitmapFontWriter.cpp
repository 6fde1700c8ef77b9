/*
 * Collects glyph images keyed by code and serializes them into one byte string: a seven-byte
 * header, a range table, an eight-byte index entry per glyph, then the glyph records. Add only
 * checks and stores. Build walks the ordered map twice, first to group codes into ranges and then
 * to emit index entries and records, so both passes see the codes in the same ascending order.
 * Multi-byte numbers are written low byte first.
 */
#include "BitmapFontWriter.h"

#include <algorithm>

namespace {

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Overwrites four bytes already present in `out`; the caller must have appended at least at + 4
// bytes.
void Patch32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool BitmapFontWriter::Add(std::uint16_t code, const GlyphImage& glyph) {
    // The cell height's own range is not checked here; Build rejects a bad one.
    if (glyphs_.count(code) || glyph.width < 1 || glyph.width > 255 ||
        glyph.height != cellHeight_ ||
        glyph.coverage.size() != static_cast<std::size_t>(glyph.width) * glyph.height ||
        std::any_of(glyph.coverage.begin(), glyph.coverage.end(), [](auto t) { return t > 100; })) {
        return false;
    }
    glyphs_.emplace(code, glyph);
    return true;
}

bool BitmapFontWriter::Build(std::string& out, std::string& error) const {
    out.clear();
    if (cellHeight_ < 1 || cellHeight_ > 255) {
        error = "cell height must be 1..255";
        return false;
    }
    if (glyphs_.empty()) {
        error = "no glyphs";
        return false;
    }

    // Runs of consecutive codes; the end code is exclusive, so 0xFFFF is the
    // last code a range can hold.
    struct Run {
        std::uint32_t first;
        std::uint32_t end;
    };
    std::vector<Run> runs;
    // The map iterates in ascending code order, so codes 65, 66, 67, 70 give the runs [65,68) and
    // [70,71).
    for (const auto& [code, glyph] : glyphs_) {
        // Its exclusive end, 0x10000, would not fit the 16-bit range field.
        if (code == 0xFFFF) {
            error = "code 0xFFFF cannot be stored";
            return false;
        }
        if (!runs.empty() && runs.back().end == code) {
            ++runs.back().end;
        } else {
            runs.push_back({code, static_cast<std::uint32_t>(code) + 1});
        }
    }
    if (runs.size() > 255) {
        error = "more than 255 code ranges";
        return false;
    }

    out = "AF30";
    out.push_back(compress_ ? 1 : 0);
    out.push_back(static_cast<char>(cellHeight_));
    out.push_back(static_cast<char>(runs.size()));
    // The index starts after the 7 header bytes and 8 bytes per range; with two runs it is at 23,
    // and the second run's entries start 3 x 8 bytes later, at 47.
    std::uint32_t indexAt = static_cast<std::uint32_t>(7 + runs.size() * 8);
    for (const Run& run : runs) {
        Put16(out, run.first);
        Put16(out, run.end);
        Put32(out, indexAt);
        indexAt += (run.end - run.first) * 8;
    }

    // The index, with the record offsets filled in as the records are appended.
    const std::size_t indexStart = out.size();
    // Zero placeholders: bytes 2-3 of each entry get the data length and bytes 4-7 the record
    // offset.
    out.append(glyphs_.size() * 8, '\0');
    std::size_t entry = indexStart;
    for (const auto& [code, glyph] : glyphs_) {
        const std::vector<std::uint8_t> data =
            compress_ ? EncodeRuns(glyph.coverage) : glyph.coverage;
        if (data.size() > 0xFFFF) {
            error = "glyph " + std::to_string(code) + " has more than 65535 bytes of data";
            out.clear();
            return false;
        }
        out[entry + 2] = static_cast<char>(data.size() & 0xFF);
        out[entry + 3] = static_cast<char>(data.size() >> 8);
        // The record starts at the current end of the output, with one width byte and then the
        // data.
        Patch32(out, entry + 4, static_cast<std::uint32_t>(out.size()));
        out.push_back(static_cast<char>(glyph.width));
        out.append(data.begin(), data.end());
        entry += 8;
    }
    return true;
}

std::vector<std::uint8_t> BitmapFontWriter::EncodeRuns(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t run = 1;
        while (i + run < data.size() && run < 127 && data[i + run] == data[i]) ++run;
        // A byte with the top bit set always takes the pair form, so a decoder can tell count
        // bytes from literals; the 127 cap keeps 0x80 | run in one byte. For example, {5,5,5,5,7}
        // becomes {0x84,5,7}.
        if (run >= 3 || (data[i] & 0x80)) {
            out.push_back(static_cast<std::uint8_t>(0x80 | run));
            out.push_back(data[i]);
            i += run;
        } else {
            out.push_back(data[i]);
            ++i;
        }
    }
    return out;
}
