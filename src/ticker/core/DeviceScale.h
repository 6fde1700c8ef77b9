#pragma once

// The whole number of device pixels per logical pixel the ticker draws with.
// The scroller and the strip are pixel art laid out in logical pixels; on a
// high-density screen they are drawn at this integer multiple, and the window
// system scales what little is left of a fractional ratio.
namespace DeviceScale {

inline constexpr int kMax = 3;

// The device pixel ratio rounded to the nearest whole number, 1 to kMax
// (anything that is not a number counts as 1).
int ForRatio(double devicePixelRatio);

}  // namespace DeviceScale
