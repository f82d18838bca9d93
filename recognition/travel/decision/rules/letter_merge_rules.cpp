// Rules for a cell read as "N", "T", "C" or "L" that the segmentation may
// have broken off one glyph together with the next cell or two: an "M" in
// "N" and a stroke, a "T" or "C" with a loose end, a "U" read as "L" and a
// stroke; a character fused before a "C" is split off.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"

namespace mirrit::travel {
namespace {

// A smaller score is the better reading: the rules below accept a merge on an upper bound and
// mostly ask for a large score on the single cell before they doubt it.
int BestScore(const LineContext& ctx) { return ctx.result->current.score[0]; }
// In the pair and lookahead readings, extra[3] says that a reading is present, extra[2] holds its
// character and score[0] its score.
bool LookaheadValid(const LineContext& ctx) { return ctx.result->lookahead.extra[3] != 0; }

}  // namespace

// Works from readings already stored and takes none itself, so it passes unless an earlier step
// left a valid pair reading. The M has to beat the N by more than 20: with s0 = 70, a pair score
// of 49 is taken and 50 is not.
int MergeNWithBarIntoM(LineContext& ctx, int ch) {
  const LineResult& r = *ctx.result;
  const int s0 = BestScore(ctx), la = r.lookahead.extra[2];
  if (ch == 'N' && s0 > 57 && PairValid(ctx) && r.pair.extra[2] == 'M' && (la == '1' || la == 'I' || la == 'l') &&
      GapOf(ctx, ctx.index + 1) == 0 && r.pair.score[0] < s0 - 20) {
    return AppendGroup(ctx, 'M', 1, r.pair.score[0]);
  }
  return 0;
}

// The test on i + 1 has to come before the next cell is referenced. An accepted pair scores at
// most 44 while the single T scored at least 45, so the merge improves on the reading it replaces.
int MergeTWithNext(LineContext& ctx, int ch) {
  const int i = ctx.index;
  if (i + 1 >= ctx.count || ch != 'T' || BestScore(ctx) <= 44) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  if (GapOf(ctx, i + 1) > 1 || next.width > 6 || next.height > 6 || std::abs(next.top - c.top) > 1) return 0;
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  return p == 'T' && s < 45 ? AppendGroup(ctx, 'T', 1, s) : 0;
}

// Tries the merges with the next cell first and cuts the cell itself only when they all pass. The
// 1 given to AppendGroup is the number of cells taken beyond the current one.
int ResolveCapitalC(LineContext& ctx, int ch) {
  if (ch != 'C') return 0;
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  LineResult& r = *ctx.result;
  LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1), g2 = GapOf(ctx, i + 2);
  const int L = c.left, R = c.right, T = c.top, B = c.bottom;

  if (g1 <= 2 && next.width <= 5 && next.height <= 4 && std::abs(next.top - T) <= 1) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p == 'C' && s <= 55) return AppendGroup(ctx, 'C', 1, s);
  }
  // Both edges are inclusive, so a difference of 2 means at least three shared columns. With that
  // much overlap the stored pair reading is enough, and it may even score up to 4 worse than the C
  // alone.
  if (R - next.left >= 2 && PairValid(ctx) && r.pair.extra[2] == 'C' && w.pair_width <= 24 &&
      r.pair.score[0] < s0 + 5) {
    return AppendGroup(ctx, 'C', 1, r.pair.score[0]);
  }
  // A one-column piece lying strictly between the top and bottom of the C can close its opening,
  // so the pair is expected to read as "0" here and not as "C".
  if (g1 <= 1 && next.width == 1 && next.top > T + 2 && next.bottom < B - 3) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p == '0' && s <= 35) return AppendGroup(ctx, '0', 1, s);
  }
  // A next cell that reads as a colon or semicolon consists of two marks, one above the other, as
  // the ends of a C's two arms would be. The lookahead is read only if no valid one is stored.
  if (g1 < 2 && g2 > 1 && T == r.band_top && next.top == w.pair_top) {
    if (!LookaheadValid(ctx)) ReadLookahead(ctx, i + 1);
    if (r.lookahead.extra[2] == ':' || r.lookahead.extra[2] == ';') {
      int p = 0;
      const int s = ReadPairScore(ctx, &p);
      if (p == 'C' && s < 55) return AppendGroup(ctx, 'C', 1, s);
    }
  }
  // Everything below cuts the cell, so a C that scores under 50 is left whole.
  if (s0 < 50) return 0;

  // The column is kept in the work state, with -1 for "not computed". DeepestTopGapColumn counts
  // from the cell's left edge, hence the added L.
  if (w.second_cut.column == -1) w.second_cut.column = L + DeepestTopGapColumn(ctx, L, T, R, B, i);
  const int x = w.second_cut.column;
  // Column x is left out of both readings but belongs to the first part when appended. With L =
  // 10, R = 40 and x = 18 the readings cover 10 to 17 and 19 to 40, and the boxes 10 to 18 and 19
  // to 40.
  if (L + 2 <= x && x <= R - 3) {
    const BoxReading a = ReadCellColumns(ctx, L, x - 1);
    const BoxReading b = ReadCellColumns(ctx, x + 1, R);
    if (a.ch != 0 && b.ch == 'C' && a.score <= 10 && b.score < 35 && x - L > 4) {
      AppendCellPart(ctx, a.ch, L, x, a.score);
      AppendCellPart(ctx, 'C', x + 1, R, b.score);
      return 1;
    }
  }
  // The failed cut is forgotten, so that a later test for -1 computes a column anew.
  w.second_cut.column = -1;
  return 0;
}

// A chain of geometric gates, each followed by its own limits on the pair reading. The first
// acceptance wins and a refusal falls through to the next gate, so moving a block changes which
// letter is chosen.
int MergeCapitalLWithNext(LineContext& ctx, int ch) {
  if (ch != 'L') return 0;
  const int i = ctx.index, n = ctx.count;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1), g2 = GapOf(ctx, i + 2);
  const int L = c.left, R = c.right, T = c.top, B = c.bottom;
  const int wp = w.pair_width, prev = LastChar(ctx);

  if (PairValid(ctx)) {
    const int pc = r.pair.extra[2], ps = r.pair.score[0];
    if (pc == 'U' && g1 == 0 && wp <= 2 && s0 >= 76 && ps <= 84 && !IsAlnumChar(r.lookahead.extra[2])) {
      return AppendGroup(ctx, 'U', 1, ps);
    }
    // A low cell that overlaps the L's columns near its top fits a detached upper arm, which turns
    // the L into an E.
    if (pc == 'E' && next.left < R && std::abs(next.top - T) <= 2 && next.height <= 5) {
      return AppendGroup(ctx, 'E', 1, ps);
    }
  }
  if (i + 1 >= n) return 0;

  int p = 0, s = 0;
  if (g1 < 2 && wp < 30 && next.width <= 7 && next.height < 5 && g2 > 2) {
    s = ReadPairScore(ctx, &p);
    if (s < s0 + 5 && s < 35 && p == 'L') return AppendGroup(ctx, 'L', 1, s);
  }
  if (next.left < R && wp < 30 && next.width <= 7) {
    s = ReadPairScore(ctx, &p);
    if ((p == 'U' && s <= 40) || (p == 'C' && s < 60)) return AppendGroup(ctx, p, 1, s);
  }
  if (g1 <= 2 && wp <= 14 && next.width <= 7 && g2 >= 2) {
    s = ReadPairScore(ctx, &p);
    if (p == '0' && s < s0 - 5 && s < 40) return AppendGroup(ctx, '0', 1, s);
    if (p == 'U' && s <= 29 && g2 >= 5) return AppendGroup(ctx, 'U', 1, s);
    if (w.pair_top == 0) return AppendGroup(ctx, p, 1, s);
  }
  // A pair about as wide as the line's capitals may be a U under any of four limits. With s = 46,
  // s0 = 32, next.width = 3 and g2 = 6 the first fails on s0, and the second accepts.
  if (std::abs(wp - r.capital_width) <= 2 && wp <= 23 && next.width <= 7) {
    s = ReadPairScore(ctx, &p);
    if (p == 'U' && ((s < 70 && s0 > 39) || (s <= 49 && s0 >= 30 && next.width <= 4 && g2 > 5) ||
                     (s <= 44 && s0 > 35) || (r.capital_width == wp && s < s0 && IsUpperChar(prev)))) {
      return AppendGroup(ctx, 'U', 1, s);
    }
  }
  // Rows grow downwards: the next cell has to end at least seven rows above the foot of the L.
  if (g1 == 0 && B >= next.bottom + 7 && wp < 23 && next.width <= 7) {
    s = ReadPairScore(ctx, &p);
    if (p == 'U' && s <= 40) return AppendGroup(ctx, 'U', 1, s);
    if (p == 'U' && s <= 70 && next.width < 3 && next.top == T) return AppendGroup(ctx, 'U', 1, s);
    if (p == 'C' && s <= 70 && R >= next.left) return AppendGroup(ctx, 'C', 1, s);
  }
  // The -1 in capital_top means "unknown" and must be excluded, or any T from 3 up would pass the
  // last test. With capital_top = 2 and T = 6 the limit is 66; with capital_top = 4 the same T
  // passes through T > 5 and gets 41.
  if (g1 <= 3 && r.typical_width >= wp && r.capital_top != -1 && wp >= r.typical_width - 5 &&
      (T > 5 || T >= r.capital_top + 4)) {
    s = ReadPairScore(ctx, &p);
    const int limit = T >= r.capital_top + 4 ? 66 : 41;
    if (p == 'U' && s < limit) return AppendGroup(ctx, 'U', 1, s);
  }
  const CharCell& third = ctx.cells[i + 2];
  if (w.triple_width <= 2 && g1 <= 1 && g2 == 0 && next.width < 5 && third.width < 3 && s0 >= 51 && i + 2 < n) {
    const BoxReading t = ReadGroup(ctx, 2, L, third.right);
    if (t.ch == 'U' && t.score < 50) return AppendGroup(ctx, 'U', 2, t.score);
  }
  // The pair is about two capitals wide, so the next cell may hold the U's right stroke fused to
  // another capital. The cell is cut at m: the U ends there and the second letter starts at m + 1.
  if (next.left < R && wp + 2 >= 2 * r.capital_width && LookaheadValid(ctx) && r.lookahead.score[0] > 75) {
    const int m = next.left + FirstVerticalGapPeak(ctx, next.left, next.top, next.right, next.bottom, i + 1);
    const BoxReading a = ReadGroup(ctx, 1, L, m);
    const BoxReading b = ReadBox(ctx, i + 1, i + 1, m + 1, next.top, next.right, next.bottom);
    if (a.ch == 'U' && IsCapWithDistinctSmall(b.ch) && b.score < 40 && a.score < 75 && IsCapWithDistinctSmall(prev)) {
      AppendLineChar(ctx, 'U', L, w.pair_top, m, w.pair_bottom, a.score, i, i + 1);
      AppendLineChar(ctx, b.ch, m + 1, w.pair_top, next.right, w.pair_bottom, b.score, i + 1, i + 1);
      // Both letters together use up the next cell, so the index moves by one although two
      // characters were appended.
      ++ctx.index;
      return 1;
    }
  }
  const CharCell& fourth = ctx.cells[i + 3];
  if ((next.prepass_char == 'I' || next.prepass_char == '1') && third.prepass_char == 'N' &&
      fourth.prepass_char == 'I' && std::abs(wp - third.width) <= 1) {
    s = ReadPairScore(ctx, &p);
    if ((p == 'U' || p == 'u') && s <= 40) return AppendGroup(ctx, p, 1, s);
  }
  return 0;
}

}  // namespace mirrit::travel
