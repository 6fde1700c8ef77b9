#pragma once

#include "PixelRect.h"

// Placement of the strip on the desktop's work area, in screen pixels.
using StripRect = PixelRect;

namespace StripGeometry {

inline constexpr int kHeight = 46;
inline constexpr int kNormalWidth = 424;
inline constexpr int kWideWidth = 484;
// Gap kept between the strip and the right and bottom edges of the work area.
inline constexpr int kEdgeGap = 5;
// The scroller's place inside the strip.
inline constexpr int kScrollerLeft = 99;
inline constexpr int kScrollerTop = 3;
inline constexpr int kScrollerHeight = 39;
// Right clicks open the menu only left of this.
inline constexpr int kMenuAreaWidth = 99;
// The banner picture at client (5, 7), 88 × 31.
inline constexpr int kBannerLeft = 5;
inline constexpr int kBannerTop = 7;

// Normal size, 5 pixels in from the bottom-right corner of the work area.
StripRect Initial(const StripRect& workArea);
// Normal mode keeps the right edge; wide mode keeps the left edge unless the
// strip would pass the work area's right side, then it grows to the left. In
// both, a strip that would reach below the work area keeps its bottom edge.
StripRect Normal(const StripRect& current, const StripRect& workArea);
StripRect Wide(const StripRect& current, const StripRect& workArea);
// The scroller's width in normal (lcd-size 1) or wide (2) mode.
int ScrollerWidth(bool wide);

}  // namespace StripGeometry
