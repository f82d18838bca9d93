/*
 * Finds columns where touching characters can be cut, by measuring how much background lies above
 * and below the ink of each column. A pixel of the band belongs to cell e when it holds e + 1, so
 * ink of other cells counts as background in most profiles. The public functions clip their
 * window, build a top, bottom or summed gap profile and search it for peaks, jumps or the deepest
 * column. Profile positions are offsets from the clipped left edge, while the splitting functions
 * and the final adjusters give band columns.
 */
#include "recognition/travel/decision/gap_profiles.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace mirrit::travel {
namespace {

constexpr int kMaxProfileWidth = 500;
constexpr int kMaxCuts = 8;

int Px(const LineContext& ctx, int x, int y) {
  if (x < 0 || y < 0 || x >= ctx.width || y >= ctx.height) return 0;
  return ctx.band[static_cast<long>(y) * ctx.width + x];
}

// A profile over the columns of a window; values outside it are absent.
class Profile {
 public:
  Profile() = default;
  explicit Profile(std::vector<int> values) : v_(std::move(values)) {}
  int size() const { return static_cast<int>(v_.size()); }
  // For neighbours that may lie beyond the window. The index operator below does no check, so its
  // callers keep the offset in range.
  std::optional<int> at(int o) const {
    if (o < 0 || o >= size()) return std::nullopt;
    return v_[o];
  }
  int operator[](int o) const { return v_[o]; }
  Profile operator+(const Profile& other) const {
    std::vector<int> sum(v_);
    // Both profiles must have the same length, which holds when they come from the same window.
    for (int o = 0; o < size(); ++o) sum[o] += other.v_[o];
    return Profile(sum);
  }

 private:
  std::vector<int> v_;
};

struct Window {
  int left, top, right, bottom;
  int width() const { return right - left + 1; }
  int rows() const { return bottom - top + 1; }
};

// Clips the window; false when it is empty or wider than 500 columns.
bool Usable(const LineContext& ctx, Window* w) {
  // The width is checked before clipping, so a window of 600 columns is refused even if only 300
  // of them lie on the band.
  if (w->right - w->left + 1 > kMaxProfileWidth) return false;
  return ClipToBand(ctx, &w->left, &w->top, &w->right, &w->bottom);
}

Profile TopGaps(const LineContext& ctx, const Window& w, int e) {
  // A column without a pixel of cell e keeps the full row count: in a window of 10 rows, a first
  // pixel in row 3 gives 3 and an empty column gives 10. BottomGaps does the same from below.
  std::vector<int> g(w.width(), w.rows());
  for (int x = w.left; x <= w.right; ++x) {
    for (int y = w.top; y <= w.bottom; ++y) {
      if (Px(ctx, x, y) == e + 1) {
        g[x - w.left] = y - w.top;
        break;
      }
    }
  }
  return Profile(g);
}

Profile BottomGaps(const LineContext& ctx, const Window& w, int e) {
  std::vector<int> g(w.width(), w.rows());
  for (int x = w.left; x <= w.right; ++x) {
    for (int y = w.bottom; y >= w.top; --y) {
      if (Px(ctx, x, y) == e + 1) {
        g[x - w.left] = w.bottom - y;
        break;
      }
    }
  }
  return Profile(g);
}

// First rise, then first fall after it: the offset before the fall. With
// min_peak, peaks not above it are passed over and the search goes on.
int FirstPeak(const Profile& p, int rise_from, int min_peak) {
  // With min_peak 2, the values 0, 2, 1, 1, 5, 5, 3 give 5: the peak of 2 is too low, and the next
  // one falls after offset 5. A peak that never falls before the right edge is not counted. A real
  // peak cannot be at offset 0, so 0 can stand for none.
  int o = rise_from;
  while (o < p.size()) {
    // First rise at or after o.
    int rise = -1;
    for (int x = o; x < p.size(); ++x) {
      // When the search starts beyond offset 1, the first comparison is still with offset 0; the
      // offsets between are skipped.
      const int before = (x == rise_from && rise_from > 1) ? p[0] : p[x - 1];
      if (p[x] > before) {
        rise = x;
        break;
      }
    }
    if (rise < 0) return 0;
    int fall = -1;
    for (int x = rise + 1; x < p.size(); ++x) {
      if (p[x] < p[x - 1]) {
        fall = x;
        break;
      }
    }
    if (fall < 0) return 0;
    if (p[fall - 1] > min_peak) return fall - 1;
    o = fall + 1;
  }
  return 0;
}

int DeepestLast(const Profile& p, int from, int to) {
  int best = -1, at = 0;
  for (int o = from; o <= to && o < p.size(); ++o) {
    // Equal depths choose the last column here and the first in DeepestFirstPositive, which also
    // ignores gaps of zero.
    if (p[o] >= best) best = p[o], at = o;
  }
  return at;
}

int DeepestFirstPositive(const Profile& p, int from, int to) {
  int best = 0, at = 0;
  for (int o = from; o <= to && o < p.size(); ++o) {
    if (p[o] > best) best = p[o], at = o;
  }
  return at;
}

// Records a cut after column `column`; false once 8 cuts stand.
bool Cut(int column, int* pieces, int* first, int* last) {
  // The pieces include the one still open on the right, so 8 cuts make 9 pieces, and the callers'
  // first and last arrays need room for 9 entries.
  if (*pieces - 1 >= kMaxCuts) return false;
  last[*pieces - 1] = column;
  first[*pieces] = column + 1;
  ++*pieces;
  return true;
}

}  // namespace

int FirstBottomGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  return FirstPeak(BottomGaps(ctx, w, e), 1, -1);
}

int FirstTopGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  return FirstPeak(TopGaps(ctx, w, e), 1, -1);
}

int DeepestTopGapColumn(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  // The two outer columns on each side are left out, so at least five columns are needed for one
  // candidate.
  if (!Usable(ctx, &w) || w.width() <= 4) return 0;
  return DeepestLast(TopGaps(ctx, w, e), 2, w.width() - 3);
}

int DeepestTopGapColumnFirst(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  return DeepestFirstPositive(TopGaps(ctx, w, e), 2, w.width() - 2);
}

int DeepestBottomGapColumn(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w) || w.width() < 3) return 0;
  return DeepestLast(BottomGaps(ctx, w, e), 2, w.width() - 2);
}

int DeepestBottomGapColumnFirst(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  return DeepestFirstPositive(BottomGaps(ctx, w, e), 2, w.width() - 2);
}

int FirstVerticalGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  // The smallest accepted peak has a summed gap of 3, which keeps slight unevenness of the outline
  // from being taken as a gap.
  return FirstPeak(TopGaps(ctx, w, e) + BottomGaps(ctx, w, e), 1, 2);
}

int FirstInnerGapPeak(const LineContext& ctx, int left, int top, int right, int bottom) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w) || w.width() < 3) return 0;
  // Here any ink counts, whichever cell it belongs to. Each column contributes the longest
  // background run below its first ink run; columns where no such run ends above the bottom row
  // stay 0.
  std::vector<int> runs(w.width(), 0);
  for (int x = w.left; x <= w.right; ++x) {
    int y = w.top;
    // The end of the column's first ink run: an ink pixel followed by
    // background.
    while (y < w.bottom && !(Px(ctx, x, y) != 0 && Px(ctx, x, y + 1) == 0)) ++y;
    if (y >= w.bottom) continue;
    int longest = 0, run = 0;
    for (int r = y + 1; r < w.bottom; ++r) {
      // Counts pairs of blank rows, so five blank rows give 4. The run need not be closed by ink
      // below.
      run = Px(ctx, x, r) == 0 && Px(ctx, x, r + 1) == 0 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    runs[x - w.left] = longest;
  }
  return FirstPeak(Profile(runs), 2, 2);
}

int FlatRightGapStart(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  const Profile p = TopGaps(ctx, w, e) + BottomGaps(ctx, w, e);
  // Walks left from the right edge while neighbouring sums differ by at most 2. Sums 9, 9, 3, 4, 4
  // give 2, the first column of the even stretch; a slow slope counts as even too.
  int o = p.size() - 1;
  while (o > 0 && std::abs(p[o] - p[o - 1]) <= 2) --o;
  return o;
}

int FirstBottomGapJump(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  const Profile g = BottomGaps(ctx, w, e);
  for (int i = 4; i < g.size(); ++i) {
    // A jump to 15 or more is enough in any window. 12 to 14 must also be about two thirds of the
    // rows: 12 passes up to 18 rows (37 >= 36) but not at 19.
    if (g[i - 1] <= 1 && (g[i] > 14 || (g[i] > 11 && 3 * g[i] + 1 >= 2 * w.rows()))) return i;
  }
  return 0;
}

int FirstTopGapJump(const LineContext& ctx, int left, int top, int right, int bottom, int e) {
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 0;
  // From here on the result is never 0: a window too narrow to search gives 2 and one without a
  // jump gives its last offset, so 0 means the window was unusable.
  if (w.width() <= 3) return 2;
  const Profile g = TopGaps(ctx, w, e);
  auto at = [&](int o) { return g.at(o); };
  for (int i = 2; i < w.width() - 1; ++i) {
    if (g[i - 1] <= 3 && g[i] > 3 * g[i - 1] && (g[i] > 4 || g[i] > w.rows() / 4)) return i;
    // Catches steps the first test misses: after gaps 0, 0, 3 a gap of 8 is not more than three
    // times 3, but it counts if the next two columns are 8 as well.
    if (i > 10 && g[i - 2] == 0 && g[i - 3] == 0 && g[i - 1] <= 3 && g[i] > 7) {
      const auto a = at(i + 1), b = at(i + 2);
      if (a && b && *a == g[i] && *b == g[i]) return i;
    }
    if (i > 10 && g[i] > 2 * g[i - 1] && g[i] > 16) return i;
  }
  return w.width() - 1;
}

int SplitAtTopGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first, int* last) {
  first[0] = left;
  last[0] = right;
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w)) return 1;
  first[0] = w.left;
  const Profile t = TopGaps(ctx, w, e);
  const int n = w.width();
  int G = 0;
  // The largest gap sets the standard for the others: with G at 20, a peak below 14 never causes a
  // cut.
  for (int o = 4; o <= n - 3; ++o) G = std::max(G, t[o]);
  int pieces = 1, M = 0, P = 0;
  // M is the height of the current peak and P its last column. A cut needs a peak of at least 10
  // and a clear fall: from 16 to 9 is enough, because 9 is more than 6 below, while 10 still
  // counts as the flank.
  for (int d = 4; d < n - 2; ++d) {
    if (t[d] >= M) {
      M = t[d];
      P = d;
    } else if ((t[d] > M / 2 && t[d] >= M - 6) || M < 10 || M < G - 6) {
      // still on the peak's flank
    } else {
      if (!Cut(w.left + P, &pieces, first, last)) break;
      M = 0;
    }
  }
  last[pieces - 1] = w.right;
  return pieces;
}

int SplitAtBottomGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first,
                          int* last) {
  first[0] = left;
  last[0] = right;
  Window w{left, top, right, bottom};
  if (!Usable(ctx, &w) || w.bottom < 4) return 1;
  first[0] = w.left;
  const int n = w.width();
  const int rows = w.rows();
  auto own = [&](int x, int y) { return Px(ctx, x, y) == e + 1; };
  std::vector<int> b(n, 0);
  for (int x = w.left; x <= w.right; ++x) {
    // The two lowest rows are normally skipped, so ink there does not hide a gap above it. If the
    // ink around the start pixel closes it from both sides and below, the scan starts on that ink
    // and the gap is 0.
    int start = w.bottom - 2;
    if (own(x - 1, start) && own(x + 1, start) && own(x - 1, start + 1) && own(x, start + 1) && own(x + 1, start + 1)) {
      start = w.bottom - 1;
    }
    int gap = 0;
    while (gap < rows - 2 && start - gap >= w.top && !own(x, start - gap)) ++gap;
    b[x - w.left] = gap;
  }
  int pieces = 1, M = 0, P = 4;
  // A peak of 12 is cut when the gap falls to 6, not yet at 7. Peaks must exceed 8, or equal 8 in
  // a window of at most 17 rows.
  for (int i = 4; i < n - 2; ++i) {
    if (b[i] >= M) {
      M = b[i];
      P = i;
    } else if ((b[i] <= M / 2 || b[i] < M - 6) && (M > 8 || (M == 8 && rows / 2 <= 8))) {
      if (!Cut(w.left + P, &pieces, first, last)) break;
      M = 0;
    }
  }
  for (int k = 0; k + 1 < pieces; ++k) {
    const int c = last[k] - w.left;
    // The scan keeps the last column of a level peak. The end of the piece therefore goes back one
    // column when two are level and two when at least three are.
    if (c >= 1 && b[c] == b[c - 1]) {
      last[k] -= (c >= 2 && b[c] == b[c - 2]) ? 2 : 1;
    }
  }
  last[pieces - 1] = w.right;
  return pieces;
}

int SplitAtGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first, int* last) {
  first[0] = left;
  last[0] = right;
  Window w{left, top, right, bottom};
  // Unlike the two splitters above, this one returns 0 pieces for an unusable or very narrow
  // window, though the first piece's edges are already set.
  if (!Usable(ctx, &w) || w.width() < 4) return 0;
  first[0] = w.left;
  const Profile s = TopGaps(ctx, w, e) + BottomGaps(ctx, w, e);
  const int n = w.width();
  int pieces = 1, M = 0, P = 5;
  bool falling = false;
  for (int d = 2; d < n - 1; ++d) {
    if (!falling) {
      if (s[d] >= M) {
        M = s[d];
        P = d;
        continue;
      }
      if (s[d] > M / 2 && s[d] >= M - 6) continue;
      falling = M > 10 || (M >= 2 * s[d] && M >= 8);
      if (!falling) continue;
    }
    const auto p0 = s.at(P), p1 = s.at(P - 1), p2 = s.at(P - 2);
    // The peak is discarded if the sums were already coming down before it. With 20, 18, 17, 5 the
    // scan starts at 17, which is only the slope of something further left, so no cut is made
    // there.
    if (p0 && p1 && (*p1 > *p0 || (*p1 == *p0 && p2 && *p2 > *p0))) {
      M = 0;
      falling = false;
    } else if (M > 10 || (M >= 2 * s[d] && M >= 8)) {
      if (!Cut(w.left + P, &pieces, first, last)) break;
      M = 0;
      falling = false;
    }
  }
  last[pieces - 1] = w.right;
  return pieces;
}

int AdjustSplitColumn(const LineContext& ctx, int left, int right, int c) {
  if (right - left < 7 || right - left >= 250) return c;
  auto m = [&](int x) -> std::optional<int> {
    const auto t = TopRowAt(ctx, x), b = BottomGapAt(ctx, x);
    if (!t || !b) return std::nullopt;
    return *t + *b;
  };
  const auto at_c = m(c);
  if (!at_c) return c;
  // Only c and the two columns to its left are compared. The cut moves for a strictly larger sum,
  // and the leftmost of equal columns wins.
  int best_x = c, best = -1;
  for (int x = c - 2; x <= c; ++x) {
    const auto v = m(x);
    if (v && *v > best) best = *v, best_x = x;
  }
  return best > *at_c ? best_x : c;
}

int FindTopEdgeRise(const LineContext& ctx, int start, int end) {
  if (end - start + 1 > kMaxProfileWidth) return 0;
  for (int x = start + 3; x <= end; ++x) {
    const auto before = TopRowAt(ctx, x - 1), here = TopRowAt(ctx, x);
    // The ink has to jump up to the top edge within one column, for example from first row 6 to
    // first row 1. Without such a step the start column is returned.
    if (before && here && *before > 4 && *here < 3) return x;
  }
  return start;
}

int RefineSplitColumn(const LineContext& ctx, int c, int k) {
  const CharCell* cell = CellAt(ctx, k);
  if (cell == nullptr) return c;
  // A cut on or outside the cell's edges is useless for splitting it, so the left edge is returned
  // instead.
  if (c <= cell->left || c >= cell->right) return cell->left;
  if (cell->width >= kMaxProfileWidth) return c;
  Window w{cell->left, cell->top, cell->right, cell->bottom};
  if (!ClipToBand(ctx, &w.left, &w.top, &w.right, &w.bottom)) return c;
  const int height = cell->height;
  std::vector<int> values(w.width());
  const Profile t = TopGaps(ctx, w, k), b = BottomGaps(ctx, w, k);
  for (int o = 0; o < w.width(); ++o) values[o] = std::min(t[o], height) + std::min(b[o], height);
  const Profile p(values);
  const int o = c - w.left;
  auto v = [&](int x) { return p.at(x); };
  const auto p0 = v(o), m1 = v(o - 1), m2 = v(o - 2), m3 = v(o - 3), m4 = v(o - 4), p1 = v(o + 1), p2 = v(o + 2);
  // Ink fills the cell's full height at c and in the column before it, so there is no gap to cut
  // in, and the right edge is returned unless the next sum is exactly 1.
  if (o > 0 && p0 && *p0 == 0 && m1 && *m1 == 0 && p1 && *p1 != 1) return cell->right;
  // The following rules run from the farthest shift to the nearest and the first match wins. Four
  // or three columns to the left are considered only when c itself has almost no gap.
  if (o >= 4 && *p0 <= 3) {
    if (*m4 > *m3 && *m4 > *m2 && *m4 > *m1 && *m4 > 10) return c - 4;
    if (*m3 > *m4 && *m3 > *m2 && *m3 > *m1 && *m3 >= 5) return c - 3;
  }
  // Sums of 9, 9, 6, 4 ending at c move the cut two columns left: 9 is at least twice 4 and one
  // and a half times 6.
  if (o >= 3 && *p0 > 2 && *m2 >= 2 * *p0 && 2 * *m2 >= 3 * *m1 && *m3 <= *m2) return c - 2;
  if (o >= 1 && p1 && p2 && *p1 > *p0 && *p1 >= *p2 && *p1 >= *m1) return c + 1;
  if (o >= 2 && p1 && *m1 > *p0 && *m1 > *p1 && *m1 >= *m2) return c - 1;
  if (o >= 3 && w.width() > 6) {
    int j = 0, largest = -1;
    for (int x = o - 3; x <= o + 2; ++x) {
      const auto value = v(x);
      if (value && *value > largest) largest = *value, j = x - (o - 3);
    }
    const auto right_of = v(o - 3 + j + 1);
    // A lead of 2 over c is enough. A lead of 1 counts only before a sharp drop: a sum of 9 needs
    // a right neighbour of 2 or less.
    if (largest > *p0 + 1 || (largest == *p0 + 1 && right_of && largest > 4 * *right_of)) {
      return c - 3 + j;
    }
  }
  return c;
}

int ShiftSplitToEdgeRuns(const LineContext& ctx, int c, int k) {
  const CharCell* cell = CellAt(ctx, k);
  if (cell == nullptr || cell->width > kMaxProfileWidth) return c;
  auto runs = [&](int x) -> std::optional<int> {
    if (x < cell->left || x > cell->right || x < 0 || x >= ctx.width) return std::nullopt;
    // Adds the ink runs that start at the cell's top and bottom edges. A fully inked column is
    // counted from both ends, so 20 rows give 40.
    int from_top = 0, from_bottom = 0;
    for (int y = cell->top; y <= cell->bottom && Px(ctx, x, y) == k + 1; ++y) ++from_top;
    for (int y = cell->bottom; y >= cell->top && Px(ctx, x, y) == k + 1; --y) ++from_bottom;
    return from_top + from_bottom;
  };
  const auto base = runs(c - 1);
  if (!base) return c;
  int best_x = c, best = -1;
  for (int x = c - 1; x <= c + 2; ++x) {
    const auto value = runs(x);
    if (value && *value > best) best = *value, best_x = x;
  }
  // The column before c is the reference, and a shift needs a clear gain: from a base of 6 the
  // best column must reach 11.
  return best > *base + 4 ? best_x : c;
}

}  // namespace mirrit::travel
