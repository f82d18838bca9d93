// Splits of a cell that holds two touching glyphs: at its middle, by its
// top-gap, gap or bottom-gap pieces, or at its first valley.
#include "recognition/travel/decision/rules/touching_pair_group.h"

#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Splits one cell that covers two touching glyphs and appends the characters it reads.
// SplitTouchingPairGroup screens the cell by width and score, then runs the members of
// kTouchingPairMembers in order; the first nonzero result ends the group, and a cell that still
// has no character gets a last cut at its middle. Each step builds its own CellSplit for reading
// parts of the cell, and lower scores are better. The piece lists in ctx.work are shared between
// the steps, with a count of 0 marking a list that has to be filled again.
bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
bool Alnum(int c) { return IsAlnumChar(c) != 0; }
// strchr also finds the terminating zero, so an unread character, which is 0, has to be turned
// away first.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

int PeelAtValley(LineContext& ctx, int) { return PeelLeadingGlyphAtValley(ctx); }

}  // namespace

const TouchingPairMember kTouchingPairMembers[kTouchingPairMemberCount] = {
    {.name = "SplitCellAtMiddle", .run = SplitCellAtMiddle},
    {.name = "PeelLeadingGlyphByPieces", .run = PeelLeadingGlyphByPieces},
    {.name = "PeelLeadingGlyphAtValley", .run = PeelAtValley},
};

int SplitTouchingPairGroup(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (s.W < 12) return 0;
  // A letter or digit scoring under 80 is good enough to leave whole. 'f' is let through because
  // the next line holds it to a stricter limit of 35.
  if (s.S0 < 80 && (Alnum(ch) || ch == '&' || ch == '@') && ch != 'f') return 0;
  if (OneOf(ch, "+-f") && s.S0 < 35) return 0;
  if ((ch == '#' || ch == '/') && s.S0 < 70) return 0;
  for (const TouchingPairMember& m : kTouchingPairMembers) {
    if (m.run(ctx, ch) != 0) return 1;
  }
  // Unread cells only, and from width 14, where SplitCellAtMiddle wants 20. Column m is left out
  // of both readings because the touching ink lies there: with L 10 and W 15 they end at 16 and
  // start at 18. The left box is still recorded up to m.
  if (ch != 0 || s.W < 14) return 0;
  const int m = s.L + s.W / 2;
  const BoxReading a = s.Read(s.L, m - 1), b = s.Read(m + 1, s.R);
  if (!Wide(a.ch) || !Wide(b.ch) || a.score > 60 || b.score > 60) return 0;
  return s.Two(a, s.L, m, b, m + 1, s.R);
}

int SplitCellAtMiddle(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  // A cell that already has a character is cut only if its score is 95 or worse; an unread one
  // passes at whatever score.
  if ((ch != 0 && s.S0 < 95) || s.W < 20) return 0;
  const int m = L + s.W / 2;
  const BoxReading a = s.Read(L, m), b = s.Read(m + 1, R);
  // Equal halves are refused, since one symmetric glyph cut in two can read as the same character
  // twice.
  if (Wide(a.ch) && Wide(b.ch) && a.score < 30 && b.score < 30 && a.ch != b.ch) return s.Two(a, L, m, b, m + 1, R);
  // The text before supplies the proof for "Ext", so the score of the 'x' is not tested.
  if (LastChar(ctx) == 'E' && a.ch == 'x' && b.ch == 't' && b.score < 50) return s.Two(a, L, m, b, m + 1, R);
  if (Wide(b.ch) && b.score < 30 && a.score >= 96) {
    // The right half is clear but the left unreadable, so the left is read again without its last
    // column, where the neighbour's ink may intrude. The recorded box still runs to m.
    const BoxReading c = s.Read(L, m - 1);
    if ((Wide(c.ch) || c.ch == '&') && c.score < 55 && c.ch != b.ch) return s.Two(c, L, m, b, m + 1, R);
  }
  if (Wide(a.ch) && a.score < 35 && b.score > 70) {
    // The mirrored case: the right half is read again without its first column, which then goes to
    // the left box. Only an 's' found by both readings is accepted.
    const BoxReading d = s.Read(m + 2, R);
    if (d.ch == b.ch && d.ch == 's' && d.score < 50) {
      s.Append(a.ch, L, m + 1, a.score);
      s.Append('s', m + 2, R, b.score);
      return 1;
    }
  }
  return 0;
}

int PeelLeadingGlyphByPieces(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  if (ch != 0 || s.W <= 24) return 0;

  PieceSet& tp = ctx.work->top_gap_pieces;
  // Pieces found earlier for this cell are reused; splitting again is needed only for an empty
  // list.
  if (tp.count == 0) SplitCellIntoPieces(ctx, PieceKind::kTopGap);
  const int tn = tp.count;
  if (tn >= 3 && tn <= 5) {
    const BoxReading a = s.Read(tp.left[0], tp.right[0]), b = s.Read(tp.left[0], tp.right[1]);
    // The first piece may be peeled off only if it makes no character together with the second;
    // otherwise half a glyph would be cut away.
    if ((b.ch == 0 || b.score >= 96) && ((a.score <= 43 && Wide(a.ch)) || (a.score <= 45 && CapDS(a.ch)))) {
      s.Append(a.ch, L, tp.right[0], a.score);
      return s.CutAt(tp.right[0] + 1);
    }
    const PieceSet& gp = ctx.work->gap_pieces;
    // With fewer than two gap pieces the edge counts as 0, so the check that it ends more than 5
    // columns before R cannot block the cut.
    const int gap_r1 = gp.count >= 2 ? gp.right[1] : 0;
    if (Alnum(b.ch) && b.score < 40 && gap_r1 < R - 5) {
      s.Append(b.ch, tp.left[0], tp.right[1], b.score);
      return s.CutAt(tp.left[2]);
    }
  } else if (tn == 2) {
    if (tp.ch[1] == '/' && Wide(tp.ch[0]) && tp.score[0] < 50 && tp.score[1] < 50) {
      s.Append(tp.ch[0], L, tp.right[0], tp.score[0]);
      s.Append('/', tp.left[1], tp.right[1], tp.score[1]);
      return 1;
    }
    if (tp.ch[0] == 'm' && tp.score[0] < 35) {
      s.Append('m', tp.left[0], tp.right[0], tp.score[0]);
      return s.CutAt(tp.left[1]);
    }
  }
  // A two-piece result is kept for later steps. Other counts are cleared so that the list is built
  // afresh when next needed.
  if (tp.count != 2) tp.count = 0;

  const PieceSet& gp = ctx.work->gap_pieces;
  const int n = FillPiecesWhenEmpty(ctx, PieceKind::kGap, 2, kMaxPieces);
  const int c0 = gp.ch[0], p0 = gp.score[0];
  // 'r' is held back because it may be the left part of an 'n', which the branches below examine.
  if (n >= 3 && n <= 6 && c0 != 'r' && c0 != 'L' &&
      ((Alnum(c0) && p0 <= 40) || c0 == 'g' || (c0 == 'W' && p0 < 60))) {
    int first = c0, r0 = gp.right[0], l1 = gp.left[1];
    // Two 'v' shapes side by side may be one 'w'. If the joint reading confirms it, both the end
    // of the glyph and the start of the rest move on by one piece.
    if (OneOf(gp.ch[0], "vV") && OneOf(gp.ch[1], "vV")) {
      const BoxReading w = s.Read(gp.left[0], gp.right[1]);
      if (w.ch == 'w' && w.score < 45) {
        first = 'w';
        r0 = gp.right[1];
        l1 = gp.left[2];
      }
    }
    if (first == 'g') {
      // The margin jumps by more than 8 within two columns yet is level at the last one, so the
      // next glyph starts one column earlier than the pieces say.
      const Opt z = s.Margin(r0);
      if (Gt(Minus(z, s.Margin(r0 - 2)), 8) && Near(z, s.Margin(r0 - 1), 2)) --l1;
    }
    s.Append(first, gp.left[0], r0, p0);
    return s.CutAt(l1);
  }
  if (n == 3 && c0 == 'r') {
    const BoxReading x = s.Read(gp.left[0], gp.right[1]);
    if (x.ch == 'n' && x.score < 45) {
      s.Append('n', L, gp.right[1], x.score);
      return s.CutAt(gp.right[1] + 1);
    }
  } else if (n >= 4 && (c0 == 'r' || c0 == 'T')) {
    // With four or more pieces the first three are read as well, so that an 'm' is not cut down to
    // an 'n'. In the weaker case the longer reading must be worse by more than 10: 60 for two
    // pieces needs at least 71 for three.
    const BoxReading c = s.Read(gp.left[0], gp.right[1]), d = s.Read(gp.left[0], gp.right[2]);
    if (c.ch == 'n' && ((c.score < 50 && d.score > 60 && d.ch != 'm') ||
                        (c.score <= 64 && Wide(gp.ch[2]) && d.score > c.score + 10))) {
      s.Append('n', L, gp.right[1], c.score);
      return s.CutAt(gp.right[1] + 1);
    }
  }

  const PieceSet& bp = ctx.work->bottom_gap_pieces;
  const int bn = FillPiecesWhenEmpty(ctx, PieceKind::kBottomGap, 2, kMaxPieces);
  if (bn <= 1 || bn > 7) return 0;
  const int b0 = bp.ch[0], q0 = bp.score[0];
  // 'r', 'I' and 'l' may be only the first stroke of a wider letter, so they are not peeled here.
  if ((Alnum(b0) && q0 < 45 && !OneOf(b0, "rIl")) || (b0 == 'M' && q0 < 75 && bp.right[0] - bp.left[0] < 15)) {
    s.Append(b0, bp.left[0], bp.right[0], q0);
    return s.CutAt(bp.left[1]);
  }
  return 0;
}

int PeelLeadingGlyphAtValley(LineContext& ctx) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  const LineResult& r = *ctx.result;

  PieceSet& bp = ctx.work->bottom_gap_pieces;
  if (bp.count == 0) {
    const int n = SplitCellIntoPieces(ctx, PieceKind::kBottomGap);
    if (n == 2 || n == 3) {
      ReadEveryPiece(ctx, bp);
    } else {
      // Lists of other sizes are dropped, so the test below does not run on pieces that were never
      // read.
      bp.count = 0;
    }
  }
  if (bp.count == 2 || bp.count == 3) {
    bool all = true;
    // All or nothing: one piece that is no letter or digit, or scores 41 or more, rejects the
    // whole split.
    for (int k = 0; k < bp.count; ++k) all = all && Alnum(bp.ch[k]) && bp.score[k] < 41;
    if (all) {
      for (int k = 0; k < bp.count; ++k) s.Append(bp.ch[k], bp.left[k], bp.right[k], bp.score[k]);
      return 1;
    }
  }

  int x = L + FirstVerticalGapPeak(ctx, L, s.T, R, s.B, s.i);
  // The peak is an offset from L. The cut must leave room for a glyph on both sides, which also
  // covers a search that ends at an edge.
  if (x < L + 4 || x >= R - 5) return 0;
  // Ink is level over three columns while the margin rises by more than 3 at x - 1, so the first
  // glyph really ended at x - 2.
  if (Eq(s.Ink(x - 2), s.Ink(x - 1)) && Eq(s.Ink(x - 1), s.Ink(x)) && Eq(s.Margin(x - 1), s.Margin(x)) &&
      Gt(Minus(s.Margin(x - 1), s.Margin(x - 2)), 3)) {
    x -= 2;
  }
  const BoxReading first = s.Read(L, x);
  int c = first.ch, sc = first.score;
  const int t = first.tight.top;
  const bool low_top = t > 7 && t - r.capital_top > 3;
  // A score of 80 is above each limit in the acceptance test below, so a capital that starts too
  // low is rejected unless a later reading replaces it.
  if (CapDS(c) && c != 'Q' && c != 'D' && low_top) sc = 80;
  // A lone stroke may be the stem of an 'L' whose foot was cut off. Up to five columns to the
  // right are searched for the highest margin; if the margin is level until just before it, the
  // wider box is read and must beat the stroke by more than 5.
  if (c == 'I' || c == '1') {
    int y = x;
    Opt best = s.Margin(x);
    for (int k = 1; k <= 5; ++k) {
      const Opt v = s.Margin(x + k);
      if (Gt(v, best)) {
        best = v;
        y = x + k;
      }
    }
    if (best && Gt(Minus(s.Margin(y), s.Margin(x)), 2) && Eq(s.Margin(x), s.Margin(y - 1))) {
      const BoxReading l = s.Read(L, y - 1);
      if (l.ch == 'L' && l.score < 30 && l.score < sc - 5) {
        x = y;
        c = 'L';
        sc = l.score;
      }
    }
    // The valley test guarantees four columns, so the width check matters after the cut was pulled
    // back by two.
    if (low_top || x - L < 4) sc = 80;
  } else if (c == 'G') {
    // Ink from the next glyph can close a 'C' into a 'G'; a reading one column narrower shows it.
    const BoxReading g = s.Read(L, x - 1);
    if (g.ch == 'C' && g.score < 15 && g.score < sc - 5) {
      --x;
      c = 'C';
      sc = g.score;
    }
  } else if (c == 'L' && x - L < r.capital_width - 3) {
    int w = L + r.capital_width - 1;
    if (Eq(s.Ink(w - 1), s.Ink(w)) && Eq(s.Margin(w), s.Margin(w - 1)) && Eq(s.Margin(w), s.Margin(w - 2)) &&
        Gt(Minus(s.Ink(w - 2), s.Ink(w)), 10)) {
      --w;
    }
    const BoxReading e = s.Read(L, w - 2);
    if ((e.score < sc - 10 && e.ch == 'L') || (e.score < 20 && e.ch == 'U')) {
      x = w - 2;
      c = e.ch;
      sc = e.score;
    }
  }

  const bool accepted = (Alnum(c) && sc <= 45) || (IsDigitChar(c) && c != '1' && sc <= 64) ||
                        (c == '@' && sc <= 59) || (Wide(c) && sc <= 50);
  // The cell must be at least two thirds as tall as the line's curved digits: 20 rows where those
  // span 30.
  if (accepted && s.H >= (2 * (r.curved_digit_bottom - r.curved_digit_top)) / 3) {
    if (Eq(s.Ink(x - 1), s.Ink(x)) && Eq(s.Margin(x), s.Margin(x - 1)) && Lt(Minus(s.Ink(x + 1), s.Ink(x - 1)), 5)) {
      --x;
    }
    s.Append(c, L, x, sc);
    return s.CutAt(x + 1);
  }
  if (c != '-') return 0;
  // A leading dash is accepted if the rest reads well on its own. Failing that, its own shape has
  // to prove it.
  const BoxReading d = s.Read(x + 1, R);
  if (Alnum(d.ch) && d.score < 40) {
    s.Append('-', L, x, sc);
    s.Append(d.ch, x + 1, R, d.score);
    return 1;
  }
  int top = s.T, bottom = s.B;
  TightenRows(ctx, L, x, &top, &bottom);
  const int h = bottom - top;
  // Measured on the tightened rows, a dash must be thin and long: at h 4 it has to span at least
  // 10 columns.
  if (h >= 5 || x - L < (5 * h) / 2) return 0;
  s.Append('-', L, x, sc);
  return s.CutAt(x + 1);
}

}  // namespace mirrit::travel
