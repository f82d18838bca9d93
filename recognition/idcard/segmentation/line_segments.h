// Labelling a text line into components and grouping them into the
// segments of the segment table; the tight and union boxes of segment
// ranges; the line's ink profiles.
//
// The line label image is 16-bit, width x height, row stride = width, with
// a 1-pixel white border: 0/1 before labelling, then each ink pixel holds
// its component number (1-based), after the grouping its segment number.
#pragma once

#include <cstdint>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Most provisional region numbers the labelling hands out.
inline constexpr int kMaxProvisionalRegions = 2000;
// Most segments a line is grouped into.
inline constexpr int kMaxLineSegments = 1001;

// Labels the line's ink (run-seeded), numbers its regions in the order of
// their leftmost column (top first on ties), clears regions of one pixel or
// within 3 x 3, and keeps the boxes of at most kMaxLineComponents
// components; every pixel not numbered is cleared. Returns the number of
// components + 1, or 0 when a work buffer cannot be allocated.
int LabelLineComponents(int16_t* labels, int32_t width, int32_t height, LineComponentBoxes& boxes);

// Drops thin components touching the top edge (top row 0 or 1): kind 1
// those at most 2 rows high with right - left at most 15; kind 2 those at
// most 4 rows high with right - left of 15 or more; kind 0 those at most 4
// rows high with right - left at most 6 and no ink in the row just below.
// `count` is LabelLineComponents' answer; the kept components are
// renumbered in order and the answer is their number + 1. Nothing happens
// when count exceeds 1000 (the answer is count).
int FilterTopComponents(int16_t* labels, int32_t width, int32_t height, int count, int kind, LineComponentBoxes& boxes);

// Drops the dots of a date printed "2001.11.24": a small component at the
// foot of the line's characters with no other component above or below it
// and a character of a digit's size on either side. Left in, a dot is
// grouped with the digit beside it and the pair read as a Chinese
// character. `count` and the answer as for FilterTopComponents.
int DropDateDots(int16_t* labels, int32_t width, int32_t height, int count, LineComponentBoxes& boxes);

// Groups the `count` components (numbers 1..count, left to right) into
// segments of `segments` (left, right, top, bottom), relabelling their
// pixels with the segment number (1-based). Returns the number of segments.
int GroupComponentsIntoSegments(int16_t* labels, int32_t width, int32_t height, int count,
                                const LineComponentBoxes& boxes, SegmentTable& segments);

// Every pixel with low <= label <= high becomes `value`.
void RelabelRange(int16_t* labels, int32_t width, int32_t height, int low, int high, int16_t value);

// The box of the pixels inside the window (left, top, right, bottom) whose
// label lies in first + 1 .. last + 1; without any, right < left and
// bottom < top.
SegmentBox TightSegmentBox(const int16_t* labels, int32_t width, int32_t height, int32_t left, int32_t top,
                           int32_t right, int32_t bottom, int first, int last);

// The union of segments first..last of the table.
SegmentBox UnionSegmentBox(const SegmentTable& segments, int first, int last);

// Clears both profiles, then, unless row_length exceeds 1000, fills them
// for columns first_column .. end_column - 1 over rows top_row .. bottom_row:
// T(c) = the first ink row from top_row down (bottom_row + 1 when the
// column is empty), B(c) = bottom_row - the last ink row (the window's
// height when empty).
void FillLineProfiles(const int16_t* labels, int32_t row_length, int32_t first_column, int32_t top_row,
                      int32_t end_column, int32_t bottom_row, LineProfiles& profiles);

// Copies the window of a one-byte-a-pixel image (row stride = width) into
// `buffer` of (right - left + 3) x (bottom - top + 3) 16-bit values with a
// zero border of 1 pixel.
void CopyWindowBordered(const uint8_t* image, int16_t* buffer, int32_t width, int32_t left, int32_t top, int32_t right,
                        int32_t bottom);

}  // namespace mirrit::idcard
