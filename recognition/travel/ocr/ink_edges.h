// Ink-edge searches over a label image (any nonzero pixel counts as ink),
// shared by the region locators and the character decision code. `stride`
// is the image width in elements; windows must lie inside the image.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// First row from first_row to last_row (inclusive) with ink in columns
// left..right; first_row when there is none.
int FirstInkRow(const int16_t* image, int stride, int left, int first_row, int right, int last_row);

// Last row with ink in columns left..right, searching from last_row down to
// first_row + 1 (first_row itself is never examined); last_row when none.
int LastInkRow(const int16_t* image, int stride, int left, int first_row, int right, int last_row);

// First column from left to right (inclusive) with ink in rows first_row to
// end_row - 2; left when there is none (also when left > right).
int FirstInkColumn(const int16_t* image, int stride, int left, int first_row, int right, int end_row);

// Last column with ink in rows first_row to end_row - 2, searching from right
// down to left + 1; right when there is none.
int LastInkColumn(const int16_t* image, int stride, int left, int first_row, int right, int end_row);

}  // namespace mirrit::travel
