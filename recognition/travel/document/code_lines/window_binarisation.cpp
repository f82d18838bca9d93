#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_steps.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel {
namespace {

// Clears ink pixels (inner rows and columns) with at most 3 of their eight
// neighbours inked. The neighbours are counted on the labels as they were:
// counted on the cleared ones, the clearing ran down every stroke two
// pixels wide from its free end and erased it whole. false when the copy
// cannot be made.
bool RemoveSparseInk(CodeLabels* labels) {
  const int w = labels->width, h = labels->height;
  std::vector<int16_t> before;
  try {
    before = labels->pixels;
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (before[i] == 0) continue;
      const int16_t* at = before.data() + i;
      const int n = (at[-w - 1] != 0) + (at[-w] != 0) + (at[-w + 1] != 0) + (at[-1] != 0) + (at[1] != 0) +
                    (at[w - 1] != 0) + (at[w] != 0) + (at[w + 1] != 0);
      if (n <= 3) labels->pixels[i] = 0;
    }
  return true;
}

}  // namespace

bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels) {
  const std::size_t stride = ImageStride(width, 8);
  const std::size_t bytes = ImageBytes(width, height, 8);
  if (bytes == 0) return false;
  window.left = std::clamp(window.left, 0, width - 1);
  window.right = std::clamp(window.right, 0, width - 1);
  window.first_row = std::clamp(window.first_row, 0, height - 1);
  window.last_row = std::clamp(window.last_row, 0, height - 1);
  int histogram[256] = {};
  {
    // The smoothing pass reads its own output above and to the left, so it
    // runs from the image's first row to the window's last.
    const int rows = window.last_row + 2 <= height ? window.last_row + 2 : height;
    std::vector<uint8_t> smooth;
    try {
      smooth.assign(grey, grey + stride * static_cast<std::size_t>(rows));
    } catch (const std::bad_alloc&) {
      return false;
    }
    SmoothImage(smooth.data(), width, rows);
    for (int y = window.first_row; y <= window.last_row; ++y) {
      const uint8_t* row = smooth.data() + stride * static_cast<std::size_t>(y);
      for (int x = window.left; x <= window.right; ++x) ++histogram[row[x]];
    }
  }
  const int threshold = HistogramOtsuThreshold(histogram, 0, 255);
  try {
    labels->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  labels->width = width;
  labels->height = height;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = grey + stride * static_cast<std::size_t>(y);
    int16_t* out = labels->pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = row[x] < threshold ? 1 : 0;
  }
  return RemoveSparseInk(labels);
}

int ExpectedLineHeight(int width) {
  if (width <= 549) return 10;
  if (width <= 799) return 18;
  if (width <= 1099) return 25;
  return 35;
}

}  // namespace mirrit::travel
