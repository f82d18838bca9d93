// Global Otsu threshold of a box of an 8-bit engine image.
#pragma once

#include <cstdint>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// The Otsu threshold of the box's pixels, the class split searched only up
// to the value below which 80 % of the pixels lie. 0 when every pixel has
// one value. A box with any side outside the image (negative sides
// included) or with right < left or bottom < top has no pixels to measure:
// the threshold is 0, so nothing counts as ink against it.
int OtsuThreshold(const uint8_t* image, int32_t width, int32_t height, const PixelWindow& box);

}  // namespace mirrit::idcard
