/*
 * Cuts a region into strips by counting inked pixels per column and per row. SplitRegionLines
 * first tries the layout of a block at the left with two lines beside it, then falls back to runs
 * of inked rows, and for a large region with at most one such run cuts once more at its emptiest
 * row. Rows are those of the image passed in, and both ends of a strip are inclusive.
 */
#include "recognition/travel/ocr/region_line_split.h"

#include <algorithm>
#include <new>
#include <vector>

namespace mirrit::travel {
namespace {

// A row must hold at least 3 inked pixels to count as part of a line.
constexpr int kRowInk = 2;
constexpr int kMinLineRows = 10;
constexpr int kWideRegion = 1200;
constexpr int kHighRegion = 60;
constexpr int kMaxSplitRowInk = 30;
constexpr int kMinSideBlockHeight = 41;
constexpr int kSideBlockNoise = 9;
constexpr int kSideBlockMaxStart = 100;
constexpr int kSideBlockMinEnd = 21;
constexpr int kSideLineRows = 12;

struct Run {
  int first;
  int length;
};

// Runs of marked entries.
std::vector<Run> Runs(const std::vector<int>& values, int threshold) {
  std::vector<Run> runs;
  const int n = static_cast<int>(values.size());
  for (int i = 0; i < n;) {
    if (values[i] <= threshold) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && values[j] > threshold) ++j;
    // Values 0 5 5 0 with threshold 0 give one run, first 1 and length 2.
    runs.push_back({i, j - i});
    i = j;
  }
  return runs;
}

CharCell Strip(int left, int right, int top, int bottom) {
  CharCell s{};
  s.left = static_cast<int16_t>(left);
  s.right = static_cast<int16_t>(right);
  s.top = static_cast<int16_t>(top);
  s.bottom = static_cast<int16_t>(bottom);
  s.width = static_cast<int16_t>(right - left + 1);
  s.height = static_cast<int16_t>(bottom - top + 1);
  s.keep = 1;
  return s;
}

std::vector<int> RowSums(const int16_t* image, int width, int height, int from_column) {
  std::vector<int> sums(height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = from_column; x < width; ++x) sums[y] += image[static_cast<std::size_t>(y) * width + x] != 0;
  return sums;
}

// Runs of up to 10 rows are dropped, and strips beyond the room of the array are ignored.
int LineStrips(const std::vector<int>& sums, int threshold, int width, CharCell* strips) {
  int count = 0;
  for (const Run& r : Runs(sums, threshold)) {
    if (r.length <= kMinLineRows) continue;
    if (count == kMaxRegionStrips) break;
    strips[count++] = Strip(0, width - 1, r.first, r.first + r.length - 1);
  }
  return count;
}

}  // namespace

int FindSideBlockLines(const int16_t* image, int width, int height, CharCell* strips) {
  if (height < kMinSideBlockHeight) return 0;
  std::vector<int> columns(width, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) columns[x] += image[static_cast<std::size_t>(y) * width + x] != 0;
  const std::vector<Run> runs = Runs(columns, 0);
  // Runs of up to 9 columns left of the block are passed over; the first wider one is taken as the
  // block.
  const auto block = std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.length > kSideBlockNoise; });
  if (block == runs.end()) return 0;
  const int c = block->first;
  const int d = c + block->length - 1;
  // In a region 600 wide, a block over columns 12 to 80 passes: it starts before 100, ends at 21
  // or later and stays left of 300.
  if (c >= kSideBlockMaxStart || d < kSideBlockMinEnd || d >= width / 2) return 0;

  std::vector<Run> lines;
  for (const Run& r : Runs(RowSums(image, width, height, d + 1), 0))
    if (r.length > kSideLineRows) lines.push_back(r);
  // Only runs of 13 rows or more were collected, so smaller marks beside the block do not spoil
  // the count of two.
  if (lines.size() != 2) return 0;
  // The block strip starts at column 0, not at c, and takes the full height.
  strips[0] = Strip(0, d, 0, height - 1);
  for (int k = 0; k < 2; ++k)
    strips[1 + k] = Strip(d + 1, width - 1, lines[k].first, lines[k].first + lines[k].length - 1);
  return 3;
}

int SplitRegionLines(const int16_t* image, int width, int height, CharCell* strips) {
  if (width <= 0 || height <= 0) return 0;
  try {
    if (FindSideBlockLines(image, width, height, strips) == 3) return 3;
    const std::vector<int> sums = RowSums(image, width, height, 0);
    int count = LineStrips(sums, kRowInk, width, strips);
    if (width >= kWideRegion && height > kHighRegion && count <= 1) {
      // Two lines touching through a few pixels: cut at the emptiest row
      // when it lies in the middle third.
      const int row = static_cast<int>(std::min_element(sums.begin(), sums.end()) - sums.begin());
      // At height 90 the cut must lie in rows 30 to 60. If that row holds 12 pixels, the new
      // threshold is 13 and lines need rows of 14 or more. The second result replaces the first
      // even if it has fewer strips.
      if (row >= height / 3 && row <= 2 * height / 3 && sums[row] <= kMaxSplitRowInk)
        count = LineStrips(sums, sums[row] + 1, width, strips);
    }
    return count;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

}  // namespace mirrit::travel
