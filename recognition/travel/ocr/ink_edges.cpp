/*
 * Finds the outermost ink of a window by testing whole rows or columns from one side inwards and
 * stopping at the first with a nonzero pixel.
 */
#include "recognition/travel/ocr/ink_edges.h"

#include <cstddef>

namespace mirrit::travel {
namespace {

bool RowHasInk(const int16_t* image, int stride, int y, int left, int right) {
  const int16_t* row = image + static_cast<std::ptrdiff_t>(y) * stride;
  for (int x = left; x <= right; ++x) {
    if (row[x] != 0) return true;
  }
  return false;
}

bool ColumnHasInk(const int16_t* image, int stride, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    if (image[static_cast<std::ptrdiff_t>(y) * stride + x] != 0) return true;
  }
  return false;
}

}  // namespace

int FirstInkRow(const int16_t* image, int stride, int left, int first_row, int right, int last_row) {
  for (int y = first_row; y <= last_row; ++y) {
    if (RowHasInk(image, stride, y, left, right)) return y;
  }
  // An empty window gets the same answer as one with ink in its first row, so the result alone
  // does not prove there is ink.
  return first_row;
}

int LastInkRow(const int16_t* image, int stride, int left, int first_row, int right, int last_row) {
  // With rows 3 to 8 and ink in row 3 alone, rows 8 down to 4 are tried and the answer is 8.
  for (int y = last_row; y > first_row; --y) {
    if (RowHasInk(image, stride, y, left, right)) return y;
  }
  return last_row;
}

int FirstInkColumn(const int16_t* image, int stride, int left, int first_row, int right, int end_row) {
  for (int x = left; x <= right; ++x) {
    if (ColumnHasInk(image, stride, x, first_row, end_row - 2)) return x;
  }
  return left;
}

int LastInkColumn(const int16_t* image, int stride, int left, int first_row, int right, int end_row) {
  for (int x = right; x > left; --x) {
    if (ColumnHasInk(image, stride, x, first_row, end_row - 2)) return x;
  }
  return right;
}

}  // namespace mirrit::travel
