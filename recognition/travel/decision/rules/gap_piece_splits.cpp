// Members of the wide-cell group that cut the current cell at the peaks of
// its top-gap or bottom-gap profile into a piece set of their own, read the
// pieces and, for the counts and character patterns below, append the
// characters of the cell or of its head and keep the rest.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/cell_columns.h"
#include "recognition/travel/decision/rules/head_and_rest.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

using namespace cell_columns;

// strchr also finds the terminating zero of the set, so without the first test an unread piece,
// whose character is 0, would count as a member of every set.
bool In(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }
bool WideCapital(int c) { return IsWideCap(c) && IsUpperChar(c) != 0; }

// One rule's own piece set over the current cell, with the reading and
// appending of its pieces.
struct OwnPieces {
  // Both references reach state outside this struct: s is a piece set kept in the line's work
  // state, so readings and moved borders written through it remain there after the rule returns.
  Pieces& ps;
  PieceSet& s;

  int n() const { return s.count; }
  int l(int k) const { return s.left[k]; }
  int r(int k) const { return s.right[k]; }
  int c(int k) const { return s.ch[k]; }
  int sc(int k) const { return s.score[k]; }
  BoxReading ReadSpan(int left, int right) { return ps.Read(left, right); }
  // Has to run before the character and score of a piece are used, because the peak search fills
  // in only the count and the borders.
  void ReadAll() {
    for (int k = 0; k < s.count; ++k) {
      const BoxReading b = ps.Read(s.left[k], s.right[k]);
      s.ch[k] = b.ch;
      s.score[k] = b.score;
    }
  }
  void Append(int k) { ps.Append(s.ch[k], s.left[k], s.right[k], s.score[k]); }
  // The first piece from the cell's left.
  void AppendFirst(int ch, int score) { ps.Append(ch, ps.c.left, s.right[0], score); }
  int AppendAll() {
    for (int k = 0; k < s.count; ++k) Append(k);
    return 1;
  }
  // Pieces 0..k - 1, and the rest of the cell from piece k.
  int AppendHeadPieces(int k) {
    // Checked before the first append, so a refusal leaves the line untouched. A rest starting at
    // the cell's left edge would hand the loop the same cell again.
    if (s.left[k] <= ps.c.left) return 0;
    for (int x = 0; x < k; ++x) Append(x);
    return ps.KeepRestFrom(s.left[k]);
  }
};

// A capital with a distinct small form read well, or an "I" read very well
// whose neighbouring pieces read neither "V" nor "N".
bool GoodCapital(const OwnPieces& p, int k) {
  // The limit is 44 for a capital with a distinct small form but 24 for an "I". A first or last
  // piece is checked against the one neighbour it has.
  const int c = p.c(k), s = p.sc(k);
  if (IsCapDS(c) && s <= 44) return true;
  if (c != 'I' || s > 24) return false;
  if (k + 1 < p.n() && In(p.c(k + 1), "VN")) return false;
  return !(k > 0 && In(p.c(k - 1), "VN"));
}

// An accepted pair settles the whole cell. Failing that, a well read "H" or "K" is appended alone
// and the second piece goes back to the loop for a new reading.
int TwoTopGapPieces(OwnPieces& p, int S) {
  const int c0 = p.c(0), c1 = p.c(1), s0 = p.sc(0), s1 = p.sc(1);
  const bool pair =
      (IsWideCap(c0) && IsWideCap(c1) && c0 != c1 && s0 < 40 && s1 < 40) ||
      (IsDigitNotOne(c0) && IsDigitNotOne(c1) && s0 <= 54 && s1 <= 54) ||
      (c0 == 'K' && In(c1, "0O") && s0 < 50 && s1 < 50) || (c0 == ':' && c1 == '/' && s1 < 40 && s0 < 60 && S > 85) ||
      (In(c0, "1I") && c1 == 'N' && s1 <= 34 && s0 < 50) || (c0 == '&' && IsWideCap(c1) && s0 < 50 && s1 < 40);
  if (pair) {
    p.AppendFirst(c0, s0);
    p.Append(1);
    return 1;
  }
  if (In(c0, "HK") && s0 < 30) return p.AppendHeadPieces(1);
  return 0;
}

// Depending on the pattern, all three pieces are appended, or the first two, or just the first. In
// the last two cases the remaining columns are kept as a rest, since their reading is not relied
// on.
int ThreeTopGapPieces(OwnPieces& p) {
  const int c0 = p.c(0), c1 = p.c(1), c2 = p.c(2), s0 = p.sc(0), s1 = p.sc(1), s2 = p.sc(2);
  if (c0 == 'M' && IsCapDS(c1) && IsWideCap(c2) && s1 < 45 && s2 < 45 && s0 <= 64) return p.AppendAll();
  const bool all_good = GoodCapital(p, 0) && GoodCapital(p, 1) && GoodCapital(p, 2);
  if (c1 == 'A' && c0 != 'A' && ((IsCapDS(c0) && s1 <= 34 && s0 <= 91) || all_good)) return p.AppendHeadPieces(2);
  if (IsCapDS(c0) && IsCapDS(c2) && WideCapital(c1) && c1 != c0 && c1 != c2 && s0 <= 55 && s1 < 35 && s2 < 50) {
    return p.AppendHeadPieces(2);
  }
  auto small = [](int c) { return IsSmallWithDistinctCap(c) != 0; };
  if (small(c0) && small(c1) && small(c2) && c1 != c0 && c1 != c2 && s0 < 67 && s1 < 45 && s2 < 55) {
    return p.AppendAll();
  }
  // This is the gap piece set shared through the work state, not the rule's own. If its first
  // capital scored above 50 while the piece cut here scores below 20, this cut is the better one
  // and its first piece is taken.
  const PieceSet& g = p.ps.p;
  if (IsCapDS(c0) && s0 < 20 && IsCapDS(g.ch[0]) && g.score[0] > 50) return p.AppendHeadPieces(1);
  return 0;
}

int FourTopGapPieces(OwnPieces& p) {
  // Only neighbours are compared, so the same capital may appear again further on: A, B, A, B
  // passes, while A, A, B, C does not.
  const bool differ = p.c(0) != p.c(1) && p.c(1) != p.c(2) && p.c(2) != p.c(3);
  if (differ && GoodCapital(p, 0) && GoodCapital(p, 1) && GoodCapital(p, 2) && GoodCapital(p, 3)) return p.AppendAll();
  if (p.c(0) == '+' && p.c(1) == '+' && p.sc(0) < 20 && p.sc(1) <= 20) return p.AppendHeadPieces(2);
  return 0;
}

}  // namespace

// Cuts at the top-gap peaks, reads each piece and chooses the patterns by the number of pieces.
// The count and borders are stored even when the cell passes, but characters and scores only for
// two to four pieces.
int SplitAtTopGapPieces(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  PieceSet& set = ctx.work->top_gap_pieces;
  set.count = SplitAtTopGapPeaks(ctx, ps.c.left, ps.c.top, ps.c.right, ps.c.bottom, ps.i, set.left, set.right);
  if (set.count < 2 || set.count > 4) return 0;
  OwnPieces p{.ps = ps, .s = set};
  p.ReadAll();
  const int S = ctx.result->current.score[0];
  if (set.count == 2) return TwoTopGapPieces(p, S);
  if (set.count == 3) return ThreeTopGapPieces(p);
  return FourTopGapPieces(p);
}

namespace {

// Either both pieces are appended and the cell is finished, or nothing is. Unlike the top-gap pair
// there is no case that keeps a rest.
int TwoBottomGapPieces(OwnPieces& p, int S) {
  const int c0 = p.c(0), c1 = p.c(1), s0 = p.sc(0), s1 = p.sc(1);
  const bool good = s0 < 30 && s1 < 30;
  const bool pair = (good && c0 == '(' && In(c1, "EFT")) || (good && c0 == 'I' && In(c1, "LT")) ||
                    (good && In(c0, "JH") && In(c1, "Il")) || (c0 == '/' && IsWideCap(c1) && s0 < 70 && s1 < 30) ||
                    (IsWideCap(c0) && IsWideCap(c1) && c0 != c1 && s0 < 40 && s1 < 40) ||
                    (c0 == 'K' && c1 != 0 && s0 < 45 && s1 < 5 && S > 85);
  if (!pair) return 0;
  p.AppendFirst(c0, s0);
  p.Append(1);
  return 1;
}

// Tries the groupings in turn: three separate pieces, then piece 0 with 1 and 2 joined, then 0 and
// 1 joined with 2. Joining undoes a cut that fell inside a character. The first match decides.
int ThreeBottomGapPieces(OwnPieces& p, int S) {
  LineContext& ctx = p.ps.ctx;
  const CharCell& cell = p.ps.c;
  const int c0 = p.c(0), c1 = p.c(1), c2 = p.c(2), s0 = p.sc(0), s1 = p.sc(1), s2 = p.sc(2);
  if (IsWideCap(c0) && IsWideCap(c1) && IsWideCap(c2) &&
      ((s0 < 40 && s1 < 40 && s2 < 70) || (s0 < 45 && s1 < 55 && s2 < 40))) {
    return p.AppendAll();
  }
  if (c0 == 'W' && c1 == 'W' && c2 == 'W') return p.AppendAll();
  if (c0 == 0 && c1 == 'W' && c2 == 'W' && s1 < 40) {
    // The first piece again without the rows above the second piece's ink.
    const Opt first_ink = TopRowAt(ctx, p.l(1));
    // The ink row is an offset from the cell's top: with a top of 10 and an offset of 6 the new
    // box starts at row 16. Without ink the value lies one below the bottom, which the next test
    // rejects.
    const int top = first_ink ? cell.top + *first_ink : cell.bottom + 1;
    if (top <= cell.bottom) {
      const BoxReading w = ReadBox(ctx, p.ps.i, p.ps.i, p.l(0), top, p.r(0), cell.bottom);
      if (w.ch == 'W' && w.score <= 50 && p.l(2) > cell.left) {
        AppendLineChar(ctx, 'W', p.l(0), top, p.r(0), cell.bottom, w.score, p.ps.i, p.ps.i);
        p.Append(1);
        return p.ps.KeepRestFrom(p.l(2));
      }
    }
  }
  if (c0 == '/' && IsWideCap(c1) && IsWideCap(c2) && s0 < 30 && s1 < 45 && s2 < 35) {
    if (p.l(1) <= cell.left) return 0;
    p.ps.Append('/', p.l(0), p.r(0), s2);
    return p.ps.KeepRestFrom(p.l(1));
  }
  if (c0 == 'N' && c1 == '0' && c2 == 'L' && s1 < 40 && s2 < 40) return p.AppendAll();
  if (IsWideCap(c0) && IsWideCap(c1) && c0 != c1 && s0 < 30 && s1 < 30) return p.AppendHeadPieces(2);

  // Pieces 1 and 2 together.
  const BoxReading right = p.ReadSpan(p.l(1), p.r(2));
  const int u = right.ch;
  // Not constant, because the check below can raise it to 100. That is above every limit set on x
  // in the pair tests, so a doubtful "U" is turned down there.
  int x = right.score;
  if (u == 'U' && IsSmallWithDistinctCap(c0) != 0 && s0 < 50) {
    // The column offset of the highest first ink up to r0 against the row of
    // the reading's ink top, compared as they stand.
    int best = -1, best_row = 1 << 30;
    for (int col = cell.left; col <= p.r(0); ++col) {
      const Opt row = TopRowAt(ctx, col);
      if (row && *row < best_row) best_row = *row, best = col - cell.left;
    }
    if (best >= 0 && best - right.tight.top >= 4) x = 100;
  }
  // Finishes the cell with two characters: the given one over piece 0 and the joined reading over
  // pieces 1 and 2.
  auto with_u = [&](int first) {
    p.ps.Append(first, p.l(0), p.r(0), s0);
    p.ps.Append(u, p.l(1), p.r(2), x);
    return 1;
  };
  const CandidateList& cur = ctx.result->current;
  if ((c0 == 'H' && u == 'M') || (c0 == 'H' && u == 'N' && x < 30 && s0 < 25)) return with_u('H');
  if (c0 == 'I' && In(u, "DN") && x < 42 && s0 < 25 && S > 60) return with_u('I');
  // Class 134 is the one ResolveRejectedCell turns into "W". The split into "I" and "V" therefore
  // needs a weak whole-cell reading and a second candidate scoring above 75.
  if (c0 == 'I' && u == 'V' && x < 42 && s0 < 35 && S > 40 && (cur.cls[0] == 134 || cur.cls[1] == 134) &&
      cur.score[1] > 75) {
    return with_u('I');
  }
  if (c0 == '<' && u == 'H' && s0 < 35 && x < 30) return with_u('<');
  if (c0 == 'T' && IsCapDS(u) && x < 35 && s0 < 55 && S > 80) return with_u('T');
  // A joined "W" is accepted up to 64, where other capitals need a score below 45.
  if (IsWideCap(c0) && IsWideCap(u) && c0 != u && s0 < 45 && (x < 45 || (u == 'W' && x < 65))) return with_u(c0);

  // Pieces 0 and 1 together.
  const BoxReading left = p.ReadSpan(p.l(0), p.r(1));
  const int v = left.ch, y = left.score;
  auto v_then = [&](int ch) {
    p.ps.Append(ch, p.l(0), p.r(1), y);
    p.Append(2);
    return 1;
  };
  // Unlike v_then, this appends only the joined head and leaves piece 2 to the loop. If the rest
  // cannot be kept, it gives 0 and the next test runs.
  auto v_head = [&](int ch) { return AppendHeadKeepRest(p.ps, ch, p.l(0), p.r(1), y, p.l(2)); };
  if (v == 'T' && y < 45 && In(c2, "IL") && s2 < 35 && S > 70) return v_then('T');
  if (In(v, "TJ") && y < 20 && s2 < 50 && v_head(v) != 0) return 1;
  if (v == 'W' && y <= 50 && v_head('W') != 0) return 1;
  if (v == 'M' && IsCapDS(c2) && y < 50 && s2 < 40) return v_then('M');

  // A bracket before two capitals.
  if (p.ps.i > 0 && c0 == '(' && s0 < 25 && s1 > 60 && s2 > 60) {
    // Pieces 1 and 2 read badly, so their common span is cut in the middle instead: columns
    // 110..149 give m = 129 and the halves 110..129 and 130..149. Two good capitals there confirm
    // the bracket, and the span is kept as the rest.
    const int m = (p.l(1) + p.r(2)) / 2;
    const BoxReading a = p.ReadSpan(p.l(1), m);
    const BoxReading b = p.ReadSpan(m + 1, p.r(2));
    if (IsCapDS(a.ch) && IsCapDS(b.ch) && a.score < 35 && b.score < 35) {
      return AppendHeadKeepRest(p.ps, '(', p.l(0), p.r(0), b.score, p.l(1));
    }
  }
  return 0;
}

// Looks for an "I" at either end with a capital joined from several pieces, then for pairs at the
// front whose remaining two pieces go back to the loop.
int FourBottomGapPieces(OwnPieces& p, int S) {
  const int c0 = p.c(0), c1 = p.c(1), c3 = p.c(3), s0 = p.sc(0), s1 = p.sc(1), s3 = p.sc(3);
  if (c0 == 'I' && IsCapDS(c1) && s0 < 40 && s1 < 60) {
    const BoxReading t = p.ReadSpan(p.l(2), p.r(3));
    if (IsCapDS(t.ch) && t.ch != c1 && t.score < 50) {
      p.Append(0);
      p.Append(1);
      p.ps.Append(t.ch, p.l(2), p.r(3), t.score);
      return 1;
    }
  }
  // Here the first three pieces are taken as one capital that was cut twice, standing before the
  // "I".
  if (c3 == 'I' && s3 < 35 && S > 80) {
    const BoxReading h = p.ReadSpan(p.ps.c.left, p.r(2));
    if (IsCapDS(h.ch) && h.score < 45) {
      p.ps.Append(h.ch, p.l(0), p.r(2), h.score);
      p.Append(3);
      return 1;
    }
  }
  if (c0 == '/' && c1 == 'W' && s0 < 50 && s1 < 60) return p.AppendHeadPieces(2);
  const BoxReading t = p.ReadSpan(p.l(2), p.r(3));
  if (c0 == 'J' && c1 == 'I' && IsCapDS(t.ch) && t.score < 40 && s0 < 30 && s1 <= 30) return p.AppendHeadPieces(2);
  return 0;
}

// Handles five or more pieces. Their characters and scores were not filled in for this cell, so
// every decision reads its own spans, and piece 4 is certain to exist.
int ManyBottomGapPieces(OwnPieces& p) {
  LineContext& ctx = p.ps.ctx;
  const CharCell& cell = p.ps.c;
  const CellColumns col{ctx, cell.left, cell.right};
  auto F = [&](int x) { return col.Top(x); };
  auto G = [&](int x) { return col.Gap(x); };
  const PieceSet& g = p.ps.p;
  const BoxReading first = p.ReadSpan(p.l(0), p.r(0));
  const int c = first.ch, x = first.score;
  if (c == '(') {
    // The shared gap pieces already show a bracket pair whose first part ends within one column of
    // this one, so the cell is left to other rules.
    if (g.ch[0] == '(' && g.ch[1] == ')' && std::abs(g.right[0] - p.r(0)) <= 1) return 0;
    const int r0 = p.r(0);
    if (x < 30 && DiffAbove(G(r0 + 1), G(r0), 4) && Eq(F(r0), F(r0 + 1))) {
      return AppendHeadKeepRest(p.ps, '(', p.l(0), r0, x, p.l(1));
    }
  }
  if (c == 'I') {
    const int r0 = p.r(0);
    const Opt top = F(r0);
    if (Eq(top, F(r0 + 1)) && Eq(top, F(r0 + 2)) && top && *top < 4 && Eq(G(r0), G(r0 + 1)) &&
        DiffAbove(G(r0 + 2), G(r0), 10)) {
      // The border between the first two pieces moves right by one column before both sides are
      // read again. The shift is made in the stored set and stays there even if the "I" and "T"
      // are not confirmed.
      ++p.s.right[0];
      ++p.s.left[1];
      const BoxReading a = p.ReadSpan(p.l(0), p.r(0));
      const BoxReading b = p.ReadSpan(p.l(1), p.r(3));
      if (a.ch == 'I' && a.score <= 40 && b.ch == 'T' && b.score < 30 && p.l(4) > cell.left) {
        p.ps.Append('I', p.l(0), p.r(0), a.score);
        p.ps.Append('T', p.l(1), p.r(3), b.score);
        return p.ps.KeepRestFrom(p.l(4));
      }
    }
  }
  if (IsWideCap(c) || IsAlnumChar(c) == 0 || cell.width <= 60) return 0;
  const BoxReading P = p.ReadSpan(p.l(0), p.r(1));
  // The last column of piece 2 is left out of the reading, and the rest below starts at exactly
  // that column, so it passes to the next character.
  const BoxReading Q = p.ReadSpan(p.l(2), p.r(2) - 1);
  const int cap_w = ctx.result->capital_width;
  // Both joined readings must agree with the first two shared gap pieces, and the first must be
  // about one capital wide. Two different cuts then support the same pair.
  if (IsCapDS(P.ch) && IsCapDS(Q.ch) && P.ch != Q.ch && P.ch == g.ch[0] && Q.ch == g.ch[1] && P.score <= 35 &&
      Q.score < 45 && std::abs(p.r(1) - p.l(0) - cap_w) <= 1 && p.r(2) > cell.left && p.r(2) <= cell.right) {
    p.ps.Append(P.ch, p.l(0), p.r(1), P.score);
    p.ps.Append(Q.ch, p.l(2), p.r(2) - 1, Q.score);
    return p.ps.KeepRestFrom(p.r(2));
  }
  // Only the "W" is appended. The second reading confirms the cut, and its columns are read again
  // as part of the rest.
  if (P.ch == 'W' && IsWideCap(Q.ch) && P.score <= 54 && Q.score <= 34) {
    return AppendHeadKeepRest(p.ps, 'W', p.l(0), p.r(1), P.score, p.l(2));
  }
  return 0;
}

}  // namespace

int SplitAtBottomGapPieces(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  PieceSet& set = ctx.work->bottom_gap_pieces;
  set.count = SplitAtBottomGapPeaks(ctx, ps.c.left, ps.c.top, ps.c.right, ps.c.bottom, ps.i, set.left, set.right);
  if (set.count < 2) return 0;
  OwnPieces p{.ps = ps, .s = set};
  const LineResult& res = *ctx.result;
  // Characters are read in advance for two to four pieces. A larger set keeps whatever its
  // character fields held before.
  if (set.count <= 4) {
    for (int k = 0; k < set.count; ++k) {
      const BoxReading b = ps.Read(set.left[k], set.right[k]);
      // An "H" whose ink starts well below the capital top is no "H".
      const bool low_h = b.ch == 'H' && b.tight.top - res.capital_top > 5;
      set.ch[k] = low_h ? 0 : b.ch;
      set.score[k] = b.score;
    }
  }
  const int S = res.current.score[0];
  if (set.count == 2) return TwoBottomGapPieces(p, S);
  if (set.count == 3) return ThreeBottomGapPieces(p, S);
  if (set.count == 4) return FourBottomGapPieces(p, S);
  return ManyBottomGapPieces(p);
}

}  // namespace mirrit::travel
