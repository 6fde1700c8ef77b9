#include "GifEncoder.h"

#include <algorithm>

namespace {

void PutWord(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Packs codes least significant bit first and cuts the bytes into the
// format's sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    void Put(unsigned code, int width) {
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish(std::string& out) {
        if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
        for (std::size_t at = 0; at < bytes_.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, bytes_.size() - at);
            out.push_back(static_cast<char>(length));
            out.append(bytes_, at, length);
        }
        out.push_back('\0');
    }

private:
    std::string bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

}  // namespace

std::string GifEncoder::Encode(int width, int height, const std::vector<std::uint32_t>& palette,
                               const std::vector<std::uint8_t>& indices) {
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) return {};
    if (palette.empty() || palette.size() > 256) return {};
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    for (std::uint8_t index : indices) {
        if (index >= palette.size()) return {};
    }

    int tableBits = 1;
    while ((1u << tableBits) < palette.size()) ++tableBits;

    std::string out = "GIF89a";
    PutWord(out, width);
    PutWord(out, height);
    // Global table present, colour resolution and table size from tableBits.
    out.push_back(static_cast<char>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back('\0');  // background colour index
    out.push_back('\0');  // no aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        const std::uint32_t colour = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        out.push_back(static_cast<char>((colour >> 16) & 0xFF));
        out.push_back(static_cast<char>((colour >> 8) & 0xFF));
        out.push_back(static_cast<char>(colour & 0xFF));
    }

    out.push_back(',');  // image descriptor: at 0, 0, the full size, no local table
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, width);
    PutWord(out, height);
    out.push_back('\0');

    // The format needs a minimum code size of at least 2.
    const int minimumCodeSize = tableBits < 2 ? 2 : tableBits;
    const unsigned clearCode = 1u << minimumCodeSize;
    const int codeWidth = minimumCodeSize + 1;
    // A decoder adds an entry for every code after the first one following a
    // clear and widens its codes once the next free entry reaches
    // 2^codeWidth; after clearCode - 2 literals it is one entry short of that.
    const std::size_t literalsPerClear = clearCode - 2;
    out.push_back(static_cast<char>(minimumCodeSize));
    CodeWriter codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % literalsPerClear == 0) codes.Put(clearCode, codeWidth);
        codes.Put(indices[i], codeWidth);
    }
    codes.Put(clearCode + 1, codeWidth);  // end of information
    codes.Finish(out);

    out.push_back(';');  // trailer
    return out;
}
