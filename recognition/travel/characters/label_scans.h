// Scans of a 16-bit label image (ocr_records.h, LabelImage): where the ink
// of a label range begins inside a window. The ink count of a window and the
// run lengths used by segmentation are shared stage helpers
// (recognition/shared/ink_count.h, recognition/shared/run_lengths.h).
// `stride` is the image width in elements. A pixel "holds a label in
// lo..hi" when lo + 1 <= value <= hi + 1. Window bounds are inclusive and
// must lie inside the image; the caller guarantees it. The column/row
// scans answer a 16-bit value.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// First column from `from` up to `to` holding such a label between rows top
// and bottom; `from` when none does.
int16_t FirstLabelColumn(const int16_t* image, int stride, int from, int top, int to, int bottom, int lo, int hi);

// First column from `from` down to `down_to` holding such a label (the
// rightmost); `from` when none does.
int16_t LastLabelColumn(const int16_t* image, int stride, int down_to, int top, int from, int bottom, int lo, int hi);

// First row from `from` down to `to` holding such a label between columns
// left and right; `from` when none does.
int16_t FirstLabelRow(const int16_t* image, int stride, int left, int from, int right, int to, int lo, int hi);

// First row from `from` up to `up_to` holding such a label (the
// bottom-most); `from` when none does.
int16_t LastLabelRow(const int16_t* image, int stride, int left, int up_to, int right, int from, int lo, int hi);

}  // namespace mirrit::travel
