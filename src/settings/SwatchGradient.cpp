/*
 * Builds the swatch's per-row colours. SwatchGradientRows cuts the height into three bands at 0,
 * 50 %, 90 % and 100 %, with stop colours from LightenColour. Interpolate blends each band's two
 * stops, channel by channel.
 */
#include "settings/SwatchGradient.h"

#include <algorithm>
#include <array>

namespace {

// Shift 0 gives red, 8 green and 16 blue, the low three bytes of a COLORREF.
int Channel(std::uint32_t colorref, int shift) {
    return static_cast<int>(colorref >> shift & 0xFF);
}

// a + (b - a) * step / steps per channel, rounded to the nearest value.
std::uint32_t Interpolate(std::uint32_t a, std::uint32_t b, int step, int steps) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const int from = Channel(a, shift);
        const int delta = (Channel(b, shift) - from) * step;
        // Rounds half away from zero on both sides, so a falling channel rounds like a rising one:
        // delta 5 over 2 steps gives 3, delta -5 over 2 steps gives -3.
        const int offset =
            delta >= 0 ? (delta + steps / 2) / steps : -((-delta + steps / 2) / steps);
        result |= static_cast<std::uint32_t>(from + offset) << shift;
    }
    return result;
}

}  // namespace

std::uint32_t LightenColour(std::uint32_t colorref, int amount) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16})
        result |= static_cast<std::uint32_t>(std::clamp(Channel(colorref, shift) + amount, 0, 255))
                  << shift;
    return result;
}

std::vector<std::uint32_t> SwatchGradientRows(std::uint32_t colorref, int height) {
    std::vector<std::uint32_t> rows;
    if (height <= 0) return rows;
    rows.reserve(static_cast<std::size_t>(height));
    // The top byte is masked off so it never reaches the rows.
    const std::uint32_t colour = colorref & 0xFFFFFF;
    // Example, height 10: bands 0–5, 5–9 and 9–10. The last row is step 0 of the final band, the
    // colour lightened by 32. A band of zero width adds no row, so `steps` is never zero inside
    // the loop.
    const std::array<int, 4> at = {0, height * 50 / 100, height * 90 / 100, height};
    const std::array<std::uint32_t, 4> stop = {colour, LightenColour(colour, 16),
                                               LightenColour(colour, 32), colour};
    for (std::size_t band = 0; band + 1 < at.size(); ++band)
        for (int y = at[band]; y < at[band + 1]; ++y)
            rows.push_back(
                Interpolate(stop[band], stop[band + 1], y - at[band], at[band + 1] - at[band]));
    return rows;
}
