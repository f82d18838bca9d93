// Test helper: a 16-bit strip drawn from rows of text ('#' ink, '.'
// background) or from filled rectangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel::testing {

// Pixels are stored row by row without padding, and At does no bounds check. View hands out a
// pointer into this strip's own pixels, so the strip must outlive it.
struct Strip {
  int width = 0;
  int height = 0;
  std::vector<int16_t> pixels;

  Strip(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  // The first row sets the width: an empty list throws, and later rows must be at least as long.
  explicit Strip(const std::vector<std::string>& rows)
      : Strip(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) At(x, y) = rows[y][x] == '#' ? 1 : 0;
  }

  int16_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // All four edges are inclusive, so Fill(5, 10, 8, 33) inks 4 columns and 24 rows.
  void Fill(int left, int top, int right, int bottom, int16_t value = 1) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) At(x, y) = value;
  }
  LabelImage View() { return LabelImage{pixels.data(), width, height}; }
  int Count(int16_t value) const {
    int n = 0;
    for (int16_t p : pixels) n += p == value;
    return n;
  }
};

}  // namespace mirrit::travel::testing
