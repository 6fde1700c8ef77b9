#pragma once

#include <cstdint>
#include <vector>

// The strip's face: a vertical gradient with a bevelled border. Pixels are
// 0x00RRGGBB, row by row.
namespace StripFace {

std::vector<std::uint32_t> Paint(int width, int height);
// The same face for a screen with `scale` device pixels per pixel: width x
// scale by height x scale pixels, the gradient at the device resolution and
// the border lines `scale` pixels wide. Scale 1 is Paint(width, height).
std::vector<std::uint32_t> Paint(int width, int height, int scale);

// Whether a pixel belongs to the strip's rounded shape (small corners cut,
// the last row and column left out).
bool InShape(int x, int y, int width, int height);

}  // namespace StripFace
