#pragma once

#include "ticker/core/PixelRect.h"

// Where a drop-down of `width` x `height` opens for `anchor` (the button, in
// screen coordinates): its top-left corner at the anchor's bottom-left,
// moved left or right to stay inside `screen`, and above the anchor when it
// would leave the bottom of the screen.
PixelRect PlacePopup(const PixelRect& anchor, int width, int height, const PixelRect& screen);
