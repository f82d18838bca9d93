/*
 * Measures windows of the line's label band by counting ink per row or column and comparing the
 * resulting profiles with fixed pixel thresholds. Most measures read pixels through Px or
 * RowHasInk, which treat a nonzero value as ink whatever cell it belongs to; the two part splits
 * count a label range instead. A const context does not mean no effect: FillColumnMargins writes
 * the work arrays and HasBlankRowInUpperPart the gap memo. RetightenCell changes the cell itself,
 * so measures taken from the cell's box before it are stale afterwards.
 */
#include "recognition/travel/decision/window_measures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/shared/ink_count.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/cell_classification.h"

namespace mirrit::travel {
using shared::CountInkInWindow;

namespace {

constexpr int kMinSplitRows = 8;
constexpr int kMaxSplitRows = 240;

// Positions outside the band read as background, which lets callers look one row or column past a
// window without a check of their own.
int Px(const LineContext& ctx, int x, int y) {
  if (x < 0 || y < 0 || x >= ctx.width || y >= ctx.height) return 0;
  return ctx.band[static_cast<long>(y) * ctx.width + x];
}

// The band stores label k as k + 1 because 0 is background; lo = hi = 2 therefore matches the
// pixel value 3.
bool Holds(int value, int lo, int hi) { return value >= lo + 1 && value <= hi + 1; }

// Pixels of labels lo..hi per row of the window, top row first.
std::vector<int> LabelRowCounts(const LineContext& ctx, int lo, int hi, int left, int top, int right, int bottom) {
  std::vector<int> counts(bottom - top + 1, 0);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) counts[y - top] += Holds(Px(ctx, x, y), lo, hi) ? 1 : 0;
  }
  return counts;
}

bool RowHasInk(const LineContext& ctx, int y, int left, int right) {
  for (int x = left; x <= right; ++x) {
    if (Px(ctx, x, y) != 0) return true;
  }
  return false;
}

}  // namespace

void RetightenCell(LineContext& ctx, int k, int c) {
  CharCell* cell = CellAt(ctx, k);
  if (cell == nullptr) return;
  int left = c, top = cell->top, right = cell->right, bottom = cell->bottom;
  // Nothing has been written to the cell yet, so a window with nothing inside the band leaves it
  // as it was.
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) return;
  const int16_t* px = ctx.band;
  cell->left = FirstLabelColumn(px, ctx.width, left, top, right, bottom, k, k);
  cell->top = FirstLabelRow(px, ctx.width, left, top, right, bottom, k, k);
  // The search starts at the top just found, and width and height come last because they are
  // derived from the new edges.
  cell->bottom = LastLabelRow(px, ctx.width, left, cell->top, right, bottom, k, k);
  cell->width = static_cast<int16_t>(cell->right - cell->left + 1);
  cell->height = static_cast<int16_t>(cell->bottom - cell->top + 1);
}

// Finds g, the first blank row after ink, and j, the next row with ink, both as offsets from the
// top. In a 20-row window with ink in rows 0-2, blank rows 3-5 and ink from row 6, g is 3 and j is
// 6; j is within the upper 10 rows and g == 3 with j >= 5 holds, so the result is 6.
int FindTopPartSplit(const LineContext& ctx, int lo, int hi, int left, int top, int right, int bottom) {
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) return 0;
  const int rows = bottom - top + 1;
  if (right - left + 1 < 3 || rows < kMinSplitRows || rows > kMaxSplitRows) return 0;
  const std::vector<int> n = LabelRowCounts(ctx, lo, hi, left, top, right, bottom);
  int g = -1;
  for (int r = 1; r < rows; ++r) {
    if (n[r] == 0 && n[r - 1] > 0) {
      g = r;
      break;
    }
  }
  if (g < 0) return 0;
  int j = -1;
  for (int r = g + 1; r < rows; ++r) {
    if (n[r] > 0 && n[r - 1] == 0) {
      j = r;
      break;
    }
  }
  // A second part that starts below the middle would make the upper part too large to count as a
  // small one.
  if (j < 0 || j > rows / 2) return 0;
  // The thicker the upper part, the further down the lower part must start. Blank rows above the
  // first ink are included in g, so they use up the same allowance.
  const bool split = (g <= 2 && j >= 4) || (g == 3 && j >= 5) || (g >= 4 && g <= 5 && j >= 8);
  return split ? j : 0;
}

// Works like FindTopPartSplit on reversed rows, with i the end of the bottom ink and j the start
// of the next ink above it. The last clause of the test accepts a thicker lower part when what
// remains above is about square: with 30 rows, 16 columns, i = 5 and j = 12, the remainder 30 - 12
// differs from 16 by 2, so 12 is returned.
int FindBottomPartSplit(const LineContext& ctx, int lo, int hi, int left, int top, int right, int bottom) {
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) return 0;
  const int rows = bottom - top + 1;
  const int columns = right - left + 1;
  if (columns < 3 || rows < kMinSplitRows || rows > kMaxSplitRows) return 0;
  std::vector<int> n = LabelRowCounts(ctx, lo, hi, left, top, right, bottom);
  std::reverse(n.begin(), n.end());  // offsets from the bottom row
  int r = 0;
  while (r < rows && n[r] == 0) ++r;  // blank rows under the bottom ink band
  while (r < rows && n[r] > 0) ++r;
  if (r >= rows) return 0;
  const int i = r;
  while (r < rows && n[r] == 0) ++r;
  if (r >= rows) return 0;
  const int j = r;
  if (j > rows / 2) return 0;
  const bool split = (i <= 3 && j > 3) || (i < 6 && j > 20) || (i <= 1 && j == 3) ||
                     (i < 6 && j > 11 && std::abs(rows - j - columns) <= 3);
  return split ? j : 0;
}

void FillColumnMargins(const LineContext& ctx, int band_top, int band_bottom) {
  for (int x = 0; x < ctx.width; ++x) {
    int first = band_bottom + 1;
    int last = -1;
    for (int y = band_top; y <= band_bottom; ++y) {
      if (Px(ctx, x, y) == 0) continue;
      // A value past band_bottom means no ink has been met yet, so first is set once while last
      // moves on with each inked row.
      if (first > band_bottom) first = y;
      last = y;
    }
    ctx.work->top_row[x] = static_cast<uint8_t>(first);
    ctx.work->bottom_gap[x] = static_cast<uint8_t>(last < 0 ? ctx.height : band_bottom - last);
  }
}

void TightenRows(const LineContext& ctx, int left, int right, int* top, int* bottom) {
  int first = -1, last = -1;
  for (int y = std::max(*top, 0); y <= std::min(*bottom, ctx.height - 1); ++y) {
    if (!RowHasInk(ctx, y, left, right)) continue;
    if (first < 0) first = y;
    last = y;
  }
  // The caller's rows are written after the scan and just when ink was found, so they never end up
  // half updated.
  if (first < 0) return;
  *top = first;
  *bottom = last;
}

int HasBlankRowInUpperPart(const LineContext& ctx, int left, int top, int right, int bottom) {
  LineResult& result = *ctx.result;
  // The clamp keeps a count outside the memo's range from indexing past its entries. With a full
  // memo the window is still measured, but the answer is not stored.
  const int memo_count = std::clamp(result.gap_memo_count, 0, kGapMemoEntries);
  if (result.gap_memo != nullptr) {
    for (int k = 0; k < memo_count; ++k) {
      const GapMemoEntry& e = result.gap_memo[k];
      if (e.left == left && e.right == right && e.top == top && e.bottom == bottom) return 1;
    }
  }
  const int rows = bottom - top + 1;
  int y = top;
  while (y <= bottom && !RowHasInk(ctx, y, left, right)) ++y;
  // Blank rows above the first ink have been skipped, so a blank row found here lies below ink.
  // For rows 0-29 the limit is 29 - 10 = 19, so row 18 is the last one that can count.
  for (; y <= bottom && y < bottom - rows / 3; ++y) {
    if (RowHasInk(ctx, y, left, right)) continue;
    if (result.gap_memo != nullptr && memo_count < kGapMemoEntries) {
      result.gap_memo[memo_count] = GapMemoEntry{left, right, top, bottom};
      result.gap_memo_count = memo_count + 1;
    }
    return 1;
  }
  return 0;
}

// Looks for the first step from a blank row to an inked one and classifies from there to the
// cell's bottom. The search starts one row below the top so that y - 1 stays inside the cell. Ink
// of other labels inside the cell's box also counts when the row is chosen, although the reading
// is asked for label k.
int ClassifyLowerPart(LineContext& ctx, int k, CandidateList* list, CharBox* tight) {
  const CharCell* cell = CellAt(ctx, k);
  if (cell == nullptr) return 0;
  int row = -1;
  for (int y = cell->top + 1; y <= cell->bottom; ++y) {
    if (RowHasInk(ctx, y, cell->left, cell->right) && !RowHasInk(ctx, y - 1, cell->left, cell->right)) {
      row = y;
      break;
    }
  }
  if (row < 0) return 0;
  return ClassifyCellInContext(ctx, k, k, cell->left, row, cell->right, cell->bottom, list, tight);
}

int CountFullColumns(const LineContext& ctx, int left, int top, int right, int bottom) {
  if (right < left) return 0;
  int full = 0;
  for (int x = left; x <= right; ++x) {
    if (x < 0 || x >= ctx.width) continue;
    // The test allows one missing row: rows 0-9 need 9 inked pixels. The threshold uses the
    // unclipped rows, so rows outside the band count as missing ink.
    full +=
        CountInkInWindow(ctx.band, ctx.width, x, std::max(top, 0), x, std::min(bottom, ctx.height - 1)) >= bottom - top
            ? 1
            : 0;
  }
  return full;
}

int CountColumnsWithTwoEntries(const LineContext& ctx, int left, int top, int right, int bottom) {
  if (right < left) return 0;
  int columns = 0;
  for (int x = left; x <= right; ++x) {
    int entries = 0;
    // Ink already present in the top row is not a step. A column that goes ink, blank, ink, blank,
    // ink has two entries here and three runs in CountColumnsWithThreeRuns, which counts the top
    // row as a start.
    for (int y = top; y < bottom; ++y) entries += Px(ctx, x, y) == 0 && Px(ctx, x, y + 1) != 0;
    columns += entries == 2 ? 1 : 0;
  }
  return columns;
}

int CountColumnsWithThreeRuns(const LineContext& ctx, int left, int top, int right, int bottom) {
  int columns = 0;
  for (int x = left; x <= right; ++x) {
    int runs = Px(ctx, x, top) != 0 ? 1 : 0;
    for (int y = top; y < bottom; ++y) runs += Px(ctx, x, y) == 0 && Px(ctx, x, y + 1) != 0;
    columns += runs == 3 ? 1 : 0;
  }
  return columns;
}

// Compares how many blank columns the two rows have at each side: la and lb on the left, ra and rb
// on the right. With columns 0-11, row a inked in 0-5 and row b in 1-6, these are 0, 1, 6 and 5,
// and the first rule answers 1. The rules are not symmetric in a and b, so swapping the rows can
// change the answer.
int CompareRowExtents(const LineContext& ctx, int left, int row_a, int right, int row_b) {
  auto extents = [&](int row, int* from_left, int* from_right) {
    // These starting values make a row without ink report the full window width on both sides.
    int first = right + 1, last = left - 1;
    for (int x = left; x <= right; ++x) {
      if (Px(ctx, x, row) == 0) continue;
      if (first > right) first = x;
      last = x;
    }
    *from_left = first - left;
    *from_right = right - last;
  };
  int la, ra, lb, rb;
  extents(row_a, &la, &ra);
  extents(row_b, &lb, &rb);
  const int narrow = std::min(ra, rb), wide = std::max(ra, rb);
  if (la <= 2 && lb <= 1 && std::abs(la - lb) <= 1 &&
      ((std::abs(ra - rb) <= 2 && ra > 3 && rb > 3) || (narrow >= 3 && wide >= 5))) {
    return 1;
  }
  if (la <= 3 && lb <= 3 && std::abs(la - lb) <= 1 && std::abs(ra - rb) <= 2 && ra > 5 && rb > 5) {
    return 1;
  }
  if ((la == 4 && lb < 3 && ra >= 8 && rb > 2 * lb) || (la == 2 && lb == 2 && ra > 4 && rb >= 4)) {
    return 1;
  }
  if ((ra >= 5 && rb >= 5) || (ra >= 4 && rb > 6)) {
    if (lb < 2) return 1;
    // The row under row a is read as well, to see whether ink continues at the left edge.
    if (la <= 2 && (Px(ctx, left, row_a + 1) != 0 || Px(ctx, left + 1, row_a + 1) != 0)) return 1;
  }
  if (la == 0 && lb == 0 && ra > 5 && rb > 1 && right - left + 1 < 10) return 1;
  if (lb == 0 && ra > 4 && rb > 4 && Px(ctx, left, row_a + 1) != 0) return 1;
  return 0;
}

int HasTwoEqualInkBands(const LineContext& ctx, int left, int top, int right, int bottom) {
  if (right - left + 1 > 10 || bottom - top + 1 > 60) return 0;
  int y = top;
  while (y <= bottom && !RowHasInk(ctx, y, left, right)) ++y;
  int p = 0;
  while (y <= bottom && RowHasInk(ctx, y, left, right)) ++p, ++y;
  while (y <= bottom && !RowHasInk(ctx, y, left, right)) ++y;
  int q = 0;
  while (y <= bottom && RowHasInk(ctx, y, left, right)) ++q, ++y;
  // Runs of 7 and 5 rows pass, 7 and 4 do not. Ink below the second run is not looked at.
  return p >= 4 && q >= 4 && std::abs(p - q) <= 2 ? 1 : 0;
}

namespace {

// The minimum of 12 rows also protects the indexing in HasRightWaist: there middle is 6, the
// search covers offsets 1-10, and the rows three away from a waist within 2 of the middle stay
// within 1-11.
bool EdgeWindow(int left, int top, int right, int bottom) {
  const int rows = bottom - top + 1, columns = right - left + 1;
  return rows >= 12 && rows <= 40 && columns >= 8 && columns <= 40;
}

}  // namespace

int HasRightWaist(const LineContext& ctx, int left, int top, int right, int bottom) {
  if (!EdgeWindow(left, top, right, bottom)) return 0;
  const int rows = bottom - top + 1;
  std::vector<int> e(rows, 0);
  for (int r = 0; r < rows; ++r) {
    for (int x = right; x >= left; --x) {
      if (Px(ctx, x, top + r) != 0) {
        // Holds the offset of the row's rightmost ink from the left; a blank row keeps 0 and so
        // looks like the deepest possible waist.
        e[r] = x - left;
        break;
      }
    }
  }
  const int middle = rows / 2;
  int m = middle - 5;
  for (int r = middle - 5; r <= middle + 4; ++r) {
    if (e[r] < e[m]) m = r;
  }
  if (std::abs(m - middle) > 2) return 0;
  // The lower side must stand out by at least 4 columns and the upper by at least 3: a waist at
  // offset 8 needs 12 or more three rows below and 11 or more three rows above.
  return e[m] + 3 < e[m + 3] && e[m - 3] >= e[m] + 3 ? 1 : 0;
}

int HasStraightLeftEdge(const LineContext& ctx, int left, int top, int right, int bottom) {
  if (!EdgeWindow(left, top, right, bottom)) return 0;
  int lo = 1 << 30, hi = -1;
  for (int y = top; y <= bottom; ++y) {
    // A blank row keeps 0 and is treated as if its ink began at the left edge.
    int s = 0;
    for (int x = left; x <= right; ++x) {
      if (Px(ctx, x, y) != 0) {
        s = x - left;
        break;
      }
    }
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return hi - lo <= 2 && bottom - top + 1 > 15 ? 1 : 0;
}

int IsLeftBottomEmpty(const LineContext& ctx, int left, int top, int right, int bottom) {
  const int rows = bottom - top + 1;
  if (rows < 10) return 0;
  int count = 0;
  for (int x = left; x <= right; ++x) {
    int blank = 0;
    for (int y = bottom; y >= top && Px(ctx, x, y) == 0; --y) ++blank;
    // Counting ends at the first column that fails, so blank columns further right do not help.
    // With 20 rows and 12 columns, the leftmost 6 columns must each have at least 11 blank rows at
    // the bottom.
    if (blank <= rows / 2) break;
    ++count;
  }
  return 2 * count >= right - left + 1 ? 1 : 0;
}

}  // namespace mirrit::travel
