/*
 * Rounds a device pixel ratio to a whole scale: 1 below 1.5, kMax from kMax - 0.5.
 */
#include "DeviceScale.h"

#include <cmath>

namespace DeviceScale {

int ForRatio(double devicePixelRatio) {
    if (!(devicePixelRatio >= 1.5)) return 1;  // also NaN
    if (devicePixelRatio >= kMax - 0.5) return kMax;
    return static_cast<int>(std::lround(devicePixelRatio));
}

}  // namespace DeviceScale
