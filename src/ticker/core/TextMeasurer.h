#pragma once

#include <string_view>

// Measures text with one font at its own size, as the text will be laid out.
// The Qt program supplies the real one; tests supply a fake.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of `text` (UTF-8) in pixels.
    virtual int TextWidth(std::string_view text) = 0;
    // The height of a line of text in pixels.
    virtual int LineHeight() = 0;
};
