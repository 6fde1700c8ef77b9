#pragma once

#include <array>

#include "PixelRect.h"

// Layout of the headline drop-down list: where the popup opens next to the
// scroller, the parts of its frame, and the cells of one row.
namespace FeedListGeometry {

// The popup's height; it overlaps the scroller by one pixel.
inline constexpr int kHeight = 212;
inline constexpr int kTitleBarHeight = 14;
inline constexpr int kCloseAreaWidth = 12;
inline constexpr int kRowHeight = 33;
// Font sizes in tenths of a point: the popup's name and the rows' text.
inline constexpr int kNameFontTenths = 80;
inline constexpr int kRowFontTenths = 87;

// Whether the list opens above the scroller (`scroller` in screen pixels):
// it does unless the scroller's top lies less than kHeight pixels below the
// top of `screen`.
bool OpensUpwards(const PixelRect& scroller, const PixelRect& screen);
// The popup's screen rectangle: from one pixel right of the scroller's left
// edge to its right edge, above or below it as OpensUpwards decides.
PixelRect ListRect(const PixelRect& scroller, const PixelRect& screen);

// In the popup's client area of `width` x `height` pixels:
PixelRect TitleBar(int width);
// A button release here closes the list.
PixelRect CloseArea(int width);
// The rows, inside the frame and below the title bar.
PixelRect BoxArea(int width, int height);

// One horizontal run of pixels; `x` and `y` in client pixels.
struct Run {
    int x = 0;
    int y = 0;
    int length = 0;
    bool operator==(const Run&) const = default;
};
// The close mark, a small downward triangle left of the right edge.
std::array<Run, 3> CloseMark(int width);

// The parts of one row drawn in `row` (the row's rectangle in the list).
struct RowLayout {
    Run separator;  // one pixel high, along the row's last line
    PixelRect dateLabel;
    PixelRect date;
    PixelRect siteLabel;
    PixelRect site;
    PixelRect title;
};
// `halfArrowWidth` keeps the separator clear of a scroll bar's arrow;
// `titleHeight` is the height of the title's line in the row font.
RowLayout LayOutRow(const PixelRect& row, int halfArrowWidth, int titleHeight);

// A font size in tenths of a point as pixels at 96 dots per inch, rounded.
int FontPixels(int tenths);

}  // namespace FeedListGeometry
