#pragma once

// The scroller's three text fonts, in tenths of a point.
namespace ScrollerFonts {

inline constexpr int kLowerLineTenths = 95;
inline constexpr int kUpperLineTenths = 85;
inline constexpr int kSiteNameTenths = 90;
// The screen resolution the point sizes were chosen for.
inline constexpr int kDotsPerInch = 96;

// The point size (in tenths) the supersampled text is drawn with for a font
// made at `tenths`: the font's pixel height (rounded) taken back to whole
// points, so 9.5 points draw as 9 and 8.5 as 8, as the line fonts always have.
int DrawnTenths(int tenths);

}  // namespace ScrollerFonts
