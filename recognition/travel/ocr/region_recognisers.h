// Region recognisers: read the text of a located region of an 8-bit engine
// image into a RegionTextLines record, boxes shifted to page coordinates.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Reads a region of Chinese/mixed field text, or a single Latin strip, of
// the engine image `image` (`image_width` pixels wide) inside `box` into
// `lines`. `region_code` selects the kind of field, `mode` the reading
// options. 0, or -1 when the region could not be read.
int RecogFieldRegion(const uint8_t* image, int image_width, const RegionBox& box, RegionTextLines* lines,
                     int region_code, int mode);

}  // namespace mirrit::travel
