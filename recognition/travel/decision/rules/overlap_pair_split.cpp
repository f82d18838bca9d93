// Two overlapping cells re-cut at a better column: the two characters found
// there, or an "M" taken from both cells. Reads into lists of its own and
// leaves the pair and look-ahead readings as it found them.
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_pair.h"

namespace mirrit::travel {
namespace {

bool IsWideCap(int c) { return IsWideCapChar(c) != 0; }
bool IsDigitNotOne(int c) { return IsDigitChar(c) != 0 && c != '1'; }

}  // namespace

// Returns 1 after appending to the line, or 0 with the line untouched. The cuts are tried in turn:
// an M ending inside the next cell, two halves cut at the middle of the pair, then a head cut from
// the current cell before an '@'. Lower scores are better readings.
int SplitOverlapPair(LineContext& ctx, int) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  CharCell* np = CellAt(ctx, i + 1);
  if (np == nullptr || np->gap > 0) return 0;
  CharCell& n = *np;
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int cur_s = r.current.score[0];
  const int pw = w.pair_width, pt = w.pair_top, pb = w.pair_bottom;
  const int ns = r.lookahead.score[0];
  const bool pair_empty = r.pair.extra[2] == 0 || r.pair.extra[3] == 0;
  const bool look_empty = r.lookahead.extra[3] == 0 || r.lookahead.extra[2] == 0;
  if (pair_empty && cur_s > 74 && pw > 20 && (look_empty || ns >= 90)) {
    const int x = n.left + FirstTopGapPeak(ctx, n.left, n.top, n.right, n.bottom, i + 1);
    // The cut must leave the next cell at least five columns: with left 40 and right 60, x may be
    // 41 to 55, and 55 leaves 56 to 60.
    if (n.left < x && x < n.right - 4) {
      const BoxReading m = ReadBox(ctx, i, i + 1, c.left, pt, x, pb);
      if (m.ch == 'M' && m.score <= 45) {
        AppendLineChar(ctx, 'M', c.left, pt, x, pb, m.score, i, i + 1);
        // The M took the front of the next cell, so that cell now starts after the cut. ctx.index
        // stays put because the remainder is still a cell of its own.
        n.left = static_cast<int16_t>(x + 1);
        n.width = static_cast<int16_t>(n.right - n.left + 1);
        return 1;
      }
    }
  }
  if (c.right - n.left <= 1 || pw >= 35) return 0;
  const int mid = c.left + pw / 2;
  const BoxReading a = ReadBox(ctx, i, i + 1, c.left, pt, mid, pb);
  const BoxReading b = ReadBox(ctx, i, i + 1, mid + 1, pt, n.right, pb);
  const bool caps = IsWideCap(a.ch) && IsWideCap(b.ch);
  // Capitals need right minus left of at least 5 in the overlap, or poor scores from both cells
  // alone (above 60 and above 100) with a tighter limit on the first half.
  if ((caps && a.score <= 74 && b.score <= 44 && c.right - n.left >= 5) ||
      (caps && a.score < 48 && b.score <= 44 && cur_s > 60 && ns > 100) ||
      (IsDigitNotOne(a.ch) && IsDigitNotOne(b.ch) && a.score < 60 && b.score <= 54)) {
    AppendLineChar(ctx, a.ch, c.left, pt, mid, pb, a.score, i, i + 1);
    AppendLineChar(ctx, b.ch, mid + 1, pt, n.right, pb, b.score, i + 1, i + 1);
    // The second half came from the next cell, so the index moves onto it.
    ++ctx.index;
    return 1;
  }
  const int x = c.left + FirstBottomGapPeak(ctx, c.left, c.top, c.right, c.bottom, i);
  if (!(c.left < x && x < c.right - 2)) return 0;
  const BoxReading head = ReadBox(ctx, i, i, c.left, c.top, x, c.bottom);
  const BoxReading at = ReadBox(ctx, i, i + 1, x + 1, pt, n.right, pb);
  // The head is read in the current cell's own height, the '@' in the pair's. Both must score
  // under 60 where the cells alone score above 80.
  if (at.ch == '@' && at.score < 60 && head.ch != 0 && head.score < 60 && cur_s > 80 && ns > 80) {
    AppendLineChar(ctx, head.ch, c.left, c.top, x, c.bottom, head.score, i, i);
    AppendLineChar(ctx, '@', x + 1, pt, n.right, pb, at.score, i, i + 1);
    ++ctx.index;
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
