/*
 * Answers small yes/no and counting questions about glyph bitmaps and short arrays by plain scans.
 * The functions keep no state between calls; FindBlankBand builds on RowSum, while CountHoles
 * labels white regions in a padded copy of the glyph.
 */
#include "recognition/idcard/segmentation/glyph_shape_tests.h"

#include <algorithm>
#include <map>
#include <vector>

namespace mirrit::idcard {

int ShortArrayContains(const int16_t* values, int32_t key, int n) {
  const auto k = static_cast<int16_t>(static_cast<uint16_t>(key));
  for (int i = 0; i < n; ++i)
    if (values[i] == k) return 1;
  return 0;
}

int IntArrayContains(const int32_t* values, int32_t key, int n) {
  for (int i = 0; i < n; ++i)
    if (values[i] == key) return 1;
  return 0;
}

int ShortArrayContainsInt(const int16_t* values, int32_t key, int n) {
  for (int i = 0; i < n; ++i)
    if (static_cast<int32_t>(values[i]) == key) return 1;
  return 0;
}

int CountByteValue(const uint8_t* data, int32_t row_length, int32_t rows, uint8_t value) {
  return static_cast<int>(std::count(data, data + static_cast<std::size_t>(row_length) * rows, value));
}

void ReplaceByteValue(uint8_t* data, int32_t row_length, int32_t rows, uint8_t from, uint8_t to) {
  std::replace(data, data + static_cast<std::size_t>(row_length) * rows, from, to);
}

int RowSum(const uint8_t* data, int32_t row_length, int32_t row) {
  int sum = 0;
  for (int32_t x = 0; x < row_length; ++x) sum += data[static_cast<std::size_t>(row) * row_length + x];
  return sum;
}

int CountHoles(uint8_t* glyph, int32_t width, int32_t height, int min_size) {
  if (glyph == nullptr || width <= 0 || height <= 0) return -1;
  auto at = [&](const std::vector<uint8_t>& img, int32_t x, int32_t y) {
    return img[static_cast<std::size_t>(y) * width + x];
  };
  // Close diagonal cracks.
  const std::vector<uint8_t> before(glyph, glyph + static_cast<std::size_t>(width) * height);
  // Tests read the untouched copy, so a pixel filled here can't set off further fills. White
  // regions join diagonally below, so an open crack would merge a hole with the ground outside.
  for (int32_t y = 1; y + 1 < height; ++y)
    for (int32_t x = 1; x + 1 < width; ++x)
      if (!at(before, x, y) && at(before, x + 1, y) && at(before, x, y - 1) && !at(before, x + 1, y - 1))
        glyph[static_cast<std::size_t>(y) * width + x] = 1;
  // Inverted image with a border of 0: white = 1.
  const int32_t bw = width + 2, bh = height + 2;
  // The border of 0 lets both labelling passes read neighbours without bounds checks.
  std::vector<int32_t> img(static_cast<std::size_t>(bw) * bh, 0);
  auto px = [&](int32_t x, int32_t y) -> int32_t& { return img[static_cast<std::size_t>(y) * bw + x]; };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) px(x + 1, y + 1) = glyph[static_cast<std::size_t>(y) * width + x] ? 0 : 1;
  // One pass of labels from 2, then the merge of touching labels.
  int32_t next = 2;
  for (int32_t y = 1; y < bh - 1; ++y)
    for (int32_t x = 1; x < bw - 1; ++x) {
      if (px(x, y) != 1) continue;
      const int32_t w = px(x - 1, y), nw = px(x - 1, y - 1), n = px(x, y - 1), ne = px(x + 1, y - 1);
      if (w == 0 && nw == 0 && n == 0 && ne == 0)
        px(x, y) = next++;
      else
        px(x, y) = w != 0 ? w : nw != 0 ? nw : n != 0 ? n : ne;
    }
  for (int32_t y = 1; y < bh - 1; ++y)
    for (int32_t x = 1; x < bw - 1; ++x) {
      const int32_t own = px(x, y);
      if (own <= 1) continue;
      // The left neighbour needs no test: the first pass took its label whenever it was white, and
      // relabelling the whole image keeps the two equal. The own label is read anew for each
      // neighbour because a merge changes it.
      for (int32_t neighbour : {px(x - 1, y - 1), px(x, y - 1), px(x + 1, y - 1)}) {
        const int32_t mine = px(x, y);
        if (neighbour > 1 && neighbour != mine)
          for (int32_t& v : img)
            if (v == mine) v = neighbour;
      }
    }
  std::map<int32_t, int> sizes;
  for (int32_t v : img)
    if (v > 1) ++sizes[v];
  int regions = 0;
  for (const auto& [label, size] : sizes)
    if (size > min_size) ++regions;
  // One region is taken off for the ground: the ground and two holes of an 8 give 3 - 1 = 2.
  return regions - 1;
}

void FindBlankBand(const uint8_t* glyph, int32_t row_length, int32_t rows, int32_t* first, int32_t* next) {
  if (row_length <= 0) {
    *first = *next = 1;
    return;
  }
  *first = *next = rows;
  // With 10 rows and ink in rows 0..3 and 7..8, first is 4 and next is 7. Without a blank row,
  // first stays at rows and the second loop never runs.
  for (int32_t r = 1; r < rows; ++r)
    if (RowSum(glyph, row_length, r) == 0) {
      *first = r;
      break;
    }
  for (int32_t r = *first + 1; r < rows - 1; ++r)
    if (RowSum(glyph, row_length, r) != 0) {
      *next = r;
      break;
    }
}

int RightMarginPlateau(const uint8_t* glyph, int32_t row_length, int32_t rows) {
  constexpr int kFirst = 8, kLast = 55;  // the rows that have a margin
  if (rows <= kLast) return 0;
  int margin[kLast + 1] = {};
  for (int r = kFirst; r <= kLast; ++r) {
    if (row_length < 32) continue;
    // A row blank from column 32 on stops at x = 31, so its margin is at most row_length - 32.
    int x = row_length - 1;
    while (x >= 32 && glyph[static_cast<std::size_t>(r) * row_length + x] == 0) --x;
    margin[r] = row_length - 1 - x;
  }
  int r0 = kFirst;
  for (int r = kFirst; r <= kLast; ++r)
    if (margin[r] > margin[r0]) r0 = r;
  const int b = margin[r0];
  if (b <= 10 || r0 <= 19) return 0;
  // The strict comparison above made r0 the first of the widest rows; a becomes the first row past
  // the plateau. Rows 20..27 give a = 28, which passes.
  int a = r0 + 1;
  while (a <= kLast && margin[a] == b) ++a;
  if (!(a > 24 && a < 36)) return 0;
  // For b = 20, a margin of 17 or more in another row rejects the glyph.
  for (int r = kFirst; r < r0; ++r)
    if (margin[r] >= b - 3) return 0;
  for (int r = a; r <= kLast; ++r)
    if (margin[r] >= b - 3) return 0;
  return 1;
}

int LowerHalfLeftEmpty(const uint8_t* glyph, int32_t width, int32_t height) {
  for (int32_t r = height / 2; r <= height - 2; ++r) {
    bool empty = true;
    // Column 0 is skipped, and a narrow glyph ends the scan at its last column: width 20 tests
    // columns 1..19.
    for (int32_t x = 1; x <= std::min(32, width - 1) && empty; ++x)
      empty = glyph[static_cast<std::size_t>(r) * width + x] == 0;
    if (empty) return 1;
  }
  return 0;
}

}  // namespace mirrit::idcard
