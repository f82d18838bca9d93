// The text lines of a Chinese/mixed field region, read as field strips.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Finds the text lines of a region label image (picture row order) and
// reads each into `lines`; `mode` selects the reading options.
void RecogRegionFieldLines(int16_t* image, int width, int height, RegionTextLines* lines, int mode);

}  // namespace mirrit::travel
