// Clean-up of the straightening step's text-line boxes and of the card
// window's bitmap: merging boxes of one line, clearing marks at the foot of
// the card, and pulling in right ends that hold only specks.
//
// Boxes are (left, right, top, bottom), inclusive; an all-zero box is an
// emptied one. Bitmaps are packed (BitmapStride), row 0 the window's first
// buffer row.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Unites boxes of one line (same top or bottom, close together, or one
// inside the other's columns) and empties boxes inside others; only boxes
// at most 200 rows tall take part. Emptied boxes stay in the list.
void MergeLineBoxes(std::vector<PixelWindow>& boxes);

// Clears a bar and the marks above it in the last rows of a card window,
// and the right ends of the last 220 rows (nothing for bitmaps under 500
// rows or 400 columns).
void ClearBottomMarks(uint8_t* bitmap, int32_t width, int32_t height);

// Pull the right bound of `box` in past short groups of ink at the line's
// right end (byte columns of 8 pixels). Nothing when the bitmap's row
// stride exceeds 500 bytes (TrimLineRightEnd).
void TrimLineRightEnd(const uint8_t* bitmap, int32_t width, PixelWindow& box);
void TrimLineRightSpeck(const uint8_t* bitmap, int32_t width, PixelWindow& box);

}  // namespace mirrit::idcard
