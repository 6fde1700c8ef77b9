/*
 * Rectangles for the scroller's parts in logical pixels; the ones touching the right edge take the
 * client width, so they follow a resize.
 */
#include "ScrollerGeometry.h"

namespace ScrollerGeometry {

// Wide means more than 376 pixels, so the 377-pixel wide size counts as wide and the 317-pixel
// normal size does not.
bool IsWide(int w) {
    return w > kWideThreshold;
}

ScrollerRect UpperLine(int w) {
    return {77, 7, w - kRightMargin, 29};
}

ScrollerRect LowerLine(int w, int h) {
    return {61, 22, w - kRightMargin, h};
}

ScrollerRect UpperLineHit(int w) {
    return {77, 7, w - kRightMargin, 27};
}

ScrollerRect LowerLineHit(int w, int h) {
    return {61, 24, w - kRightMargin, h};
}

ScrollerRect OptionsButton() {
    return {7, 5, 17, 19};
}

ScrollerRect SwapButton() {
    return {23, 6, 35, 20};
}

ScrollerRect UpperDropDown(int w) {
    return {w - 19, 7, w, 17};
}

ScrollerRect LowerDropDown(int w) {
    return {w - 20, 22, w, 33};
}

ScrollerRect IndicatorArea() {
    return {4, 18, 61, 37};
}

}  // namespace ScrollerGeometry
