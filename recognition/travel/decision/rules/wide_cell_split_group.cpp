// Splits of a cell holding two touching glyphs: a dash fused to a stroke,
// a bracket fused to a capital, a cut remembered by an earlier rule, a cut
// from the ink profiles, the pieces or the line's widths, and a leading
// "y", "v" or capital.
#include "recognition/travel/decision/rules/wide_cell_split_group.h"

#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
// The zero test is needed because strchr also finds the terminating null, so an unread character
// would match any set.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool DigitNotOne(int c) { return IsDigitChar(c) != 0 && c != '1'; }

// Column margins restricted to the cell: a column outside it has no value.
Opt CellInk(const CellSplit& s, int x) { return x >= s.L && x <= s.R ? s.Ink(x) : std::nullopt; }
Opt CellMargin(const CellSplit& s, int x) { return x >= s.L && x <= s.R ? s.Margin(x) : std::nullopt; }

// The pair is checked for validity before its fields are looked at.
bool PairHasChar(const LineContext& ctx) { return PairValid(ctx) && ctx.result->pair.extra[2] != 0; }

// True when a piece set offers no usable split: its first piece is unread or it has fewer than two
// pieces.
bool FewPieces(const PieceSet& p) { return p.ch[0] == 0 || p.count < 2; }

// Columns x+1..x+5 of the cell share one first ink row.
bool FlatTopAfter(const CellSplit& s, int x) {
  const Opt first = CellInk(s, x + 1);
  if (!first) return false;
  for (int k = 2; k <= 5; ++k) {
    if (!Eq(CellInk(s, x + k), first)) return false;
  }
  return true;
}

// Step 5 of SplitTouchingPairByProfile: the cut at the first valley, its
// neighbours and its mirror column.
int SplitAtValley(CellSplit& s, int ch, int t) {
  LineContext& ctx = s.ctx;
  const int L = s.L, R = s.R;
  const LineWorkState& w = *ctx.work;
  const PieceSet &gp = w.gap_pieces, &bp = w.bottom_gap_pieces, &tp = w.top_gap_pieces;

  const BoxReading first = s.Read(L, t);
  int c = first.ch, sc = first.score;
  // A remembered cut with the same character replaces this one if it is more than 5 better: 54
  // beats 60, 55 does not. The columns tried later are derived from the moved `t`.
  if (c == w.cut.ch && w.cut.score + 5 < sc && L < w.cut.column) {
    t = w.cut.column;
    sc = w.cut.score;
  }
  // With four or more gap pieces that start as a row of thin strokes, one stroke at the left
  // proves little, so the reading is dropped and the tests on `c` below fail.
  if (OneOf(c, "lI") && OneOf(gp.ch[0], "lI") && OneOf(gp.ch[1], "lI") && gp.count >= 4) c = 0;
  // The stroke must fill more than two thirds of the cell height: in a cell 24 rows high, 17 rows
  // pass and 16 do not. "M", "R" and "b" are excluded because their own left stem would be peeled
  // off.
  if (OneOf(c, "Iijlt") && sc <= 60 && !OneOf(ch, "MRb") && 3 * first.tight.height > 2 * s.H) {
    s.Append(c, L, t, sc);
    return s.CutAt(t + 1);
  }
  if (LastChar(ctx) == '/' && c == '/' && sc <= 65) {
    s.Append('/', L, t, sc);
    return s.CutAt(t + 1);
  }
  if (ch == 'm' && c == 'r' && sc < 50) {
    const BoxReading rest = s.Read(t + 1, R);
    // An "m" cut after its first arch naturally leaves "r" and "n". The "r" is therefore accepted
    // only if the rest is not an "n" and reads poorly.
    if (rest.ch != 'n' && rest.score > 50) {
      s.Append('r', L, t, sc);
      return s.CutAt(t + 1);
    }
  }

  // The second attempt leaves the valley column to the right-hand glyph.
  int u = t - 1;
  const BoxReading left = s.Read(L, u);
  const int d = left.ch;
  int sd = left.score;
  // Here and below 90 acts as a veto, not a measurement: the tests for capitals require less than
  // 90 or at most 60.
  if (Wide(d) && u - L < 6) sd = 90;
  bool skip = false;
  const int cap_top = ctx.result->capital_top;
  if (IsSmallWithDistinctCap(d) && cap_top <= 5 && cap_top >= left.tight.top && (sd > 75 || d == 'n')) {
    sd = 90;
  } else if (sd >= 75 && d == 'D') {
    sd = 90;
    skip = true;
  }
  if (!skip && sd < 90 && (Wide(d) || d == 'i') && !IsAlnumChar(ch) && sd < sc &&
      (!Wide(gp.ch[0]) || gp.score[0] >= sd - 5)) {
    // The top edge is steady, but the bottom margin shrinks by more than 6 rows at the valley
    // column. In that case the column stays with the left glyph.
    if (Gt(Minus(CellMargin(s, t - 1), CellMargin(s, t)), 6) && Near(CellMargin(s, t - 2), CellMargin(s, t - 1), 3) &&
        Near(CellInk(s, t - 1), CellInk(s, t), 2) && Near(CellInk(s, t - 2), CellInk(s, t - 1), 3)) {
      u = t;
    }
    // The score passed on is `sc`, from the wider reading or the remembered cut, and not the
    // better `sd` that won the test.
    s.Append(d, L, u, sc);
    return s.CutAt(u + 1);
  }
  if (!skip && d == 'g' && sd < 95 && gp.ch[0] == 0 && bp.ch[0] == 0 && sd < sc) {
    s.Append('g', L, u, sc);
    return s.CutAt(u + 1);
  }
  if (Wide(d) && d != 'r' && d != 't' && sd <= 60 && s.S0 > 85) {
    s.Append(d, L, u, sc);
    return s.CutAt(u + 1);
  }
  if (d == 'I' && sd <= 30) {
    const BoxReading e = s.Read(t, R);
    if (CapDS(e.ch) && e.score <= 45 && s.S0 > 90) {
      s.Append('I', L, u, sc);
      s.Append(e.ch, t, R, e.score);
      // Both glyphs together use up the cell, so there is no rest to cut.
      return 1;
    }
  }
  if ((d == 't' && sd < 30) || (d == '-' && sd < 11)) {
    s.Append(d, L, u, sc);
    return s.CutAt(t);
  }

  // Reflects the left edge in the valley and starts three columns short of it. Example: L = 10 and
  // t = 18 put the mirror column at 26 and p at 23. If the top edge falls away just after p and is
  // level with the mirror column, p moves on by 2.
  int p = 2 * t - L - 3;
  if (Lt(CellInk(s, p), CellInk(s, p + 1)) && Gt(Minus(CellInk(s, p + 2), CellInk(s, p)), 7) &&
      Eq(CellInk(s, p + 2), CellInk(s, 2 * t - L))) {
    p += 2;
  }
  if (p >= R) return 0;
  u = p - 1;
  const BoxReading mirror = s.Read(L, u);
  const int m = mirror.ch, sm = mirror.score;
  if (Wide(m) && sm <= 50) {
    // The edges are level up to u. If both margins step inward at p, the tail column p is
    // included; if they stay nearly level to p + 1 and the top then drops by more than 8 rows, the
    // glyph runs on to p + 2.
    if (Eq(CellInk(s, u), CellInk(s, u - 1))) {
      if (Gt(Minus(CellInk(s, p), CellInk(s, u)), 1) && Eq(CellMargin(s, u), CellMargin(s, u - 1)) &&
          Gt(Minus(CellMargin(s, p), CellMargin(s, u)), 1)) {
        u = p;
      } else if (Near(CellInk(s, p), CellInk(s, u), 3) && Eq(CellMargin(s, u), CellMargin(s, u - 1)) &&
                 Near(CellMargin(s, p), CellMargin(s, u), 3) && Near(CellInk(s, p + 1), CellInk(s, p), 3) &&
                 Gt(Minus(CellInk(s, p + 2), CellInk(s, p + 1)), 8)) {
        u = p + 2;
      }
    }
    s.Append(m, L, u, sm);
    return s.CutAt(u + 1);
  }
  // A "w" is weak evidence, so it counts only when the piece sets, the second cut, the pair and
  // the cell's own reading all offer nothing, and a good capital follows.
  if ((m == 'w' || m == 'W') && FewPieces(gp) && FewPieces(tp) && FewPieces(bp) && w.second_cut.ch == 0 &&
      !PairHasChar(ctx) && ch == 0) {
    const BoxReading rest = s.Read(p, R);
    if (Wide(rest.ch) && rest.score < 45) {
      s.Append(m, L, u, sm);
      return s.CutAt(u + 1);
    }
  }
  if (m == 'r') {
    // The "0" is read from u, overlapping the "r", but the appended boxes meet without overlap at
    // p.
    const BoxReading zero = s.Read(u, R);
    if (zero.ch == '0' && zero.score <= 40) {
      s.Append('r', L, p, sm);
      s.Append('0', p + 1, R, zero.score);
      return 1;
    }
  }
  if (m == 'x' && sm > 60) {
    // A poor "x" may be a capital cut too short, so it is read again two columns wider.
    const BoxReading f = s.Read(L, p + 1);
    if (Wide(f.ch) && f.score < 40) {
      s.Append(f.ch, L, p + 1, sm);
      return s.CutAt(p + 2);
    }
    if (s.W > 50 && bp.count > 1) {
      const int q = bp.right[0];
      // The "i" must end where the first bottom-gap piece ends, 1 to 9 columns after p. Both
      // glyphs go out with a fixed score of 80, and the rest starts at the second piece.
      if (q - p >= 1 && q - p <= 9 && f.ch == 'x' && f.score < 70) {
        const BoxReading i = s.Read(p + 2, q);
        if (i.ch == 'i' && i.score < 45) {
          s.Append('x', L, p + 1, 80);
          s.Append('i', p + 2, q, 80);
          return s.CutAt(bp.left[1]);
        }
      }
    }
  }
  return 0;
}

}  // namespace

// ApplyWideCellSplitGroup addresses these entries by index, so reordering them or inserting one
// changes what runs before and after its "m" step.
const WideCellSplitMember kWideCellSplitMembers[kWideCellSplitMemberCount] = {
    {.name = "SplitAtRememberedCut", .run = SplitAtRememberedCut},
    {.name = "SplitTouchingPairByProfile", .run = SplitTouchingPairByProfile},
    {.name = "PeelLeadingYVOrCapital", .run = PeelLeadingYVOrCapital},
};

int ApplyWideCellSplitGroup(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  // These readings are never split here; the next line spares "7", "T" and "a" only while they
  // score under 70.
  if (OneOf(ch, "#5EN")) return 0;
  if (OneOf(ch, "7Ta") && s.S0 < 70) return 0;
  if (ch == '4') {
    int x = L;
    while (x < R && Near(s.Ink(x), s.Ink(x + 1), 2) && Near(s.Margin(x), s.Margin(x + 1), 2)) ++x;
    if (x >= R - 1 || x - L < 7) return 0;
    const BoxReading a = s.Read(L, x - 1), b = s.Read(x, R);
    if (a.ch == '-' && a.score == 0 && OneOf(b.ch, "1Il") && b.score <= 35) {
      s.Append('-', L, x, 0);
      s.Append(b.ch, x + 1, R, b.score);
      return 1;
    }
  }
  const PieceSet& bp = ctx.work->bottom_gap_pieces;
  if (bp.count == 2 && bp.ch[0] == '(' && CapDS(bp.ch[1]) && bp.score[0] < 55 && bp.score[1] < 55) {
    s.Append('(', L, bp.right[0], bp.score[0]);
    s.Append(bp.ch[1], bp.left[1], bp.right[1], bp.score[1]);
    return 1;
  }
  for (int k = 0; k < 2; ++k) {
    if (kWideCellSplitMembers[k].run(ctx, ch) != 0) return 1;
  }
  // An unread cell may be an "m" whose first column belongs to its neighbour, so it is read once
  // more without that column.
  if (s.S0 > 90 && ch == 0) {
    const BoxReading m = s.Read(L + 1, R);
    if (m.ch == 'm' && m.score < 55) {
      s.Append('m', L + 1, R, m.score);
      return 1;
    }
  }
  return kWideCellSplitMembers[2].run(ctx, ch) != 0 ? 1 : 0;
}

int SplitAtRememberedCut(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  const RememberedCut& cut = ctx.work->second_cut;
  const int X = cut.column;
  // -1 means that no cut was remembered. A cut less than two columns from the left edge leaves
  // nothing worth reading.
  if (X == -1 || L + 1 >= X) return 0;
  // The cut column is left out of both readings, as it may hold ink of either glyph; each branch
  // below decides which box receives it.
  const BoxReading a = s.Read(L, X - 1), b = s.Read(X + 1, R);
  if ((Wide(a.ch) && Wide(b.ch) && a.score < 45 && b.score < 45) ||
      (a.ch != 0 && b.ch != 0 && a.score < 35 && b.score < 15 && s.S0 > 100)) {
    return s.Two(a, L, X - 1, b, X, R);
  }
  if (Wide(a.ch) && b.ch == '.' && a.score <= 40 && b.score <= 9 && s.S0 > 80) return s.Two(a, L, X - 1, b, X, R);
  if (a.ch == 'g') {
    if (b.ch == 0 && a.score < 45 && s.S0 > 90 && R - X > 30) {
      s.Append('g', L, X - 1, a.score);
      return s.CutAt(X);
    }
  } else if (a.ch == 'k') {
    const PieceSet& gp = ctx.work->gap_pieces;
    // The "k" needs support from the gap pieces: the first must end exactly at the cut and the
    // second must read as a good "e".
    if (cut.score + 5 >= a.score && gp.count >= 2 && gp.right[0] == X && gp.ch[1] == 'e' && gp.score[1] < 40) {
      s.Append('k', L, X - 1, a.score);
      return s.CutAt(X);
    }
  }
  if (CapDS(a.ch) && a.score < 50 && s.S0 >= 96 && R - X > 30) {
    s.Append(a.ch, L, X, a.score);
    return s.CutAt(X + 1);
  }
  if (a.ch == '@' && cut.ch == '@' && cut.score < 75 && a.score < 75 && a.score < s.S0 && X < R - 2) {
    s.Append('@', L, X, a.score);
    return s.CutAt(X + 1);
  }
  if (L + 4 >= X || cut.ch == 't') return 0;
  // Second attempt, with the left glyph ending two columns before the cut.
  const BoxReading e = s.Read(L, X - 2);
  if (Wide(e.ch) && Wide(b.ch) && e.score < 45 && b.score < 45) return s.Two(e, L, X, b, X + 1, R);
  // A digit equal to the cell's own reading is refused when a "." follows, since the cut would
  // then add nothing but the dot.
  if (e.ch >= '2' && e.ch <= '9' && e.score <= 54 && !(e.ch == ch && b.ch == '.')) {
    return s.Two(e, L, X - 2, b, X - 1, R);
  }
  if (e.ch == 't' && e.score < 40 && cut.score > 50 && FlatTopAfter(s, X)) {
    s.Append('t', L, X, e.score);
    return s.CutAt(X + 1);
  }
  return 0;
}

int SplitTouchingPairByProfile(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  const LineResult& r = *ctx.result;
  // Narrow cells, "&" and characters scored under 76 are kept whole. A "K" reaching the next test
  // therefore scores 76 to 79, and it is accepted uncut if it has the line's capital width and a
  // wide gap.
  if (s.W < 15 || ch == '&' || (ch != 0 && s.S0 < 76)) return 0;
  if (ch == 'K' && s.S0 < 80 && std::abs(s.W - r.capital_width) <= 1 && CurrentCell(ctx).gap > 10) {
    s.Append('K', L, R, s.S0);
    return 1;
  }
  const LineWorkState& w = *ctx.work;
  const PieceSet &gp = w.gap_pieces, &bp = w.bottom_gap_pieces, &tp = w.top_gap_pieces;
  if (gp.count == 2 && gp.ch[0] == 'r' && gp.ch[1] == 'm' && gp.score[0] < 70 && gp.score[1] < 70) {
    s.Append('r', gp.left[0], gp.right[0], gp.score[0]);
    s.Append('m', gp.left[1], gp.right[1], gp.score[1]);
    return 1;
  }
  if (gp.count > 2 && Wide(gp.ch[0]) && gp.ch[1] == 'e' && gp.score[0] < 85 && gp.score[1] < 55) {
    s.Append(gp.ch[0], gp.left[0], gp.right[0], gp.score[0]);
    s.Append('e', gp.left[1], gp.right[1], gp.score[1]);
    return s.CutAt(gp.left[2]);
  }
  const int t = L + FirstVerticalGapPeak(ctx, L, s.T, R, s.B, s.i);
  // The peak is an offset from L, and a cut on either edge would leave one side empty, so only an
  // inner column is tried.
  if (L < t && t < R && SplitAtValley(s, ch, t) != 0) return 1;

  // Tests the right two thirds as an "N" or "n". Example: W = 30 and R = 39 give o = 39 - 62 / 3 =
  // 19. Column o is read with the right glyph but boxed with the left one.
  const int o = R - (2 * s.W + 2) / 3;
  const BoxReading g = s.Read(o, R);
  if ((g.ch == 'N' && g.score < 60) || (g.ch == 'n' && g.score < 40)) {
    const BoxReading f = s.Read(L, o - 1);
    s.Append(f.ch, L, o, f.score);
    s.Append(g.ch, o + 1, R, 60);
    return 1;
  }
  // Last attempt: two halves that share column m when read, while the left box alone keeps it. The
  // digit case needs an unread cell and no split offered by the pieces or the pair.
  const int m = L + s.W / 2;
  const BoxReading a = s.Read(L, m), b = s.Read(m, R);
  if ((CapDS(a.ch) && CapDS(b.ch) && a.score < 70 && b.score < 65) ||
      ((a.ch == 's' || DigitNotOne(a.ch)) && DigitNotOne(b.ch) && ch == 0 && gp.count < 2 && tp.count < 2 &&
       bp.count < 2 && !PairHasChar(ctx) && a.score < 73 && b.score < 50) ||
      (a.ch == 'I' && b.ch == 'n' && ch == 'm' && b.score < s.S0 - 10 && Gt(Minus(s.Ink(m), s.Ink(m - 2)), 8))) {
    return s.Two(a, L, m, b, m + 1, R);
  }
  return 0;
}

int PeelLeadingYVOrCapital(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  if ((ch != 0 && s.S0 < 90) || s.W <= 17) return 0;
  const int p = L + FirstBottomGapPeak(ctx, L, s.T, R, s.B, s.i);
  if (p >= L + 3 && p < R - 5) {
    const BoxReading c = s.Read(L, p);
    // The bottom margin shrinks right after the peak, so the next glyph reaches lower there. This
    // confirms the end of a "y" or "v".
    const Opt drop = Minus(s.Margin(p), s.Margin(p + 1));
    if ((c.ch == 'y' && Gt(drop, 5) && c.score <= 64) || (c.ch == 'v' && Gt(drop, 3) && c.score < 58)) {
      s.Append(c.ch, L, p, c.score);
      return s.CutAt(p + 1);
    }
  }
  const CharBox* last = LastBox(ctx);
  if (last == nullptr || !Wide(LastChar(ctx)) || std::abs(s.T - last->top) > 1) return 0;
  // Assumes a capital like the one before it, plus one column. Example: a last box from 100 to 115
  // and L = 120 give o = 136. As the width is only borrowed, the reading must score under 25, and
  // more than 10 columns must remain.
  const int o = L + (last->right - last->left) + 1;
  if (o >= R - 10) return 0;
  const BoxReading c = s.Read(L, o);
  if (!CapDS(c.ch) || c.score >= 25) return 0;
  s.Append(c.ch, L, o, c.score);
  return s.CutAt(o + 1);
}

}  // namespace mirrit::travel
