// Test helper of the split rules: scripts the reading of a window of one
// cell, keyed by the tight box of the cell's ink inside the window, as the
// classifier is asked for it.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {

// The tight box of cell k's ink in columns left..right over its rows.
inline CellRect InkBox(const LineHarness& h, int k, int left, int right) {
  const CharCell& c = h.cells[k];
  CellRect b{h.width, h.height, -1, -1};
  for (int y = c.top; y <= c.bottom; ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, h.width - 1); ++x) {
      if (h.pixels[y * h.width + x] != k + 1) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

inline void ReadWindow(LineHarness& h, int k, int left, int right, std::string_view chars, std::vector<int> scores) {
  const CellRect b = InkBox(h, k, left, right);
  h.ReadBox(k, k, b.left, b.top, b.right, b.bottom, chars, std::move(scores));
}

}  // namespace mirrit::travel::testing
