// Adaptive binarisation of a box of an 8-bit engine image into a packed
// bitmap, with thresholds from 16 x 16 blocks interpolated between the
// block centres.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Binarises `box` (inside the image) into `bitmap`, a packed bitmap of
// box width x box height (BitmapStride of the box width a row; row 0 is the
// box's top row). A pixel of the smoothed box is ink when it is below its
// threshold - `offset`. The first and last 8 rows are background; so is
// every pixel of a block whose histogram has nothing to score (a flat
// block: its threshold is 0), and of a box without one full block. Pixels
// outside the lattice of block centres take the threshold of the nearest
// lattice point. Returns 0, or -1 when the box does not lie inside the
// image or a buffer cannot be allocated (the bitmap is then empty).
int BinariseBox(const uint8_t* image, int32_t width, int32_t height, const PixelWindow& box,
                std::vector<uint8_t>* bitmap, int offset);

}  // namespace mirrit::idcard
