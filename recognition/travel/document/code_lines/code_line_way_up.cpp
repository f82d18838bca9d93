// Which way up located code lines lie, from the shape of their glyphs'
// sides: the fillers' chevrons open to the right, so across a line the ink
// of a column spans more rows column by column where it is not a full
// glyph's height. Turned by a half, the chevrons open to the left.
#include <algorithm>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_location.h"

namespace mirrit::travel {
namespace {

inline constexpr int kLeastRows = 8;
inline constexpr int kLeastColumns = 100;

// The ink threshold of a box: halfway between its darkest twentieth and
// its paper (the level four fifths of the box do not exceed).
int BoxThreshold(const uint8_t* grey, std::size_t stride, int left, int right, int first, int last) {
  int histogram[256] = {};
  int n = 0;
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x) {
      ++histogram[grey[stride * static_cast<std::size_t>(y) + x]];
      ++n;
    }
  int dark = -1, paper = 255, seen = 0;
  for (int level = 0; level < 256; ++level) {
    seen += histogram[level];
    if (dark < 0 && 20 * seen >= n) dark = level;
    if (5 * seen >= 4 * n) {
      paper = level;
      break;
    }
  }
  return (std::max(dark, 0) + paper) / 2;
}

// The rows spanned by the ink of each column of the box (0 where none).
int LineWayUpVote(const uint8_t* grey, std::size_t stride, const CodeLineBox& box) {
  const int first = std::min(box.top, box.bottom), last = std::max(box.top, box.bottom);
  const int left = box.left, right = box.right;
  if (last - first + 1 < kLeastRows || right - left + 1 < kLeastColumns) return 0;
  const int threshold = BoxThreshold(grey, stride, left, right, first, last);
  std::vector<int> span(static_cast<std::size_t>(right - left + 1), 0);
  for (int x = left; x <= right; ++x) {
    int top = -1, bottom = -1;
    for (int y = first; y <= last; ++y)
      if (grey[stride * static_cast<std::size_t>(y) + x] < threshold) {
        if (top < 0) top = y;
        bottom = y;
      }
    span[x - left] = top < 0 ? 0 : bottom - top + 1;
  }
  std::vector<int> sorted(span);
  std::sort(sorted.begin(), sorted.end());
  const int full = sorted[sorted.size() * 9 / 10];
  int vote = 0;
  for (std::size_t i = 0; i + 1 < span.size(); ++i) {
    const int a = span[i], b = span[i + 1];
    if (a == 0 || b == 0 || 5 * std::max(a, b) >= 4 * full) continue;
    vote += b - a;
  }
  return vote;
}

}  // namespace

int CodeLineWayUpVote(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count) {
  if (grey == nullptr || boxes == nullptr) return 0;
  const std::size_t stride = ImageStride(width, 8);
  int vote = 0;
  for (int i = 0; i < count; ++i) {
    const CodeLineBox& b = boxes[i];
    if (b.left < 0 || b.right >= width || b.left > b.right) continue;
    if (std::min(b.top, b.bottom) < 0 || std::max(b.top, b.bottom) >= height) continue;
    vote += LineWayUpVote(grey, stride, b);
  }
  return vote;
}

}  // namespace mirrit::travel
