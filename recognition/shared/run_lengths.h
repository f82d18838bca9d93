// Run lengths over 16-bit profiles and images, used by the segmentation of
// both recognition engines.
#pragma once

#include <cstdint>

namespace mirrit::shared {

// Values are 0 or 1 on entry; afterwards every element of a run of non-zero
// elements holds the length of its run and zeros stay 0.
void FillRunLengths(int16_t* values, int32_t count);

// In every row, from the second-to-last column leftwards, a nonzero pixel
// whose right neighbour is nonzero becomes the sum of both: on a 0/1 image
// each ink pixel then holds the length of its run to the run's right end.
// `width` is also the row stride in elements.
void RightRunLengths(int16_t* image, int width, int height);

}  // namespace mirrit::shared
