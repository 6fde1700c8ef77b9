#pragma once

#include "PixelRect.h"

// A rectangle in the scroller's client pixels.
using ScrollerRect = PixelRect;
