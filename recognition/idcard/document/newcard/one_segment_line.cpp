/*
 * Splits one wide run of ink into roughly square cells and rewrites both the labels and the
 * segment table to match. Ink is counted per column, cuts are picked from left to right, and only
 * once all are fixed is the ink relabelled and each cell's rows measured. A segment refused at the
 * start leaves image and table untouched.
 */
#include "recognition/idcard/document/newcard/one_segment_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirrit::idcard {
namespace {

std::size_t At(int32_t width, int32_t x, int32_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The column of least ink of [from, to], the nearest to `aim` among equals.
int32_t LeastInkColumn(const std::vector<int>& ink, int32_t first, int32_t from, int32_t to, int32_t aim) {
  // The search starts from `aim`, so `aim` must lie within [from, to].
  int32_t best = aim;
  for (int32_t x = from; x <= to; ++x) {
    const int v = ink[static_cast<std::size_t>(x - first)], b = ink[static_cast<std::size_t>(best - first)];
    if (v < b || (v == b && std::abs(x - aim) < std::abs(best - aim))) best = x;
  }
  return best;
}

}  // namespace

int CutLineOfOneSegment(int16_t* labels, int32_t width, int32_t height, SegmentTable& segments) {
  const int32_t left = std::max<int32_t>(0, segments.left[0]), right = std::min<int32_t>(width - 1, segments.right[0]);
  const int32_t top = std::max<int32_t>(0, segments.top[0]), bottom = std::min<int32_t>(height - 1, segments.bottom[0]);
  const int32_t w = right - left + 1, h = bottom - top + 1;
  if (h <= 0 || w < kLeastCellsInOneSegment * h || w < kOneSegmentGivenUpWidth) return 1;
  // A segment 433 columns wide and 32 rows high gives 13.53, so 14 cells.
  const int cells = std::min<int>(static_cast<int>(std::lround(static_cast<double>(w) / h)), kSegmentTableSize - 10);
  std::vector<int> ink(static_cast<std::size_t>(w), 0);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      if (labels[At(width, x, y)] == 1) ++ink[static_cast<std::size_t>(x - left)];
  // cuts[k] is the first column of cell k.
  std::vector<int32_t> cuts{left};
  const int32_t reach = h / 4;
  for (int k = 1; k < cells; ++k) {
    // Measured from the left edge, not from the last cut, so shifted cuts do not add up: with 433
    // columns in 14 cells the second aim is left + 62.
    const int32_t aim = left + static_cast<int32_t>(std::lround(static_cast<double>(k) * w / cells));
    // Starting past the last cut leaves every cell at least one column.
    const int32_t from = std::max(cuts.back() + 1, aim - reach), to = std::min(right, aim + reach);
    if (from > to) break;
    cuts.push_back(LeastInkColumn(ink, left, from, to, std::clamp(aim, from, to)));
  }
  cuts.push_back(right + 1);
  const int cut_cells = static_cast<int>(cuts.size()) - 1;
  for (int k = 0; k < cut_cells; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const int32_t l = cuts[i], r = cuts[i + 1] - 1;
    int32_t t = bottom, b = top;
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = l; x <= r; ++x) {
        int16_t& v = labels[At(width, x, y)];
        // Cells share no columns, so a label written for one is not taken for another's ink.
        if (v != 1) continue;
        v = static_cast<int16_t>(k + 1);
        t = std::min(t, y);
        b = std::max(b, y);
      }
    if (t > b) t = b = top;  // a cell of no ink keeps the segment's top row
    segments.left[i] = static_cast<int16_t>(l);
    segments.right[i] = static_cast<int16_t>(r);
    segments.top[i] = static_cast<int16_t>(t);
    segments.bottom[i] = static_cast<int16_t>(b);
  }
  return cut_cells;
}

}  // namespace mirrit::idcard
