#include "ScrollerFonts.h"

namespace ScrollerFonts {

int DrawnTenths(int tenths) {
    if (tenths <= 0) return 0;
    // Pixel height rounded to nearest, then whole points by integer division.
    const long long pixels = (static_cast<long long>(tenths) * kDotsPerInch + 360) / 720;
    return static_cast<int>(pixels * 72 / kDotsPerInch * 10);
}

}  // namespace ScrollerFonts
