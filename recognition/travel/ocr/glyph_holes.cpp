#include "recognition/travel/ocr/glyph_holes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "recognition/travel/ocr/strip_segmentation.h"

namespace mirrit::travel {
namespace {

constexpr int kHoleCells = 20;
constexpr int kMaxSplitHeight = 240;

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
    int own = 0;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) own += image[y * w + x] == i + 1;
    if (own > min_size) ++regions;
  }
  // The outer background is one of the regions.
  return std::max(regions - 1, 0);
}

int FindStackedSplit(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom) {
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (w <= 2 || h <= 7 || h > kMaxSplitHeight) return 0;
  int profile[kMaxSplitHeight];
  for (int k = 0; k < h; ++k) {
    const int y = bottom - k;
    int n = 0;
    if (y >= 0 && y < image.height)
      for (int x = std::max(left, 0); x <= std::min(right, image.width - 1); ++x) {
        const int v = image.pixels[y * image.width + x];
        n += v >= lo + 1 && v <= hi + 1;
      }
    profile[k] = n;
  }
  int i = 0;
  for (int k = 1; k < h && i == 0; ++k)
    if (profile[k] == 0 && profile[k - 1] > 0) i = k;
  if (i == 0) return 0;
  int j = 0;
  for (int k = i + 1; k < h && j == 0; ++k)
    if (profile[k] > 0 && profile[k - 1] == 0) j = k;
  if (j == 0 || j > h / 2) return 0;
  if ((i <= 3 && j > 3) || (i < 6 && j > 20) || (i <= 1 && j == 3)) return j;
  if (i < 6 && std::abs(h - j - w) <= 3 && j > 11) return j;
  return 0;
}

}  // namespace mirrit::travel
