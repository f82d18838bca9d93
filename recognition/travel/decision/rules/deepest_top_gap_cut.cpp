// Records the second remembered cut at the cell's deepest top gap, with
// the reading left of it, for the later split rules; decides nothing.
#include <optional>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

bool Eq(std::optional<int> a, std::optional<int> b) { return a && b && *a == *b; }

}  // namespace

int SplitAtDeepestTopGap(LineContext& ctx, int, int) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const int L = c.left, R = c.right;
  int d = L + DeepestTopGapColumn(ctx, L, c.top, R, c.bottom, i);
  auto top = [&](int x) { return TopRowAt(ctx, x); };
  auto gap = [&](int x) { return BottomGapAt(ctx, x); };
  if (Eq(top(d - 1), top(d)) && Eq(top(d), top(d + 1)) && Eq(gap(d - 1), gap(d)) && Eq(gap(d), gap(d + 1))) --d;
  RememberedCut& cut = ctx.work->second_cut;
  cut.column = d;
  if (!(L < d && d < R)) {
    cut.ch = 0;
    cut.score = 255;
    return 0;
  }
  const BoxReading r = ReadBox(ctx, i, i, L, c.top, d, c.bottom);
  cut.ch = r.ch;
  cut.score = r.score;
  return 0;
}

}  // namespace mirrit::travel
