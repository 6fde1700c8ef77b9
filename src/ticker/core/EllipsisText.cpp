#include "EllipsisText.h"

#include <vector>

namespace EllipsisText {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

std::string_view TruncateBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Back up over at most three continuation bytes to the character's start.
    for (int i = 0; i < 3 && end > 0 && IsContinuation(static_cast<unsigned char>(text[end]));
         ++i) {
        --end;
    }
    return text.substr(0, end);
}

std::string Fit(std::string_view text, int maxWidth, TextMeasurer& measurer) {
    text = TruncateBytes(text, kMaxBytes);
    if (measurer.TextWidth(text) <= maxWidth) return std::string(text);

    // Every place the text may be cut: the start of each character.
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) cuts.push_back(i);
    }
    // Binary search for the longest beginning that fits with the ellipsis;
    // widths grow with the length, so the first cut (empty) is the fallback.
    std::size_t low = 0;
    std::size_t high = cuts.size();  // cuts[high] would be the whole text, known too wide
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        std::string candidate(text.substr(0, cuts[middle]));
        candidate += kEllipsis;
        if (measurer.TextWidth(candidate) <= maxWidth) {
            low = middle;
        } else {
            high = middle;
        }
    }
    std::string out(text.substr(0, cuts[low]));
    out += kEllipsis;
    return out;
}

}  // namespace EllipsisText
