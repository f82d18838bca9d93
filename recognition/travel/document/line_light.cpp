/*
 * Evens the brightness along a line image in two passes. The first counts grey levels per column
 * and for the whole line; a window sliding over the column counts then gives each column its local
 * paper level. The second pass rewrites the pixels in place from those levels, so all levels must
 * be known before the first pixel changes.
 */
#include "recognition/travel/document/line_light.h"

#include <algorithm>
#include <new>
#include <vector>

namespace mirrit::travel {
namespace {

inline constexpr int kLevels = 256;

// The grey a tenth of the `pixels` counted in `histogram` exceed (at least
// 1, a level to divide by).
int PaperLevel(const int* histogram, long pixels) {
  long seen = 0;
  int level = kLevels - 1;
  // Counts down from white until a tenth of the pixels is reached: of 1000 pixels, it stops at the
  // level where the 100th brightest lies. Ending at 1 keeps a black image from giving a divisor of
  // 0.
  for (; level > 1; --level) {
    seen += histogram[level];
    if (seen * 10 >= pixels) break;
  }
  return level;
}

}  // namespace

bool EvenLineLight(uint8_t* grey, int width, int height) {
  if (grey == nullptr || width <= 0 || height <= 0) return false;
  const std::size_t w = static_cast<std::size_t>(width);
  // Per column, its histogram.
  std::vector<int> columns;
  std::vector<int> levels;
  try {
    // Both tables are allocated before any pixel is written, which is what leaves the image
    // untouched on failure.
    columns.assign(w * kLevels, 0);
    levels.assign(w, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  int whole[kLevels] = {};
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const uint8_t g = grey[y * w + x];
      ++columns[x * kLevels + g];
      ++whole[g];
    }
  const int paper = PaperLevel(whole, static_cast<long>(width) * height);
  // The columns within `height` either side, their histograms summed as
  // the window slides.
  int window[kLevels] = {};
  // An empty window: to = -1 makes the first step add column 0 onwards.
  int from = 0, to = -1;
  for (int x = 0; x < width; ++x) {
    // The window is cut off at the image's ends: with height 20 and width 100, column 5 looks at
    // columns 0 to 25. Both ends only move right, so a column is added once and taken out at most
    // once.
    const int want_from = std::max(0, x - height), want_to = std::min(width - 1, x + height);
    for (; to < want_to; ++to)
      for (int v = 0; v < kLevels; ++v) window[v] += columns[static_cast<std::size_t>(to + 1) * kLevels + v];
    for (; from < want_from; ++from)
      for (int v = 0; v < kLevels; ++v) window[v] -= columns[static_cast<std::size_t>(from) * kLevels + v];
    levels[static_cast<std::size_t>(x)] = PaperLevel(window, static_cast<long>(to - from + 1) * height);
  }
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
    for (std::size_t x = 0; x < w; ++x) {
      uint8_t& g = grey[y * w + x];
      // With paper 200 and a local level of 160, a grey of 80 becomes 100; a grey of 220 would
      // become 275 and is held at 255, where the cast would otherwise wrap it round.
      g = static_cast<uint8_t>(std::min(kLevels - 1, g * paper / levels[x]));
    }
  return true;
}

}  // namespace mirrit::travel
