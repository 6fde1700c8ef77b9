#pragma once

#include "PixelSurface.h"

// Where a picture lands in a control of another size: centred along a side
// where it is shorter than the control, cut to its left or top part where it
// is longer. The picture is never scaled.
struct PicturePlacement {
    int left = 0;  // of the copied part in the control
    int top = 0;
    int width = 0;  // of the copied part, taken from the picture's top-left
    int height = 0;

    static PicturePlacement Place(int clientWidth, int clientHeight, int pictureWidth,
                                  int pictureHeight);

    // Fills `client` white and copies `picture` into it as Place() says; an
    // empty picture leaves the client plain white.
    static void Paint(const PixelSurface& picture, PixelSurface& client);
};
