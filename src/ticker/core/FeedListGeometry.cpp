/*
 * Computes the pixel rectangles of a list window placed against the scroller, its title bar, close
 * area and close mark, and the cells of each row. All of it is pure arithmetic on PixelRect values
 * with fixed offsets.
 */
#include "FeedListGeometry.h"

#include <algorithm>

namespace FeedListGeometry {

namespace {

// Row insets: the cells start 6 pixels in from the left and top and stop
// 12 pixels before the right edge.
constexpr int kInsetLeft = 6;
constexpr int kInsetTop = 6;
constexpr int kInsetRight = 12;
constexpr int kSeparatorInset = 3;
// The upper line's cells: label, value, label, value.
constexpr int kDateLabelWidth = 50;
constexpr int kDateRight = 155;
constexpr int kSiteLabelLeft = 160;
constexpr int kSiteLeft = 210;
constexpr int kCellHeight = 15;
constexpr int kTitleOffset = 14;

}  // namespace

bool OpensUpwards(const PixelRect& scroller, const PixelRect& screen) {
    return scroller.top - screen.top >= kHeight;
}

PixelRect ListRect(const PixelRect& scroller, const PixelRect& screen) {
    PixelRect out;
    out.left = scroller.left + 1;
    out.right = scroller.right;
    if (OpensUpwards(scroller, screen)) {
        // Both cases span exactly kHeight pixels and overlap the scroller's edge by one pixel.
        out.top = scroller.top - (kHeight - 1);
        out.bottom = scroller.top + 1;
    } else {
        out.top = scroller.bottom - 1;
        out.bottom = scroller.bottom + (kHeight - 1);
    }
    return out;
}

PixelRect TitleBar(int width) {
    return {0, 0, width, kTitleBarHeight};
}

PixelRect CloseArea(int width) {
    return {width - kCloseAreaWidth, 0, width, kTitleBarHeight};
}

PixelRect BoxArea(int width, int height) {
    return {1, kTitleBarHeight, std::max(1, width - 1), std::max(kTitleBarHeight, height - 1)};
}

std::array<Run, 3> CloseMark(int width) {
    // Each run starts one pixel further right and one row lower than the one before, and is two
    // pixels shorter.
    return {{{width - 12, 6, 6}, {width - 11, 7, 4}, {width - 10, 8, 2}}};
}

RowLayout LayOutRow(const PixelRect& row, int halfArrowWidth, int titleHeight) {
    RowLayout out;
    const int sepLeft = row.left + kSeparatorInset;
    // The separator stops halfArrowWidth short of the row's right edge, and its length never goes
    // negative.
    out.separator = {sepLeft, row.bottom - 1, std::max(0, row.right - halfArrowWidth - sepLeft)};

    const int l = row.left + kInsetLeft;
    const int t = row.top + kInsetTop;
    const int r = row.right - kInsetRight;
    out.dateLabel = {l, t, l + kDateLabelWidth, t + kCellHeight};
    out.date = {l + kDateLabelWidth, t, l + kDateRight, t + kCellHeight};
    out.siteLabel = {l + kSiteLabelLeft, t, l + kSiteLeft, t + kCellHeight};
    out.site = {l + kSiteLeft, t, r, t + kCellHeight};
    // kTitleOffset is one less than kCellHeight, so the title box overlaps the upper line's last
    // row.
    out.title = {l, t + kTitleOffset, r, t + kTitleOffset + titleHeight};
    return out;
}

int FontPixels(int tenths) {
    // Scales by 96/720 and rounds to nearest: 100 gives (9600 + 360) / 720 = 13, while zero or a
    // negative value gives 1.
    return std::max(1, (tenths * 96 + 360) / 720);
}

}  // namespace FeedListGeometry
