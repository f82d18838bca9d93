// A cell read as "r" is very often the left part of a wider letter ("n",
// "m", "N", "M", "h") cut off from its right part, or an "r" touching the
// next letter ("rt", "fi"). Reads the next cell alone and both together.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_pair.h"

namespace mirrit::travel {
namespace {

bool IsOneOrL(int ch) { return ch == '1' || ch == 'l'; }

}  // namespace

// The next cell is read alone first, then the pair is tested against both single readings. Nearly
// every test weighs geometry against scores, and the first that passes merges or appends; 0 leaves
// the "r" undecided.
int ResolveRPair(LineContext& ctx, int ch) {
  const int i = ctx.index;
  if (ch != 'r' || i + 1 >= ctx.count) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& n = *CellAt(ctx, i + 1);
  const CharCell* n2 = CellAt(ctx, i + 2);
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int cur_s = r.current.score[0];
  const int cap_top = r.capital_top;
  const int pw = w.pair_width;
  const bool last_but_one = i == ctx.count - 2;
  // A well read "r" that stands clear of its neighbour leaves here, before any further reading. A
  // score of 30, a width of 6, a top at row 9 and a capital top at row 3 would do.
  if (cur_s < 41 && !last_but_one && c.right - 1 <= n.left && (c.width > 4 || n.gap > 2) &&
      (std::abs(c.top - cap_top) > 1 || cap_top < 1)) {
    return 0;
  }
  const int nc = ReadLookahead(ctx, i + 1);
  const int ns = r.lookahead.score[0];
  // The score is fetched at each call because ClassifyPair renews the pair list; a copy taken here
  // would be out of date.
  auto ps = [&] { return static_cast<int>(r.pair.score[0]); };
  // Without a third cell the gap counts as 0, so the tests that ask for free space after the pair
  // fail at the line's end.
  const int gap2 = n2 != nullptr ? n2->gap : 0;

  if (n.left + 4 <= c.right) {
    const int pc = ClassifyPair(ctx);
    if ((pc == 'N' && ps() < 50) || (pc == '@' && ps() < 70)) return MergePair(ctx);
  }
  if (std::abs(c.top - n.top) < 2 && std::abs(c.height - n.height) < 2 && n.gap < 3) {
    const int pc = ClassifyPair(ctx);
    const int s = ps();
    if (pc == 'n' && (nc == 'l' || nc == '1' || nc == 'I')) {
      // Besides beating the "r", an "n" may win by position or by width: with cur_s 45 a pair
      // scoring 60 still merges when these are the last two cells.
      if (s < cur_s || (last_but_one && s < 65) || (s < 35 && c.width < 5 && std::abs(r.pair_merge_width - pw) < 2)) {
        return MergePair(ctx);
      }
    }
    if (pc == '0' && nc == ')' && s < cur_s) return MergePair(ctx);
    if ((IsWideCapChar(pc) != 0 && gap2 >= 9 && s <= 29) ||
        (IsCapWithDistinctSmall(pc) != 0 && n.gap == 0 && s <= 29)) {
      return MergePair(ctx);
    }
    // The lead must exceed 20 points: against an "r" of 70 the pair needs 49 or less.
    if ((pc == 'M' || pc == 'R') && s < cur_s - 20 && n.gap == 0 && (nc == 0 || ns > 90)) return MergePair(ctx);
  }
  if (n.gap == 0 && pw < 22) {
    const int pc = ClassifyPair(ctx);
    const int s = ps();
    const bool ma = (pc == 'M' || pc == 'A') && s < cur_s &&
                    (nc == 0 || (IsWideCapChar(nc) == 0 && IsAlnumChar(nc) == 0 && ns > 50));
    const bool digit_or_g = (IsDigitChar(pc) != 0 || pc == 'G') && pc != '1' && s < 60;
    // Together with the flag above, "2" to "9" pass up to 64, while "0" and "G" pass only up to 59
    // and "1" not at all.
    const bool digit = pc >= '2' && pc <= '9' && s < 65;
    // The left part is a short upper fragment: with a height of 6, the next cell must reach at
    // least 7 rows lower.
    const bool low_top = c.height <= 7 && n.bottom - c.bottom > c.height && IsCapWithDistinctSmall(pc) != 0 && s < 50;
    const bool overlap_cap = IsWideCapChar(pc) != 0 && n.left < c.right && s < cur_s - 10 && s < 60;
    // An overlap of two columns or more is strong evidence by itself, so the capital need only be
    // no worse than either single reading.
    const bool deep_cap = c.right - n.left >= 2 && IsWideCapChar(pc) != 0 && s <= cur_s && s <= ns;
    const bool r_dot = pc == 'r' && s < 50 && std::abs(c.top - n.top) < 2 && n.height < 3;
    if (ma || digit_or_g || digit || low_top || overlap_cap || deep_cap || r_dot) return MergePair(ctx);
  }
  // Unlike the earlier test on matching tops, this one ignores the heights, and makes up for it by
  // asking for a pair score below 35.
  if (std::abs(c.top - n.top) < 2 && n.gap < 2 && IsOneOrL(nc)) {
    const int pc = ClassifyPair(ctx);
    if (ps() < cur_s && ps() < 35 && pc != 0) return MergePair(ctx);
  }
  const int pc = r.pair.extra[2];
  if (IsLetterChar(nc) == 0 && pc == 'n' && ps() < 45) return MergePairAs(ctx, 'n', ps());
  if (c.top < 3 && pc == 'N' && n.gap == 0 && ps() < ns - 5 && pw < 20 && cur_s > 55 && nc == '4') {
    return MergePairAs(ctx, 'N', ps());
  }
  if (n.left < c.right && ps() > 55) {
    const int s = c.left + FirstBottomGapPeak(ctx, c.left, c.top, c.right, c.bottom, i);
    // Both parts need some width: for a cell from column 10 to 20 the cut must fall in 14 to 18.
    if (c.left + 3 < s && s <= c.right - 2) {
      const BoxReading a = ReadBox(ctx, i, i, c.left, c.top, s, c.bottom);
      // The right part takes the labels of both cells, since what remains of this cell beyond the
      // cut belongs to the same glyph as the next cell.
      const BoxReading b = ReadBox(ctx, i, i + 1, s + 1, w.pair_top, n.right, w.pair_bottom);
      // The right part must score exactly 60, as the reading of a dotted
      // stroke cut from an "f" does.
      if (a.ch == 'f' && b.ch == 'i' && a.score < 50 && b.score == 60) {
        AppendLineChar(ctx, 'f', c.left, c.top, s, c.bottom, a.score, i, i);
        AppendLineChar(ctx, 'i', s + 1, w.pair_top, n.right, w.pair_bottom, 60, i, i + 1);
        // The next cell is used up by the second append, so the index moves onto it.
        ++ctx.index;
        return 1;
      }
    }
  }
  if (n.width < 3 && n.height < 3) {
    if (ClassifyPair(ctx) == 'r' && ps() < 30 && gap2 > 1) return MergePairAs(ctx, 'r', ps());
  }
  // A small mark that starts well below the top but ends on the same bottom row can be the foot of
  // an "h", though alone it reads as "," or ".".
  if (n.width < 3 && n.gap < 3 && n.top - c.top > 4 && std::abs(c.bottom - n.bottom) < 2) {
    const int hc = ClassifyPair(ctx);
    if ((nc == ',' || nc == '.') && hc == 'h' && ps() < cur_s - 5) return MergePairAs(ctx, 'h', ps());
  }
  const int mid = c.left + pw / 2;
  // A next cell over 10 columns wide is hardly an "l" or "1", so the pair is cut in the middle:
  // from column 10 with a width of 18, the "r" is read over 10 to 18 and the "t" from 19 on.
  if (n.width > 10 && n.gap < 2 && c.right < mid && IsOneOrL(nc) && c.width < 5 && ns > 75) {
    const BoxReading a = ReadBox(ctx, i, i + 1, c.left, w.pair_top, mid - 1, w.pair_bottom);
    const BoxReading b = ReadBox(ctx, i + 1, i + 1, mid, n.top, n.right, n.bottom);
    if (a.ch == 'r' && b.ch == 't' && a.score < 46 && b.score < 55) {
      AppendLineChar(ctx, 'r', c.left, c.top, mid, c.bottom, a.score, i, i);
      AppendLineChar(ctx, 't', mid + 1, w.pair_top, n.right, w.pair_bottom, b.score, i, i + 1);
      ++ctx.index;
      return 1;
    }
  }
  // No merge applied, so a fair "r" is settled by itself. The index stays, which leaves the next
  // cell to be read in its own turn.
  if (c.right - n.left < 2 && cur_s < 60) {
    AppendLineChar(ctx, 'r', c.left, c.top, c.right, c.bottom, cur_s, i, i);
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
