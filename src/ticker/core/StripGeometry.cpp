#include "StripGeometry.h"

namespace StripGeometry {

namespace {

// Shared height rule: the bottom follows the top unless that would leave the
// work area, in which case the old bottom edge stays.
void FitHeight(const StripRect& current, const StripRect& workArea, StripRect& out) {
    out.top = current.top;
    out.bottom = current.top + kHeight;
    if (out.bottom > workArea.bottom - kEdgeGap) {
        out.bottom = current.bottom;
        out.top = current.bottom - kHeight;
    }
}

}  // namespace

StripRect Initial(const StripRect& workArea) {
    return {workArea.right - kNormalWidth - kEdgeGap, workArea.bottom - kHeight - kEdgeGap,
            workArea.right - kEdgeGap, workArea.bottom - kEdgeGap};
}

StripRect Normal(const StripRect& current, const StripRect& workArea) {
    StripRect out;
    out.right = current.right;
    out.left = current.right - kNormalWidth;
    FitHeight(current, workArea, out);
    return out;
}

StripRect Wide(const StripRect& current, const StripRect& workArea) {
    StripRect out;
    out.left = current.left;
    out.right = current.left + kWideWidth;
    if (out.right > workArea.right - kEdgeGap) {
        out.right = current.right;
        out.left = current.right - kWideWidth;
    }
    FitHeight(current, workArea, out);
    return out;
}

int ScrollerWidth(bool wide) { return wide ? 377 : 317; }

}  // namespace StripGeometry
