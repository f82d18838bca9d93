// The left and right ends of the code lines, from the blank columns beside
// them.
#include <algorithm>
#include <new>
#include <vector>

#include "recognition/travel/document/code_lines/code_line_steps.h"

namespace mirrit::travel {
namespace {

// Sums the ink of each column over the lines' rows, groups columns with fewer than three ink
// pixels into blank runs, and takes the code lines' ends from the widest run starting in each
// half. A half without a wide enough run falls back to the blank margin touching that edge of the
// image.
inline constexpr int kBlankBelow = 3;

struct BlankRun {
  int start = -1;
  int length = 0;
};

// Blank-column runs (start, length) in column order.
std::vector<BlankRun> BlankRuns(const std::vector<int>& sums) {
  std::vector<BlankRun> runs;
  const int n = static_cast<int>(sums.size());
  for (int x = 0; x < n;) {
    if (sums[x] >= kBlankBelow) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < n && sums[x] < kBlankBelow) ++x;
    runs.push_back({start, x - start});
  }
  return runs;
}

// The widest run starting in [from, to), the first of equal ones.
BlankRun WidestStartingIn(const std::vector<BlankRun>& runs, int from, int to) {
  // Length 0 is the answer when no run starts in the range, so callers test the length alone.
  BlankRun widest;
  for (const BlankRun& r : runs)
    if (r.start >= from && r.start < to && r.length > widest.length) widest = r;
  return widest;
}

}  // namespace

bool CodeLineLimits(const int16_t* labels, int width, int height, int first_row, int last_row, int* left, int* right) {
  const int e = height <= 319 ? 12 : height <= 559 ? 18 : 20;
  const int f = height <= 319 ? 12 : height <= 559 ? 20 : 28;
  std::vector<int> sums;
  try {
    sums.assign(static_cast<std::size_t>(width), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, height - 1);
  for (int y = first_row; y <= last_row; ++y) {
    const int16_t* row = labels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) sums[x] += row[x] != 0;
  }
  const std::vector<BlankRun> runs = BlankRuns(sums);
  const int leading = !runs.empty() && runs.front().start == 0 ? runs.front().length : 0;
  // A band blank throughout is one run, leading and trailing at once: right becomes -1, and
  // FindCodeLinesInLabels then rejects the span as too narrow.
  const int trailing = !runs.empty() && runs.back().start + runs.back().length == width ? runs.back().length : 0;

  const BlankRun left_gap = WidestStartingIn(runs, 0, width / 2);
  if (left_gap.length > e) {
    // Two blank columns are kept before the first ink: a gap over columns 0 to 39 gives limit 38,
    // and the next search starts at 41.
    int limit = left_gap.start + left_gap.length < 3 ? 0 : left_gap.start + left_gap.length - 2;
    const int from = limit + 3;
    const BlankRun next = WidestStartingIn(runs, from, std::min(from + width / 2, width));
    if (next.length > 49 && next.start < from + 100) limit = next.start - 2;
    *left = std::max(limit, 0);
  } else {
    *left = leading;
  }

  const BlankRun right_gap = WidestStartingIn(runs, width / 2, width);
  if (right_gap.length < e) {
    *right = width - trailing - 1;
  } else {
    int limit = right_gap.start;
    const BlankRun before = WidestStartingIn(runs, width / 2, right_gap.start);
    if (before.length > 0) {
      // A sliver of ink between two gaps is left outside the lines. At height 300, gaps starting
      // at 885 (13 wide) and 900 are 15 apart, so the limit moves from 900 to 885.
      const int distance = right_gap.start - before.start;
      const bool moves = height < 320 ? distance < 20 && before.length > 12 : distance <= 200 && before.length >= f;
      if (moves) limit = before.start;
    }
    *right = limit;
  }
  return true;
}

}  // namespace mirrit::travel
