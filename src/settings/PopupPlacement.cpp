#include "settings/PopupPlacement.h"

PixelRect PlacePopup(const PixelRect& anchor, int width, int height, const PixelRect& screen) {
    int left = anchor.left;
    int top = anchor.bottom;
    if (left + width > screen.right) left = screen.right - width;
    if (left < screen.left) left = screen.left;
    if (top + height > screen.bottom) top = anchor.top - height;
    // Taller than the room above too: keep at least its top on the screen.
    if (top < screen.top) top = screen.top;
    return {left, top, left + width, top + height};
}
