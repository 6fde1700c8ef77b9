#pragma once

#include <cstdint>
#include <vector>

// The strip's face: a vertical gradient with a bevelled border. Pixels are
// 0x00RRGGBB, row by row.
namespace StripFace {

std::vector<std::uint32_t> Paint(int width, int height);

// Whether a pixel belongs to the strip's rounded shape (small corners cut,
// the last row and column left out).
bool InShape(int x, int y, int width, int height);

}  // namespace StripFace
