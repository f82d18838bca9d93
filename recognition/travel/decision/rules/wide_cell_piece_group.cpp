/*
 * Splits a wide cell, unread or doubtfully read as 'M' or 'W', by cutting it at gaps and judging
 * the pieces alone and joined. Top-gap pieces are tried first, then bottom-gap pieces, then plain
 * gap pieces, and last a capital made of the first pieces. The piece sets live in the shared work
 * area, so a set filled earlier may be reused and a new split replaces it. Each step either
 * appends characters and ends with a cut or a consumed cell, or returns 0 and passes the cell on.
 */
#include "recognition/travel/decision/rules/wide_cell_piece_group.h"

#include <algorithm>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
bool SmallDC(int c) { return IsSmallWithDistinctCap(c) != 0; }
bool Alnum(int c) { return IsAlnumChar(c) != 0; }
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool AlnumOrSlash(int c) { return Alnum(c) || c == '/'; }

void AppendPieces(CellSplit& s, const PieceSet& p, int from, int to) {
  for (int k = from; k <= to; ++k) s.Append(p.ch[k], p.left[k], p.right[k], p.score[k]);
}

// Step 4: the top-gap pieces.
int TopGapPieces(CellSplit& s) {
  PieceSet& tp = s.ctx.work->top_gap_pieces;
  // A set of two to four pieces is reused as it stands; any other count is split again, and read
  // only if it gives two to five pieces.
  if (tp.count < 2 || tp.count > 4) {
    const int n = SplitCellIntoPieces(s.ctx, PieceKind::kTopGap);
    if (n >= 2 && n <= 5) ReadEveryPiece(s.ctx, tp);
  }
  if (tp.count < 2 || tp.count > 5) return 0;
  const int l0 = tp.left[0], r0 = tp.right[0];
  if (CapDS(tp.ch[0]) && tp.score[0] < 40) {
    s.Append(tp.ch[0], l0, r0, tp.score[0]);
    return s.CutAt(tp.left[1]);
  }
  // A broad first piece that has no reading of its own may be two characters that touch, so it is
  // halved.
  if (tp.ch[0] != 0 || tp.score[0] <= 80 || r0 - l0 <= 20) return 0;
  const int h = (r0 + l0) / 2;
  const BoxReading a = s.Read(l0, h), b = s.Read(h + 1, r0);
  if (SmallDC(a.ch) && SmallDC(b.ch) && a.score < 40 && b.score < 40 && a.ch != b.ch) {
    // The fixed 100 is recorded in place of the better scores read, here and at the other guessed
    // cuts.
    s.Append(a.ch, l0, h, 100);
    s.Append(b.ch, h + 1, r0, 100);
    return s.CutAt(tp.left[1]);
  }
  if (Wide(a.ch) && Wide(b.ch) && a.score > 50 && a.score < 70 && b.score > 50 && b.score < 70) {
    // Two middling halves suggest a cut slightly too far left. For 10..33 the halves are 10..21
    // and 22..33, and the retry reads 10..23 and 24..33; both sides must gain more than 20 points.
    const int m = (r0 + l0 + 1) / 2;
    const BoxReading c = s.Read(l0, m + 1), d = s.Read(m + 2, r0);
    if (c.ch == a.ch && Wide(d.ch) && c.score < a.score - 20 && d.score < b.score - 20) {
      s.Append(c.ch, l0, m + 1, 100);
      s.Append(d.ch, m + 2, r0, 100);
      return s.CutAt(tp.left[1]);
    }
  }
  return 0;
}

// Step 6.d: four or more bottom-gap pieces.
int ManyBottomGapPieces(CellSplit& s, const PieceSet& p) {
  // Callers guarantee at least four pieces, so indexes up to 3 need no check. Joined pieces are
  // tried from the left, and the first accepted reading wins.
  const int L = s.L, R = s.R, n = p.count;
  if (OneOf(p.ch[0], "I1") && p.score[0] < 15) {
    // A thin stroke after a capital stands alone if the next two pieces join into one letter.
    const BoxReading f = s.Read(p.left[1], p.right[2]);
    if ((CapDS(f.ch) || f.ch == 'L') && f.score <= 36 && IsUpperChar(LastChar(s.ctx))) {
      s.Append(p.ch[0], p.left[0], p.right[0], p.score[0]);
      s.Append(f.ch, p.left[1], p.right[2], f.score);
      return s.CutAt(p.left[3]);
    }
  }
  const BoxReading c = s.Read(p.left[0], p.right[1]);
  // A 'C' broken by its gaps shows up as '(' and ':'.
  if (c.score < 20 && c.ch == 'C' && p.ch[0] == '(' && p.ch[1] == ':') {
    s.Append('C', L, p.right[1], c.score);
    return s.CutAt(p.right[1] + 1);
  }
  if (c.score < 45 && c.ch == 'N') {
    if (Wide(p.ch[2]) && p.score[2] < 60 && !Wide(p.ch[1])) {
      s.Append('N', L, p.right[1], c.score);
      return s.CutAt(p.right[1] + 1);
    }
  } else if (c.ch == 'M') {
    if (c.score <= 60) {
      // The first two pieces count as 'M' only if everything after them reads as 'M' too, which
      // marks a pair.
      const BoxReading rest = s.Read(p.left[2], R);
      if (rest.ch == 'M' && rest.score < 65) {
        s.Append('M', L, p.right[1], c.score);
        return s.CutAt(p.right[1] + 1);
      }
    }
  } else if (c.ch == 'W' && n == 6) {
    // Six pieces can be three 'W's of two pieces each; then the whole cell is consumed.
    if (s.Read(p.left[2], p.right[3]).ch == 'W' && s.Read(p.left[4], p.right[5]).ch == 'W') {
      s.Append('W', p.left[0], p.right[1], 100);
      s.Append('W', p.left[2], p.right[3], 100);
      s.Append('W', p.left[4], p.right[5], 100);
      return 1;
    }
  }
  const BoxReading h = s.Read(p.left[0], p.right[2]);
  // Between 20 and 39 the outer pieces must not be capitals themselves, or three letters could
  // pass for one 'M'.
  if (h.ch == 'M' && (h.score < 20 || (h.score < 40 && !Wide(p.ch[0]) && !Wide(p.ch[2])))) {
    s.Append('M', p.left[0], p.right[2], h.score);
    return s.CutAt(p.left[3]);
  }
  // No joined reading held, so touching characters are assumed: first within piece 0, then across
  // pieces 0 and 1, each cut in the middle.
  int m = (p.left[0] + p.right[0]) / 2;
  BoxReading j = s.Read(p.left[0], m - 1), k = s.Read(m, p.right[0]);
  if (Wide(j.ch) && k.ch == '0' && j.score < 30 && k.score < 55) {
    s.Append(j.ch, p.left[0], m - 1, j.score);
    s.Append('0', m, p.right[0], k.score);
    return s.CutAt(p.left[1]);
  }
  m = (p.left[0] + p.right[1]) / 2;
  j = s.Read(p.left[0], m - 1);
  k = s.Read(m, p.right[1]);
  if (Wide(j.ch) && Wide(k.ch) && j.score < 35 && k.score < 35 && j.ch != k.ch) {
    s.Append(j.ch, p.left[0], m - 1, j.score);
    s.Append(k.ch, m, p.right[1], k.score);
    return s.CutAt(p.left[2]);
  }
  return 0;
}

// Steps 5 and 6: the bottom-gap pieces, split again and read.
int BottomGapPieces(CellSplit& s) {
  PieceSet& p = s.ctx.work->bottom_gap_pieces;
  // One to three pieces mean an earlier split that offers nothing to this step.
  if (p.count >= 1 && p.count <= 3) return 0;
  const int n = SplitCellIntoPieces(s.ctx, PieceKind::kBottomGap);
  ReadEveryPiece(s.ctx, p);
  int good = 0;
  bool all_but_last = true;
  for (int k = 0; k < n; ++k) {
    // A '1' or 'I' directly after another one is not counted, since two strokes side by side may
    // be halves of one letter.
    const bool ok = Alnum(p.ch[k]) && p.score[k] < 60 && !(OneOf(p.ch[k], "1I") && k > 0 && OneOf(p.ch[k - 1], "I1"));
    good += ok;
    if (k < n - 1) all_but_last = all_but_last && ok;
  }
  if (good == n || (n > 0 && all_but_last && p.ch[n - 1] == '.' && p.score[n - 1] < 40)) {
    AppendPieces(s, p, 0, n - 1);
    return 1;
  }
  // Four pieces ending in "WW" are taken as "/WWW", or as "WWW" when the first two join into a
  // 'W'.
  if (n == 4 && p.ch[2] == 'W' && p.ch[3] == 'W') {
    if (p.ch[0] == '/' && p.ch[1] == 'W') {
      AppendPieces(s, p, 0, 3);
      return 1;
    }
    const BoxReading e = s.Read(p.left[0], p.right[1]);
    if (e.ch == 'W' && p.score[2] < 60 && p.score[3] < 60 && e.score < 60) {
      s.Append('W', p.left[0], p.right[1], e.score);
      AppendPieces(s, p, 2, 3);
      return 1;
    }
  }
  return n >= 4 ? ManyBottomGapPieces(s, p) : 0;
}

}  // namespace

int SplitWideCellByPieces(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (ch == 'M' || ch == 'W') {
    // A read 'M' or 'W' is reopened from score 70 up, or at any score when recut_flag is set.
    if (s.S0 < 70 && ctx.result->recut_flag == 0) return 0;
  } else if (ch != 0) {
    return 0;
  }
  if (s.W <= 24) return 0;
  if (TopGapPieces(s) != 0 || BottomGapPieces(s) != 0) return 1;

  PieceSet& gp = ctx.work->gap_pieces;
  if (gp.count == 0) {
    const int n = SplitCellIntoPieces(ctx, PieceKind::kGap);
    if (n >= 2 && n <= 7) ReadEveryPiece(ctx, gp);
  }
  const int n = gp.count;
  if (n <= 1) return 0;
  int g = 0;
  for (int j = 0; j < n; ++j) {
    const int c = gp.ch[j], next = j + 1 < n ? gp.ch[j + 1] : 0;
    // A piece also counts when it is no letter, digit or slash itself but the next piece is one.
    bool ok = !(next == '1' && c == 'Q') && (AlnumOrSlash(c) || AlnumOrSlash(next)) && c != 0 && gp.score[j] < 50;
    // A stroke counts only with such a neighbour and if its ink starts within 4 rows of the cell's
    // top.
    if (ok && OneOf(c, "I1")) ok = AlnumOrSlash(next) && s.FirstInkRow(gp.left[j], gp.right[j]) - s.T <= 4;
    g += ok;
  }
  // Two good pieces of which the second is no capital: only the first is sure, so the second goes
  // back to the loop. With a capital second, both are appended below.
  if (g == 2 && n == 2 && !Wide(gp.ch[1])) {
    s.Append(gp.ch[0], gp.left[0], gp.right[0], gp.score[0]);
    return s.CutAt(gp.left[1]);
  }
  if (g == n) {
    // With more than five pieces just the first three are taken and the rest is split afresh.
    if (n > 5) {
      AppendPieces(s, gp, 0, 2);
      return s.CutAt(gp.left[3]);
    }
    AppendPieces(s, gp, 0, n - 1);
    return 1;
  }
  if ((n == 3 && g >= 2 && gp.ch[0] == 'I' && OneOf(gp.ch[1], "0O") && OneOf(gp.ch[2], "0O")) ||
      (n == 4 && g >= 2 && gp.ch[0] == '/' && gp.ch[1] == 'W' && gp.ch[2] == 'W' && gp.ch[3] == 'W')) {
    AppendPieces(s, gp, 0, n - 1);
    return 1;
  }
  if (PeelCapitalFromTwoPieces(ctx, g) != 0) return 1;
  if (n < 4) return 0;
  const BoxReading c = s.Read(gp.left[0], gp.right[2]);
  const PieceSet& tp = ctx.work->top_gap_pieces;
  // The looser limit for 'M', under 60, needs a second witness: the first top-gap piece must end
  // on the same column.
  if ((c.ch == 'M' && (c.score <= 40 || (c.score < 60 && tp.count > 0 && gp.right[2] == tp.right[0]))) ||
      (c.ch == 'W' && c.score < 55)) {
    s.Append(c.ch, s.L, gp.right[2], c.score);
    return s.CutAt(gp.right[2] + 1);
  }
  return 0;
}

// Joins the first two gap pieces into one capital; g is the caller's count of good pieces.
int PeelCapitalFromTwoPieces(LineContext& ctx, int g) {
  CellSplit s(ctx);
  const PieceSet& p = ctx.work->gap_pieces;
  if (p.count < 3) return 0;
  const int r1 = p.right[1];
  const BoxReading c = s.Read(p.left[0], r1);
  const int sc = c.score;
  // A poor 'M' followed by 'I' may lack its last stroke, so the third piece is added and must gain
  // 20 points: 85 has to fall to 65 or less.
  if (c.ch == 'M' && p.ch[2] == 'I' && sc > 80) {
    const BoxReading t = s.Read(p.left[0], p.right[2]);
    if (t.ch == 'M' && t.score <= sc - 20) {
      s.Append('M', s.L, p.right[2], t.score);
      return s.CutAt(p.right[2] + 1);
    }
  } else if ((c.ch == 'M' || c.ch == 'W') && sc < 40) {
    s.Append(c.ch, p.left[0], r1, sc);
    int x = p.left[2];
    // Where the ink rises sharply just before the cut and then stays level, the last two columns
    // go to the rest as well as to the 'M'. The test on r1 keeps r1 - 2 from going negative.
    if (c.ch == 'M' && r1 >= 2 && Eq(s.Ink(r1), s.Ink(r1 - 1)) && Gt(s.Ink(r1), 10) &&
        Ge(Minus(s.Ink(r1), s.Ink(r1 - 2)), 6)) {
      x = r1 - 1;
    }
    return s.CutAt(x);
  }
  const int p0 = p.score[0], p1 = p.score[1];
  const bool accepted =
      (Wide(c.ch) && p.count == g + 2 && p0 > 50 && p1 > 50 && sc < std::max(p0, p1) && sc <= 91) ||
      (c.ch == 'T' && CapDS(p.ch[2]) && sc < 25) || (CapDS(c.ch) && sc < 60 && CapDS(p.ch[2]) && p.score[2] < 40) ||
      (Wide(c.ch) && g >= p.count - 2 && sc < p1 && sc < p0);
  if (!accepted) return 0;
  s.Append(c.ch, s.L, r1, sc);
  return s.CutAt(r1 + 1);
}

}  // namespace mirrit::travel
