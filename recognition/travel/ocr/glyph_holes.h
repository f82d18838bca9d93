// Glyph measurements the character rules use: enclosed holes, and whether a
// cell splits into an upper part and a small lower part (a "!" or "?" read
// as two pieces, a letter standing on a speck).
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Number of enclosed background regions with more than `min_size` pixels in
// a 0/1 glyph of width x height (row stride = width). 0 when the work image
// cannot be allocated.
int CountGlyphHoles(const uint8_t* glyph, int width, int height, int min_size);

// Rows from the bottom of the box to the first ink row of an upper part of
// the pixels holding labels lo..hi, or 0 when the box does not split into an
// upper part and a small lower part. Pixels outside the image read as empty.
int FindStackedSplit(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom);

}  // namespace mirrit::travel
