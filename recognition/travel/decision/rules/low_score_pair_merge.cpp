// A rejected or poorly scored current cell merged with its neighbour into
// "w", "W", "f", "F" or a capital.
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/cell_pair.h"

namespace mirrit::travel {

int MergeLowScorePair(LineContext& ctx, int cur) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const CharCell* np = CellAt(ctx, i + 1);
  if (np == nullptr) return 0;
  const CharCell& n = *np;
  const CharCell* n2 = CellAt(ctx, i + 2);
  const LineResult& r = *ctx.result;
  const int cur_s = r.current.score[0];
  const int pw = ctx.work->pair_width;
  // A lambda and not a stored value, so that each use sees the score as it stands after
  // ClassifyPair.
  auto ps = [&] { return static_cast<int>(r.pair.score[0]); };
  const bool look_empty = r.lookahead.extra[3] == 0 || r.lookahead.extra[2] == 0;
  // An unread cell with no reading of the next one either. A "w" passes on its own score or on its
  // gain: with cur_s = 90, a pair score of 59 is enough.
  if (cur == 0 && look_empty && n.gap <= 3 && pw < 25) {
    const int p = ClassifyPair(ctx);
    if ((p == 'w' || p == 'W') && (ps() <= 44 || ps() < cur_s - 30)) return MergePair(ctx);
    if (IsWideCapChar(p) != 0 && n2 != nullptr && n2->gap > 10 && n.height < 4 && ps() < 60 && n.width < 4 &&
        n.gap <= 1) {
      return MergePair(ctx);
    }
  }
  // The remaining cases need a small next cell that ends more than ten rows above the foot of the
  // current one, like the end of an upper arm.
  if (n.height > 5 || n.width > 5 || c.bottom - n.bottom <= 10) return 0;
  if (cur_s > 61 && n.gap <= 1 && pw < 16) {
    const int p = ClassifyPair(ctx);
    if (p == 'f' && ps() < 40) return MergePairAs(ctx, 'f', ps());
    if (p == 'F' && ps() < 70 && LastChar(ctx) == '/') return MergePairAs(ctx, 'F', ps());
  }
  // The last case replaces a reading only when it is very poor, with a lower bar for "M", which a
  // "w" can resemble.
  if (!(cur_s > 90 || (cur_s > 75 && cur == 'M'))) return 0;
  if (n.gap > 2 || pw > 32) return 0;
  const int p = ClassifyPair(ctx);
  return (p == 'w' || p == 'W') && ps() < 50 ? MergePair(ctx) : 0;
}

}  // namespace mirrit::travel
