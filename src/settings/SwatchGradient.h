#pragma once

#include <cstdint>
#include <vector>

// The colour swatch's soft vertical gradient, one COLORREF per pixel row:
// stops at 0 % (the colour), 50 % (lightened by 16 per channel), 90 %
// (lightened by 32) and 100 % (the colour again), linear between two stops.
std::vector<std::uint32_t> SwatchGradientRows(std::uint32_t colorref, int height);

// Each channel plus `amount`, at most 255.
std::uint32_t LightenColour(std::uint32_t colorref, int amount);
