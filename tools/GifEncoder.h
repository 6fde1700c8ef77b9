#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a GIF89a file: one global colour table, one image, no extensions.
// The LZW stream sends a clear code before the dictionary would grow, so
// every code has the same width: larger than a compressing encoder's output,
// but too simple to get wrong, and the pictures it serves are tiny.
class GifEncoder {
public:
    // `palette` holds 1 to 256 colours 0x00RRGGBB; `indices` holds width x
    // height entries into it, top row first. Empty when the arguments do not
    // fit (sizes 1..65535, an index beyond the palette).
    static std::string Encode(int width, int height, const std::vector<std::uint32_t>& palette,
                              const std::vector<std::uint8_t>& indices);
};
