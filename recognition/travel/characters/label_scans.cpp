/*
 * Finds the edges of the ink of a label range by walking a window column by column or row by row
 * from one side and stopping at the first line that holds a matching pixel. The four public scans
 * differ only in direction and axis, and share the same pixel test.
 */
#include "recognition/travel/characters/label_scans.h"

#include <cstddef>

namespace mirrit::travel {
namespace {

// Pixels carry the label plus one: lo 0 and hi 2 accept the values 1 to 3.
bool HoldsLabel(int16_t value, int lo, int hi) { return value >= lo + 1 && value <= hi + 1; }

const int16_t* Pixel(const int16_t* image, int stride, int x, int y) {
  // Widening y first keeps the product with stride from overflowing int on large images.
  return image + static_cast<std::ptrdiff_t>(y) * stride + x;
}

bool ColumnHolds(const int16_t* image, int stride, int x, int top, int bottom, int lo, int hi) {
  for (int y = top; y <= bottom; ++y) {
    if (HoldsLabel(*Pixel(image, stride, x, y), lo, hi)) return true;
  }
  return false;
}

bool RowHolds(const int16_t* image, int stride, int y, int left, int right, int lo, int hi) {
  const int16_t* row = Pixel(image, stride, 0, y);
  for (int x = left; x <= right; ++x) {
    if (HoldsLabel(row[x], lo, hi)) return true;
  }
  return false;
}

}  // namespace

int16_t FirstLabelColumn(const int16_t* image, int stride, int from, int top, int to, int bottom, int lo, int hi) {
  for (int x = from; x <= to; ++x) {
    if (ColumnHolds(image, stride, x, top, bottom, lo, hi)) return static_cast<int16_t>(x);
  }
  // The same answer as a hit in the first column, so callers can't tell the two apart; an empty
  // window, from > to, also ends here.
  return static_cast<int16_t>(from);
}

int16_t LastLabelColumn(const int16_t* image, int stride, int down_to, int top, int from, int bottom, int lo, int hi) {
  for (int x = from; x >= down_to; --x) {
    if (ColumnHolds(image, stride, x, top, bottom, lo, hi)) return static_cast<int16_t>(x);
  }
  return static_cast<int16_t>(from);
}

int16_t FirstLabelRow(const int16_t* image, int stride, int left, int from, int right, int to, int lo, int hi) {
  for (int y = from; y <= to; ++y) {
    if (RowHolds(image, stride, y, left, right, lo, hi)) return static_cast<int16_t>(y);
  }
  return static_cast<int16_t>(from);
}

int16_t LastLabelRow(const int16_t* image, int stride, int left, int up_to, int right, int from, int lo, int hi) {
  for (int y = from; y >= up_to; --y) {
    if (RowHolds(image, stride, y, left, right, lo, hi)) return static_cast<int16_t>(y);
  }
  return static_cast<int16_t>(from);
}

}  // namespace mirrit::travel
