// Dark-pixel masks of the newer card's layout: 16-bit images of 0 and 1
// (1 = a pixel darker than the threshold) over a window of an 8-bit engine
// image, their row and column sums, and speck removal.
//
// A mask's row r and column c hold the image pixel at buffer row
// first_row + r and column first_column + c; its row stride is its width.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// A mask and its size.
struct DarkMask {
  std::vector<int16_t> bits;
  int32_t width = 0;
  int32_t height = 0;
  int16_t at(int32_t column, int32_t row) const {
    return bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
  }
};

// Marks the pixels of the window (inclusive bounds) darker than `threshold`.
// Pixels of the window outside the image count as paper (0). An empty
// window gives an empty mask.
void MarkDarkPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t first_column, int32_t first_row,
                    int32_t last_column, int32_t last_row, int threshold, DarkMask* mask);

// sums[r] = the mask's row r summed over columns first_column..last_column
// (clipped to the mask), for rows 0..row_count - 1 (clipped to the mask;
// further rows get 0). `sums` holds row_count entries.
void RowSums(const DarkMask& mask, int32_t first_column, int32_t last_column, int32_t row_count, int16_t* sums);

// Adds to sums[c - first_column] the mask's column c summed over rows
// first_row..last_row (clipped to the mask), for columns first_column ..
// last_column (clipped). `sums` holds last_column - first_column + 1 entries.
void ColumnSums(const DarkMask& mask, int32_t first_column, int32_t first_row, int32_t last_column, int32_t last_row,
                int32_t* sums);

// Row by row from the second (and column by column from the second, the
// outermost rows and columns having no full neighbourhood), clears every
// set pixel whose eight neighbours hold at most 2 set pixels; a pixel
// cleared counts as clear for the pixels after it.
void RemoveSpecks(DarkMask* mask);

}  // namespace mirrit::idcard
