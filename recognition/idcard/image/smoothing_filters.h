// 3 x 3 smoothing filters of 8-bit engine images, in place. The outer rows
// and columns keep their values; nothing changes when the two rows the
// filter saves cannot be allocated.
#pragma once

#include <cstdint>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Each inner pixel becomes (sum of its 3 x 3 neighbourhood + 5) / 9.
void MeanFilter3x3(uint8_t* image, int32_t width, int32_t height);

// The same over the pixels of `window` (bounds included) alone, each taking
// the value the whole image's filter gives it; the rest keeps its values.
void MeanFilter3x3(uint8_t* image, int32_t width, int32_t height, const PixelWindow& window);

// Weights 1 2 1 / 2 4 2 / 1 2 1, the sum shifted right by 4.
void SmoothFilter3x3(uint8_t* image, int32_t width, int32_t height);

}  // namespace mirrit::idcard
