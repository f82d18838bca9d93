// Column-profile reads of the current cell for the split rules: the first
// ink row and the bottom gap of a band column, absent for a column outside
// the cell (a profile value there belongs to a neighbour or to nothing), and
// comparisons that fail when either value is absent.
#pragma once

#include <cstdlib>
#include <optional>

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel::cell_columns {

using Opt = std::optional<int>;

struct CellColumns {
  const LineContext& ctx;
  int left;
  int right;

  Opt Top(int x) const { return x >= left && x <= right ? TopRowAt(ctx, x) : std::nullopt; }
  Opt Gap(int x) const { return x >= left && x <= right ? BottomGapAt(ctx, x) : std::nullopt; }
};

inline bool Eq(Opt a, Opt b) { return a && b && *a == *b; }
inline bool Less(Opt a, Opt b) { return a && b && *a < *b; }
// a - b compared with d.
inline bool DiffAbove(Opt a, Opt b, int d) { return a && b && *a - *b > d; }
inline bool DiffAtLeast(Opt a, Opt b, int d) { return a && b && *a - *b >= d; }
inline bool DiffBelow(Opt a, Opt b, int d) { return a && b && *a - *b < d; }
// |a - b| compared with d.
inline bool AbsAbove(Opt a, Opt b, int d) { return a && b && std::abs(*a - *b) > d; }
inline bool AbsAtMost(Opt a, Opt b, int d) { return a && b && std::abs(*a - *b) <= d; }
inline bool AbsBelow(Opt a, Opt b, int d) { return a && b && std::abs(*a - *b) < d; }

}  // namespace mirrit::travel::cell_columns
