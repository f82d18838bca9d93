/*
 * Measures glyph shapes in two ways. CountGlyphHoles inverts the bitmap so that SegmentStripCells
 * labels background regions, then counts the large ones. FindStackedSplit takes the first row gap
 * above the bottom edge from FirstRowGap and accepts it only in certain proportions.
 */
#include "recognition/travel/ocr/glyph_holes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "recognition/travel/ocr/glyph_run_measures.h"
#include "recognition/travel/ocr/strip_segmentation.h"

namespace mirrit::travel {
namespace {

constexpr int kHoleCells = 20;

}  // namespace

int CountGlyphHoles(const uint8_t* glyph, int width, int height, int min_size) {
  if (width <= 0 || height <= 0) return 0;
  const int w = width + 2;
  const int h = height + 2;
  std::unique_ptr<int16_t[]> image(new (std::nothrow) int16_t[static_cast<std::size_t>(w) * h]);
  if (!image) return 0;
  std::fill(image.get(), image.get() + w * h, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image[(y + 1) * w + x + 1] = glyph[y * width + x] == 0 ? 1 : 0;
  CharCell cells[kHoleCells];
  const int count = SegmentStripCells(image.get(), w, h, cells, kHoleCells);
  int regions = 0;
  for (int i = 0; i < count; ++i) {
    const CharCell& c = cells[i];
    // One region's box can enclose another region, so only pixels carrying this region's own
    // label, i + 1, are counted.
    int own = 0;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) own += image[y * w + x] == i + 1;
    if (own > min_size) ++regions;
  }
  // The outer background is one of the regions.
  return std::max(regions - 1, 0);
}

int FindStackedSplit(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom) {
  const RowGap gap = FirstRowGap(image, lo, hi, left, top, right, bottom, true);
  const int i = gap.end, j = gap.resume;
  if (j == 0) return 0;
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if ((i <= 3 && j > 3) || (i < 6 && j > 20) || (i <= 1 && j == 3)) return j;
  // The h - j rows left above must roughly equal the width: w = 20, h = 34, i = 5, j = 13 leaves
  // 21 rows and returns 13.
  if (i < 6 && std::abs(h - j - w) <= 3 && j > 11) return j;
  return 0;
}

}  // namespace mirrit::travel
