// Ink count of a window of a 16-bit label image (any value above 0 is ink).
// `stride` is the image width in elements; window bounds are inclusive and
// must lie inside the image.
#pragma once

#include <cstdint>

namespace mirrit::shared {

// Number of pixels greater than 0 in the window; 0 when bottom < top or
// right < left.
int CountInkInWindow(const int16_t* image, int stride, int left, int top, int right, int bottom);

}  // namespace mirrit::shared
