#pragma once

#include <QColor>
#include <cstdint>

// Colours are COLORREF (0x00BBGGRR) in data; Qt wants red, green, blue.
inline QColor ToQColor(std::uint32_t colorref) {
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

inline std::uint32_t ToColorref(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}
