// Large ink components of a 16-bit mask (portrait, frames, bars) and the
// long-stroke filter that prepares the mask.
//
// Masks are 16-bit images, row stride = width, 0 = background, 1 = ink
// before labelling.
#pragma once

#include <cstdint>

#include "recognition/idcard/segmentation/segment_table.h"

namespace mirrit::idcard {

// Labels the 8-connected components of the mask and keeps the large ones
// (more than 41 columns or rows), numbered from the left, in the segment
// table (left, right, top, bottom, width, height of at most 1000). On return
// each pixel of a kept component holds its 1-based table number, every
// other pixel 0. Returns the number kept; 0 also when a work buffer cannot
// be allocated (the mask is then unchanged). Once 8190 first-pass labels
// are used, the rest of the mask is cleared and the components found so far
// are kept as usual.
int LabelLargeComponents(int16_t* mask, int32_t width, int32_t height, SegmentTable& table);

// Keeps only pixels on a horizontal or vertical run longer than 30, then
// smooths each row (a pixel stays or becomes set when two of it and its two
// row neighbours are set). Nothing happens when the work buffers cannot be
// allocated.
void KeepLongStrokes(int16_t* mask, int32_t width, int32_t height);

// Copies `source` into `destination`, every non-zero pixel holding the full
// length of its row run (RowRunLengthsFull) or column run
// (ColumnRunLengthsFull) of non-zero pixels.
void RowRunLengthsFull(const int16_t* source, int32_t width, int32_t height, int16_t* destination);
void ColumnRunLengthsFull(const int16_t* source, int32_t width, int32_t height, int16_t* destination);

}  // namespace mirrit::idcard
