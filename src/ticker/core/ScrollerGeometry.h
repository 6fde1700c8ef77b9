#pragma once

#include "ScrollerRect.h"

// Where things are in the scroller, for a client area `w` x `h` pixels.
namespace ScrollerGeometry {

inline constexpr int kNormalWidth = 317;
inline constexpr int kWideWidth = 377;
inline constexpr int kHeight = 39;
// Clients wider than this are in wide mode (room for the site-name column).
inline constexpr int kWideThreshold = 376;
// The lines stop this far from the right edge, before the drop-down buttons.
inline constexpr int kRightMargin = 23;
// In wide mode with site names, the lower line's text starts this far right
// of the line, and the text is cut this far (83 - 23) earlier.
inline constexpr int kSiteNameColumn = 60;
inline constexpr int kSiteNameWidth = 54;
inline constexpr int kWideRightMargin = 83;
// The info line as the upper line is clipped at this row.
inline constexpr int kUpperClipBottom = 29;

// Label and glyph positions.
inline constexpr int kUpperLabelX = 45, kUpperLabelY = 8;
inline constexpr int kLowerLabelX = 27, kLowerLabelY = 25;
inline constexpr int kStatusGlyphX = 7, kStatusGlyphY = 20;
inline constexpr int kOptionsGlyphX = 7, kOptionsGlyphY = 5;
inline constexpr int kSwapGlyphX = 23, kSwapGlyphY = 6;

bool IsWide(int w);

// The rectangles the lines are laid out and clipped in.
ScrollerRect UpperLine(int w);
ScrollerRect LowerLine(int w, int h);
// Where a double click picks the line's item.
ScrollerRect UpperLineHit(int w);
ScrollerRect LowerLineHit(int w, int h);

ScrollerRect OptionsButton();
ScrollerRect SwapButton();
ScrollerRect UpperDropDown(int w);
ScrollerRect LowerDropDown(int w);
// The part redrawn alone while the status glyph blinks.
ScrollerRect IndicatorArea();

}  // namespace ScrollerGeometry
