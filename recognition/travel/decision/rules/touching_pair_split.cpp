// Two touching cells re-cut at a column chosen from the ink profiles: two
// characters, or one character over the left part while the next cell is
// left with the rest. Reads into lists of its own.
#include <cstdlib>
#include <optional>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_pair.h"

namespace mirrit::travel {
namespace {

// Re-cuts two touching cells at a column chosen from their ink profiles. SplitTouchingPair relies
// on the readings of the pair and of the next cell being in LineResult already. It tries the
// pair's middle, then the peak of the bottom gap, the peak of the top gap and last the column with
// the deepest top, going on while the readings do not convince. The middle cut appends both
// characters and moves ctx.index past the second cell; the others use recut, which appends one
// character and shrinks the next cell to what remains. A result of 0 leaves text and cells
// unchanged.
bool IsWideCap(int c) { return IsWideCapChar(c) != 0; }
bool IsCapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
bool IsWw(int c) { return c == 'w' || c == 'W'; }

using Opt = std::optional<int>;
// A missing measurement makes these comparisons false, so a column without a value cannot move a
// cut.
bool DiffAbove(Opt a, Opt b, int d) { return a && b && *a - *b > d; }
bool Eq(Opt a, Opt b) { return a && b && *a == *b; }
bool Below(Opt a, Opt b) { return a && b && *a < *b; }

}  // namespace

int SplitTouchingPair(LineContext& ctx, int cur) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  CharCell* np = CellAt(ctx, i + 1);
  if (np == nullptr || np->gap > 0) return 0;
  CharCell& n = *np;
  const CharCell* n2 = CellAt(ctx, i + 2);
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int cur_s = r.current.score[0];
  const int pw = w.pair_width, pt = w.pair_top, pb = w.pair_bottom;
  const int P = r.pair.extra[2], ps = r.pair.score[0];
  const int N = r.lookahead.extra[2], ns = r.lookahead.score[0];
  // A clear capital at its usual height, before a cell that starts lower, is left alone. The
  // tolerance is a tenth of its height: 3 rows at height 30.
  if (IsCapDS(cur) && cur_s < 30 && n.top - c.top > 4 && c.height / 10 >= std::abs(c.top - r.capital_top)) return 0;
  if (IsWideCap(cur) && IsUpperChar(cur) != 0 && cur_s < 30 && IsCapDS(n.prepass_char) && n2 != nullptr &&
      IsCapDS(n2->prepass_char)) {
    return 0;
  }
  if (IsWideCap(cur) && cur_s < 30 && n.best_score < 30 && IsWideCap(n.prepass_char)) return 0;
  if (P != 0 && r.pair.extra[3] != 0 && ps <= 84) return 0;
  if (N != 0 && r.lookahead.extra[3] != 0 && N != '.' && N != '-' && n.left >= c.right && ns < 85) return 0;

  auto top = [&](int x) { return TopRowAt(ctx, x); };
  auto gap = [&](int x) { return BottomGapAt(ctx, x); };
  auto recut = [&](int ch, int x, int score) {
    AppendLineChar(ctx, ch, c.left, pt, x, pb, score, i, i + 1);
    // The next cell loses the columns just used, and its width has to follow because both edges
    // are inclusive: with right at 40 and x at 24 it starts at 25 and is 16 wide. ctx.index is not
    // advanced here.
    n.left = static_cast<int16_t>(x + 1);
    n.width = static_cast<int16_t>(n.right - n.left + 1);
    return 1;
  };

  // The half is rounded up, so a pair 21 wide is cut 11 columns in.
  int x = c.left + (pw + 1) / 2;
  {
    const Opt u = top(x - 1), v = top(x);
    // Moves the cut one column left where the profile drops sharply between x - 1 and x, as the
    // right glyph then begins at x. The check on x keeps the look at x - 2 inside the line.
    if (DiffAbove(u, v, 6) || (x > 2 && DiffAbove(u, top(x - 2), 8) && Below(v, u)) ||
        (DiffAbove(gap(x - 1), gap(x), 2) && Eq(u, v))) {
      --x;
    }
  }
  BoxReading a = ReadBox(ctx, i, i + 1, c.left, pt, x, pb);
  // Touching ink can spoil the right stem of an 'N', so a weak one is read again one column
  // narrower. Only the score and the cut are taken over, not the character.
  if (a.ch == 'N' && a.score > 60) {
    const BoxReading narrower = ReadBox(ctx, i, i + 1, c.left, pt, x - 1, pb);
    if (narrower.list.cls[0] == 45 && narrower.score <= 45) {
      a.score = narrower.score;
      --x;
    }
  }
  // Must follow both adjustments of x, so that the two boxes meet without sharing or losing a
  // column.
  const BoxReading d = ReadBox(ctx, i, i + 1, x + 1, pt, n.right, pb);
  const int ac = a.ch, sa = a.score, dc = d.ch, sd = d.score;
  const int prev = LastChar(ctx);
  // Pairs of different characters need good scores on both sides. Two w's may be equal and have no
  // score limit, because the '/' or 'w' before them is the evidence.
  if ((ac == 'I' && dc == ':' && sd < 30 && sa < 40 && cur == 'L') ||
      (IsCapDS(ac) && IsCapDS(dc) && ac != dc && sa < 55 && sd <= 40) ||
      (IsWideCap(ac) && IsWideCap(dc) && sa < 40 && sd < 45 && ac != dc) ||
      (ac == '6' && dc == '4' && sa <= 75 && sd <= 70) ||
      (IsWw(ac) && IsWw(dc) && (prev == '/' || prev == 'W' || prev == 'w')) ||
      (ac == 'V' && dc == 'L' && sa < 40 && sd < 30)) {
    AppendLineChar(ctx, ac, c.left, pt, x, pb, sa, i, i + 1);
    AppendLineChar(ctx, dc, x + 1, pt, n.right, pb, sd, i + 1, i + 1);
    // Both cells are used up, so the index steps over the second one.
    ++ctx.index;
    return 1;
  }

  // The difference of two inclusive edges: right 20 and left 18 give 2, though the boxes share
  // three columns.
  const int overlap = c.right - n.left;
  int y = n.left + FirstBottomGapPeak(ctx, n.left, n.top, n.right, n.bottom, i + 1);
  // The peak is an offset from the next cell's left edge. The cut must fall inside that cell and
  // leave at least three columns for the rest.
  if (n.left < y && y <= n.right - 3) {
    const Opt g = top(y);
    if (g && *g > 5 && DiffAbove(top(y - 1), g, 5)) --y;
    const BoxReading cr = ReadBox(ctx, i, i + 1, c.left, pt, y, pb);
    // The rest is read with the next cell's own rows, since that is the box it keeps after the
    // cut.
    const BoxReading rr = ReadBox(ctx, i + 1, i + 1, y + 1, n.top, n.right, n.bottom);
    const int cc = cr.ch, s = cr.score, rc = rr.ch, sr = rr.score;
    if ((cc == 'W' && s <= 64) || (IsWideCap(cc) && s < 48 && overlap > 2) || (cc == ':' && s < 60 && overlap > 1) ||
        (IsWideCap(cc) && (IsUpperChar(cc) != 0 || IsSmallLikeCap(cc) != 0) && rc == 'I' && s < 30 && sr < 30) ||
        (IsSmallLikeCap(cur) != 0 && (cur == cc || cur == ToLowerChar(cc)) && IsWideCap(rc) && overlap > 5 &&
         sr < 30) ||
        (IsCapLikeSmall(cur) != 0 && (cc == cur || cc == ToLowerChar(cur)) && IsWideCap(rc) && overlap >= 6 &&
         sr < 30)) {
      return recut(cc, y, s);
    }
    // A second try one column narrower, for ':' and for a 'W' followed by another 'W'. The latter
    // must beat the current cell's score by more than 10.
    const BoxReading narrower = ReadBox(ctx, i, i + 1, c.left, pt, y - 1, pb);
    if (narrower.ch == ':' && narrower.score < 50) return recut(':', y - 1, narrower.score);
    if (narrower.ch == 'W' && rc == 'W' && narrower.score < cur_s - 10 && sr < 50) {
      return recut('W', y - 1, narrower.score);
    }
  }
  const int z = n.left + FirstTopGapPeak(ctx, n.left, n.top, n.right, n.bottom, i + 1);
  // Tried only if the current cell is unread or a small mark, or if the boxes overlap by 2 or
  // more; a sound character is not extended on the top profile alone.
  if (n.left < z && z < n.right - 4 && (cur == 0 || cur == '-' || cur == '.' || cur == '~' || overlap >= 2)) {
    const BoxReading cr = ReadBox(ctx, i, i + 1, c.left, pt, z, pb);
    if (IsWideCap(cr.ch) && cr.score < 45 && c.right >= n.left) return recut(cr.ch, z, cr.score);
    if (cr.ch == ':' && cr.score < 30) return recut(':', z, cr.score);
  }
  // Finds the column whose ink starts lowest. The comparison is strict, so the leftmost of equal
  // columns wins, and starting from -1 lets a top row of 0 count.
  int deepest = n.left;
  {
    int best = -1;
    for (int col = n.left; col < n.left + n.width; ++col) {
      const Opt t = top(col);
      if (t && *t > best) {
        best = *t;
        deepest = col;
      }
    }
  }
  if (!(n.left < deepest && deepest < n.right - 4 && n.left < c.right)) return 0;
  const BoxReading cr = ReadBox(ctx, i, i + 1, c.left, pt, deepest, pb);
  const BoxReading rr = ReadBox(ctx, i + 1, i + 1, deepest + 1, n.top, n.right, n.bottom);
  // Last resort, for an 'A' whose right leg runs under the next glyph: neither the pair nor the
  // next cell was readable, yet the rest reads well after the cut.
  if (cr.ch == 'A' && cr.score <= 65 && ps > 100 && ns > 90 && rr.score <= 44) return recut('A', deepest, cr.score);
  return 0;
}

}  // namespace mirrit::travel
