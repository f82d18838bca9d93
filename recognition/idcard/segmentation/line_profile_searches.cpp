/*
 * Finds candidate cut columns from the empty rows above and below a line's ink. Most searches
 * share a few helpers that clip the range to the profile arrays and then scan left to right,
 * keeping no state between calls. The component search builds its own profile from the label image
 * instead and applies a similar rise-then-fall rule to it.
 */
#include "recognition/idcard/segmentation/line_profile_searches.h"

#include <algorithm>
#include <vector>

namespace mirrit::idcard {
namespace {

constexpr int kLast = kLineProfileSize - 1;

using Profile = std::array<int16_t, kLineProfileSize>;

int Clamp(int c) { return std::clamp(c, 0, kLast); }

// Column of the largest value in from..to (the first or the last of equal
// ones); -1 for an empty range.
int Deepest(const Profile& v, int from, int to, bool last) {
  from = std::max(from, 0);
  to = std::min(to, kLast);
  int best = -1;
  for (int c = from; c <= to; ++c)
    if (best < 0 || v[c] > v[best] || (last && v[c] == v[best])) best = c;
  return best;
}

// Every range searched starts at least 3 columns after s, so a real hit never gives 0 and 0 can
// stand for an empty range.
int Offset(int column, int s) { return column < 0 ? 0 : column - s; }

// With s = 10 and values 2, 2, 7, 7, 3 in columns 11 to 15, the rise is at 13 and the fall at 15,
// so the answer is 4: column 14, the bump's last.
int BumpEnd(const Profile& v, int s, int end, int first_reference) {
  int c = s + 2;
  const int to = std::min(end, kLast);
  if (c > to || c < 1) return 0;
  // The rise: column s+2 against first_reference, later ones against the
  // column before.
  int reference = Clamp(first_reference);
  while (c <= to && v[c] <= v[reference]) reference = c++;
  if (c > to) return 0;
  for (++c; c <= to; ++c)
    if (v[c] < v[c - 1]) return c - s - 1;
  return 0;
}

}  // namespace

int DeepestTopGapLast(const LineProfiles& p, int s, int end) {
  return Offset(Deepest(p.top_gap, s + 5, end - 9, true), s);
}
int DeepestTopGapFirst(const LineProfiles& p, int s, int end) {
  return Offset(Deepest(p.top_gap, s + 5, end - 8, false), s);
}
int DeepestBottomGapLast(const LineProfiles& p, int s, int end) {
  return Offset(Deepest(p.bottom_gap, s + 3, end - 4, true), s);
}
int DeepestBottomGapFirst(const LineProfiles& p, int s, int end) {
  return Offset(Deepest(p.bottom_gap, s + 5, end - 3, false), s);
}

int BottomBumpEnd(const LineProfiles& p, int s, int end) { return BumpEnd(p.bottom_gap, s, end, s + 1); }
// Skipping column s+1 lets a rise spread over two columns count: 4, 6, 6 from s on is a rise here,
// but would not be one against s+1.
int TopBumpEnd(const LineProfiles& p, int s, int end) { return BumpEnd(p.top_gap, s, end, s); }

int TopJumpColumn(const LineProfiles& p, int s, int end) {
  for (int c = std::max(s + 2, 1); c < std::min(end - 2, kLineProfileSize); ++c)
    if (p.top_gap[c] - p.top_gap[c - 1] > 12) return c;
  return end - 2;
}

int BottomStepColumn(const LineProfiles& p, int s, int end, int base, int line_height) {
  // With base 10 and line_height 30, a column before the step of B = 23 just passes, and the next
  // must then reach 33.
  for (int c = std::max(s + 2, 1); c <= std::min(end - 1, kLast); ++c)
    if (base + p.bottom_gap[c - 1] - line_height <= 3 && p.bottom_gap[c] - p.bottom_gap[c - 1] > 9) return c;
  return s;
}

int TopDropColumn(const LineProfiles& p, int s, int end) {
  for (int c = std::max(s + 5, 1); c <= std::min(end, kLast); ++c) {
    const int before = p.top_gap[c - 1], here = p.top_gap[c];
    // Either test suffices: 12 to 4 passes as a fall to a third, 40 to 24 as a fall of 16 rows.
    if (before > 9 && (before / 3 >= here || before - here > 15)) return c;
  }
  return s;
}

int MarginValleyColumn(const LineProfiles& p, int c) {
  const auto top = [&p](int x) { return static_cast<int>(p.top_gap[static_cast<std::size_t>(Clamp(x))]); };
  const auto bottom = [&p](int x) { return static_cast<int>(p.bottom_gap[static_cast<std::size_t>(Clamp(x))]); };
  if (c <= 2) return c;
  int best = c - 3, best_sum = -1;
  for (int x = c - 3; x <= c + 4; ++x) {
    const int sum = top(x) + bottom(x);
    // Strictly greater keeps the leftmost of equal sums. Columns past the profile's end repeat its
    // last value, so they cannot win over the last real column.
    if (sum > best_sum) {
      best_sum = sum;
      best = x;
    }
  }
  if (best_sum >= top(c) + bottom(c) + 9) return best;
  if (top(c) == top(c - 1) && std::abs(top(c) - top(c - 2)) > 4) return c - 1;
  if (bottom(c) == bottom(c - 1)) return bottom(c - 2) - bottom(c) > 10 ? c - 1 : c;
  return c;
}

int GapProfileSplit(const int16_t* labels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int component) {
  const int32_t w = right - left + 1, h = bottom - top + 1;
  // Rejecting narrow windows also keeps a negative width from becoming a huge vector size. The
  // window itself must lie inside the label image, as the reads below are not checked against it.
  if (labels == nullptr || w > 500 || w < 3 || h <= 0) return 0;
  std::vector<int32_t> g(static_cast<std::size_t>(w));
  for (int32_t x = 0; x < w; ++x) {
    int32_t first = -1, last = -1;
    for (int32_t y = top; y <= bottom; ++y)
      if (labels[static_cast<std::size_t>(y) * width + left + x] == component) {
        if (first < 0) first = y;
        last = y;
      }
    g[x] = first < 0 ? h : (first - top) + (bottom - last);
  }
  int32_t c = 2;
  while (c < w && g[c] <= g[c == 2 ? 0 : c - 1]) ++c;
  // Gaps 5, 5, 5, 9, 9, 4 rise at column 3 and fall at column 5, which answers 4, the last
  // wide-gap column.
  for (++c; c < w; ++c)
    if (g[c] < g[c - 1] && g[c - 1] > 2) return c - 1;
  return 0;
}

}  // namespace mirrit::idcard
