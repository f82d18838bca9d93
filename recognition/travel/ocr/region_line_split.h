// Splitting a field region into its text lines (strips over the full width,
// or a side block with two lines beside it).
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// At most this many strip records are written.
inline constexpr int kMaxRegionStrips = 16;

// Fills strip records (left, right, top, bottom, width, height, keep = 1)
// and answers their number; -1 when a buffer cannot be allocated.
int SplitRegionLines(const int16_t* image, int width, int height, CharCell* strips);

// 3 when the region is a block at its left with two text lines beside it
// (the three strips written), else 0.
int FindSideBlockLines(const int16_t* image, int width, int height, CharCell* strips);

}  // namespace mirrit::travel
