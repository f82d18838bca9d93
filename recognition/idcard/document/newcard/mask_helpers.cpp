/*
 * Turns a window of a grey image into a 0/1 mask and measures it. MarkDarkPixels sizes and fills
 * the mask, RemoveSpecks may then thin it in place, and the sums are read from the result. Bounds
 * reaching past the image or the mask are clipped, while output positions still count from the
 * bounds asked for.
 */
#include "recognition/idcard/document/newcard/mask_helpers.h"

#include <algorithm>
#include <cstring>

namespace mirrit::idcard {

void MarkDarkPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t first_column, int32_t first_row,
                    int32_t last_column, int32_t last_row, int threshold, DarkMask* mask) {
  // Emptied before the bounds are checked, so a reused mask keeps nothing of its former window
  // when the new one is empty.
  mask->bits.clear();
  mask->width = mask->height = 0;
  if (last_column < first_column || last_row < first_row) return;
  mask->width = last_column - first_column + 1;
  mask->height = last_row - first_row + 1;
  mask->bits.assign(static_cast<std::size_t>(mask->width) * static_cast<std::size_t>(mask->height), 0);
  const int32_t stride = GreyStride(width);
  for (int32_t r = 0; r < mask->height; ++r) {
    const int32_t y = first_row + r;
    if (y < 0 || y >= height) continue;
    const uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    int16_t* out = mask->bits.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(mask->width);
    const int32_t from = std::max(first_column, 0), to = std::min(last_column, width - 1);
    // A pixel equal to the threshold is paper. Offsets count from the unclipped first column: with
    // first_column -5, image column 0 lands in mask column 5.
    for (int32_t x = from; x <= to; ++x) out[x - first_column] = row[x] < threshold ? 1 : 0;
  }
}

void RowSums(const DarkMask& mask, int32_t first_column, int32_t last_column, int32_t row_count, int16_t* sums) {
  const int32_t from = std::max(first_column, 0), to = std::min(last_column, mask.width - 1);
  for (int32_t r = 0; r < row_count; ++r) {
    int32_t sum = 0;
    if (r < mask.height)
      for (int32_t c = from; c <= to; ++c) sum += mask.at(c, r);
    // Capped before narrowing, so a very wide row cannot wrap to a negative sum.
    sums[r] = static_cast<int16_t>(std::min<int32_t>(sum, INT16_MAX));
  }
}

void ColumnSums(const DarkMask& mask, int32_t first_column, int32_t first_row, int32_t last_column, int32_t last_row,
                int32_t* sums) {
  const int32_t rows_from = std::max(first_row, 0), rows_to = std::min(last_row, mask.height - 1);
  const int32_t from = std::max(first_column, 0), to = std::min(last_column, mask.width - 1);
  for (int32_t c = from; c <= to; ++c) {
    int32_t sum = 0;
    for (int32_t r = rows_from; r <= rows_to; ++r) sum += mask.at(c, r);
    // Adds to what is there, unlike RowSums, so the caller must zero the array first.
    sums[c - first_column] += sum;
  }
}

void RemoveSpecks(DarkMask* mask) {
  const int32_t w = mask->width, h = mask->height;
  int16_t* bits = mask->bits.data();
  for (int32_t r = 1; r + 1 < h; ++r) {
    int16_t* row = bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
    for (int32_t c = 1; c + 1 < w; ++c) {
      // Paper is passed over four pixels at a time: clearing never sets a
      // pixel, so what is clear here stays clear.
      while (c + 4 < w) {
        uint64_t four = 0;
        // Reads columns c to c + 3 as one word; the loop condition keeps them inside the row.
        std::memcpy(&four, row + c, sizeof four);
        if (four != 0) break;
        c += 4;
      }
      // The skip can land on the last column, which has no right neighbour: with w = 6 it goes
      // from 1 to 5.
      if (c + 1 >= w) break;
      int16_t* p = row + c;
      if (*p == 0) continue;
      int neighbours = 0;
      for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc)
          if (dr != 0 || dc != 0) neighbours += p[dr * w + dc] != 0;
      // A 2x2 block survives, each pixel having three neighbours, while an isolated row of three
      // is cleared from left to right.
      if (neighbours <= 2) *p = 0;
    }
  }
}

}  // namespace mirrit::idcard
