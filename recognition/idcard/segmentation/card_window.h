// The portrait block and the card window of a straightened card image.
//
// Images are 8-bit engine images; windows and boxes are (left, right, top,
// bottom) in buffer columns and rows, inclusive, and must lie inside the
// image. The portrait box stays all zero when no portrait is found.
#pragma once

#include <cstdint>

#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/segmentation/segment_table.h"

namespace mirrit::idcard {

// Finds the portrait among the large dark blocks of the window (pixels
// below `threshold` on long strokes) and whitens the very large blocks
// (frames, a scanner lid edge) in `grey`. The large components are left in
// `table`. Returns false when a buffer cannot be allocated.
bool LocatePortraitBlock(uint8_t* grey, int32_t width, const PixelWindow& window, PixelWindow& portrait, int threshold,
                         SegmentTable& table);

// LocatePortraitBlock, then moves each side of `window` in to the first
// column or row (from a third of the way in, outwards) whose longest run of
// pure white (255) reaches a third of the window's other side: the card's
// edges against the white around it. Returns 0, or -1 when a buffer cannot
// be allocated.
int TrimCardWindow(uint8_t* grey, int32_t width, PixelWindow& window, PixelWindow& portrait, int threshold,
                   SegmentTable& table);

}  // namespace mirrit::idcard
