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

PixelWindow ClampedWindow(PixelWindow window, int width, int height) {
  window.left = std::clamp(window.left, 0, width - 1);
  window.right = std::clamp(window.right, 0, width - 1);
  window.first_row = std::clamp(window.first_row, 0, height - 1);
  window.last_row = std::clamp(window.last_row, 0, height - 1);
  return window;
}

// Columns a block at a time: a loop of a fixed count the compiler
// vectorises at the optimisation the project builds with.
inline constexpr int kBlock = 16;

// Row `at` with its inner ink pixels kept only when more than 3 of their
// eight neighbours (rows `up`, `at`, `down`, all 0 or 1) are inked, into
// `out`, which holds `at` already: in 16-bit sums, so that it is
// vectorised.
void ClearSparseRow(const int16_t* __restrict up, const int16_t* __restrict at, const int16_t* __restrict down,
                    int16_t* __restrict out, int w) {
  auto clear = [&](int x) {
    int16_t n = up[x - 1];
    n = static_cast<int16_t>(n + up[x]);
    n = static_cast<int16_t>(n + up[x + 1]);
    n = static_cast<int16_t>(n + at[x - 1]);
    n = static_cast<int16_t>(n + at[x + 1]);
    n = static_cast<int16_t>(n + down[x - 1]);
    n = static_cast<int16_t>(n + down[x]);
    n = static_cast<int16_t>(n + down[x + 1]);
    out[x] = static_cast<int16_t>(n > 3 ? at[x] : 0);
  };
  int x = 1;
  for (; x + kBlock < w; x += kBlock) {
    // Most of a page is paper: a block without ink keeps its zeros.
    int16_t ink = 0;
    for (int k = 0; k < kBlock; ++k) ink = static_cast<int16_t>(ink | at[x + k]);
    if (ink == 0) continue;
    for (int k = 0; k < kBlock; ++k) clear(x + k);
  }
  for (; x + 1 < w; ++x) clear(x);
}

// 1 where a grey pixel of the row is below the threshold, else 0.
void ThresholdRow(const uint8_t* __restrict grey, int16_t* __restrict out, int w, int threshold) {
  if (threshold > 255) {  // every pixel
    std::fill_n(out, w, int16_t{1});
    return;
  }
  const auto t = static_cast<uint8_t>(std::max(threshold, 0));
  int x = 0;
  for (; x + kBlock <= w; x += kBlock)
    for (int k = 0; k < kBlock; ++k) out[x + k] = static_cast<int16_t>(grey[x + k] < t);
  for (; x < w; ++x) out[x] = static_cast<int16_t>(grey[x] < t);
}

// Clears ink pixels (inner rows and columns) of rows first..last with at
// most 3 of their eight neighbours inked (the labels hold 0 and 1 only).
// The neighbours are counted on the labels as they were: counted on the
// cleared ones, the clearing ran down every stroke two pixels wide from its
// free end and erased it whole. So the rows above and at the one cleared
// are kept as they were; the row below is not cleared yet. false when the
// row copies cannot be made.
bool RemoveSparseInk(CodeLabels* labels, int first_row, int last_row) {
  const int w = labels->width, h = labels->height;
  first_row = std::max(first_row, 1);
  last_row = std::min(last_row, h - 2);
  if (first_row > last_row || w < 3) return true;
  std::vector<int16_t> above, current;
  try {
    above.assign(labels->pixels.begin() + static_cast<std::ptrdiff_t>(first_row - 1) * w,
                 labels->pixels.begin() + static_cast<std::ptrdiff_t>(first_row) * w);
    current.resize(static_cast<std::size_t>(w));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = first_row; y <= last_row; ++y) {
    int16_t* row = labels->pixels.data() + static_cast<std::size_t>(y) * w;
    std::copy(row, row + w, current.begin());
    ClearSparseRow(above.data(), current.data(), row + w, row, w);
    above.swap(current);
  }
  return true;
}

// Rows first..last of the labels, ink below the threshold, sparse ink
// cleared; every other row empty. The rows beside the span are thresholded
// too so that the clearing at its edges counts their ink.
bool BinariseRows(const uint8_t* grey, int width, int height, int threshold, int first_row, int last_row,
                  CodeLabels* labels) {
  const std::size_t stride = ImageStride(width, 8);
  const std::size_t size = static_cast<std::size_t>(width) * height;
  try {
    // A buffer of the same size is used again: every row is written below.
    if (labels->pixels.size() != size) labels->pixels.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  labels->width = width;
  labels->height = height;
  const int from = std::max(first_row - 1, 0), to = std::min(last_row + 1, height - 1);
  auto empty_rows = [&](int first, int last) {
    if (first <= last)
      std::fill(labels->pixels.begin() + static_cast<std::ptrdiff_t>(first) * width,
                labels->pixels.begin() + static_cast<std::ptrdiff_t>(last + 1) * width, int16_t{0});
  };
  empty_rows(0, from - 1);
  empty_rows(to + 1, height - 1);
  for (int y = from; y <= to; ++y) {
    ThresholdRow(grey + stride * static_cast<std::size_t>(y), labels->pixels.data() + static_cast<std::size_t>(y) * width,
                 width, threshold);
  }
  if (!RemoveSparseInk(labels, first_row, last_row)) return false;
  if (from < first_row) empty_rows(from, from);
  if (to > last_row) empty_rows(to, to);
  return true;
}

}  // namespace

bool WindowThreshold(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                     int* threshold, Ink ink) {
  const std::size_t bytes = ImageBytes(width, height, 8);
  if (bytes == 0) return false;
  window = ClampedWindow(window, width, height);
  if (smooth->pixels.empty()) {
    try {
      smooth->pixels.assign(grey, grey + bytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    smooth->smoothed_to = 0;
  }
  // The smoothing reads its own output above and to the left, so a
  // window's values need every row up to its last smoothed first.
  if (window.last_row > smooth->smoothed_to) {
    SmoothImageRows(smooth->pixels.data(), width, height, smooth->smoothed_to + 1, window.last_row);
    smooth->smoothed_to = window.last_row;
  }
  const std::size_t stride = ImageStride(width, 8);
  int histogram[256] = {};
  for (int y = window.first_row; y <= window.last_row; ++y) {
    const uint8_t* row = smooth->pixels.data() + stride * static_cast<std::size_t>(y);
    for (int x = window.left; x <= window.right; ++x) ++histogram[row[x]];
  }
  *threshold = HistogramOtsuThreshold(histogram, 0, 255);
  if (ink != Ink::kDarkerClass) *threshold = HistogramOtsuThreshold(histogram, 0, *threshold);
  if (ink == Ink::kDarkestOfThree) *threshold = HistogramOtsuThreshold(histogram, 0, *threshold);
  return true;
}

bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                      CodeLabels* labels, Ink ink) {
  int threshold = 0;
  return WindowThreshold(grey, width, height, window, smooth, &threshold, ink) &&
         BinariseRows(grey, width, height, threshold, 0, height - 1, labels);
}

bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels) {
  SmoothedGrey smooth;
  return BinariseByWindow(grey, width, height, window, &smooth, labels);
}

bool BinariseWindowRows(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                        CodeLabels* labels, Ink ink) {
  int threshold = 0;
  if (!WindowThreshold(grey, width, height, window, smooth, &threshold, ink)) return false;
  window = ClampedWindow(window, width, height);
  return BinariseRows(grey, width, height, threshold, window.first_row, window.last_row, labels);
}

int ExpectedLineHeight(int width) {
  if (width <= 549) return 10;
  if (width <= 799) return 18;
  if (width <= 1099) return 25;
  return 35;
}

}  // namespace mirrit::travel
