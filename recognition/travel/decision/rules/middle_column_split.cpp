// A cell of two touching characters cut near its middle and decided by the
// characters read on both sides; when nothing is decided it leaves the
// remembered cut and the narrow-pair memo for later rules.
#include <cstdlib>
#include <optional>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/gap_piece_reading.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

using Opt = std::optional<int>;

// Comparisons of column-profile values; a column outside the band has no
// value and every comparison naming it fails.
bool Eq(Opt a, Opt b) { return a && b && *a == *b; }
// The difference is signed, so the order of arguments matters. A missing value gives false, which
// means that a negated comparison becomes true at the edge of the band.
bool DiffAbove(Opt a, Opt b, int d) { return a && b && *a - *b > d; }
bool AbsAbove(Opt a, Opt b, int d) { return a && b && std::abs(*a - *b) > d; }
bool AbsAtMost(Opt a, Opt b, int d) { return a && b && std::abs(*a - *b) <= d; }
bool AtLeast(Opt a, Opt b) { return a && b && *a >= *b; }

bool IsPairShape(int c) { return IsCapDS(c) || IsSmallLikeCap(c) != 0 || IsCapLikeSmall(c) != 0; }
bool IsTwoToNine(int c) { return c >= '2' && c <= '9'; }

}  // namespace

// Picks a cut z near the middle, reads both sides and goes through the accepted combinations in
// order. If none fits, it stores what it learned in the work state and tries one more cut n for an
// unread cell.
int SplitAtMiddleColumn(LineContext& ctx, int ch, int last_ch) {
  Pieces ps(ctx);
  const CharCell& c = ps.c;
  const int L = c.left, R = c.right, w = c.width;
  if (w < 18 || w > 72) return 0;
  auto F = [&](int x) { return ps.Top(x); };
  auto G = [&](int x) { return ps.BottomGap(x); };

  const int x = ShiftSplitToEdgeRuns(ctx, L + w / 2, ps.i);
  int z = x;
  // The top profile is flat over three columns, so the bottom gap picks the cut. With gaps 15, 2
  // and 2 at x - 2, x - 1 and x, the last two are equal and the drop of 13 exceeds 12, so z
  // becomes x - 1.
  if (x > 1 && Eq(F(x), F(x - 1)) && Eq(F(x - 1), F(x - 2))) {
    z = x - 1;
    if (AtLeast(G(x), G(x - 1)) || AtLeast(G(x - 2), G(x - 1))) {
      if (!Eq(G(x), G(x - 1))) {
        z = x;
      } else {
        z = DiffAbove(G(x - 2), G(x - 1), 12) ? x - 1 : x;
      }
    }
  } else if (AbsAbove(G(x), G(x - 1), 1) || AbsAbove(G(x), G(x - 2), 1) || x < 2) {
    // Moves the cut one column right when both profiles step at x + 1 and stay level after it,
    // which puts the step at the start of the right part. An x below 2 also ends up here, since
    // the first branch needs x > 1.
    z = DiffAbove(F(x), F(x + 1), 2) && DiffAbove(G(x + 1), G(x), 2) && Eq(G(x + 1), G(x + 2)) && Eq(F(x + 1), F(x + 2))
            ? x + 1
            : x;
  } else if (DiffAbove(F(x - 1), F(x), 7) && AbsAtMost(F(x - 1), F(x - 2), 1)) {
    z = x - 1;
  } else if (Eq(F(x), F(x - 1)) && DiffAbove(F(x + 1), F(x), 1) && Eq(G(x), G(x - 1)) && Eq(G(x - 1), G(x + 1))) {
    z = x + 1;
  }

  const BoxReading left = ps.Read(L, z);
  const int A = left.ch, a = left.score;
  // An unread left side ends the rule before the memos are written, so these keep their earlier
  // values.
  if (A == 0) return 0;
  // Both readings include column z, but the appended boxes do not share it. With L = 10, R = 49
  // and z = 30 the readings cover 10 to 30 and 30 to 49, the boxes 10 to 30 and 31 to 49.
  const BoxReading right = ps.Read(z, R);
  const int C = right.ch, b = right.score;
  auto pair = [&] {
    ps.Append(A, L, z, a);
    ps.Append(C, z + 1, R, b);
    return 1;
  };
  // Used when only the left character is good enough: it is appended and the columns from z + 1
  // are kept as the cell's remainder.
  auto head_and_rest = [&](int head) {
    ps.Append(head, L, z, a);
    return ps.KeepRestFrom(z + 1);
  };

  // One good side makes up for a weaker one: scores of 52 and 44 pass by the first alternative, 48
  // and 24 by the second. C must differ from ch, or the right side would merely repeat the reading
  // of the whole cell.
  if ((IsPairShape(A) || A == 'L' || A == 'K') && IsPairShape(C) && C != ch &&
      (((a < 45 || b < 45) && b <= 45 && a <= 55) || (a <= 49 && b < 25) || (a < 20 && b <= 49))) {
    return pair();
  }
  if (A == 'T' && IsCapDS(C) && a < 40 && b < 40) return pair();
  const PieceSet& bp = ctx.work->bottom_gap_pieces;
  // The bottom-gap pieces read the same two characters, so the two methods confirm each other. The
  // boxes then follow the pieces' own bounds and not z.
  if (bp.count == 2 && A == bp.ch[0] && C == bp.ch[1] && bp.score[0] <= 45 && bp.score[1] <= 55 && IsCapDS(C) &&
      (IsCapDS(A) || A == 'K' || IsSmallLikeCap(A) != 0 || IsCapLikeSmall(A) != 0)) {
    ps.Append(bp.ch[0], L, bp.right[0], bp.score[0]);
    ps.Append(bp.ch[1], bp.left[1], bp.right[1], bp.score[1]);
    return 1;
  }
  if (A == 'N' && C == '0' && ctx.result->current.cls[0] == 169 && a <= 49 && b <= 49) return pair();
  if (A == 'M' && a < 35) return head_and_rest('M');
  if (A == 'M' && ctx.result->count > 0 && IsWideCap(C) && IsUpperChar(C) != 0 && b < 45 && a < 65 &&
      IsCapDS(last_ch)) {
    return pair();
  }
  // When the right W scores 71 or more, only the left one is appended and the right side is left
  // to be decided again.
  if (A == 'W' && C == 'W' && a < 90 && b < 90) return b < 71 ? pair() : head_and_rest('W');
  if ((IsDigitNotOne(A) && IsTwoToNine(C) && a <= 49 && b < 55) ||
      (A == '0' && C >= '2' && C <= '7' && a < 70 && b <= 49) || (A == '&' && IsCapDS(C) && b < 25 && a < 75) ||
      (A == '3' && C == '0' && a < 90 && b <= 49) || (IsDigitNotOne(C) && IsTwoToNine(A) && a <= 49 && b < 55)) {
    return pair();
  }
  if ((A == '0' || A == 'D' || A == 'G') && IsWideCap(C) && b <= 40) {
    // Read once more without column z, because a column of the neighbour can close the opening of
    // a C and make it look like "0", "D" or "G".
    const BoxReading e = ps.Read(L, z - 1);
    if ((e.ch == 'C' || e.ch == '0') && e.score < 40 && e.score < a) {
      ps.Append(e.ch, L, z, a);
      ps.Append(C, z + 1, R, b);
      return 1;
    }
    if (e.ch == 'L' && e.score < 55 && b < 30 && ch == 0) {
      ps.Append('L', L, z, a);
      ps.Append(C, z + 1, R, b);
      return 1;
    }
  }
  const int m = L + w / 2;
  // The cut was moved right of the true middle and the right side reads as a bare stroke. The
  // plain middle m is tried, and it stays the cut for the steps below if it does not decide.
  if (A == '0' && (C == '1' || C == 'I') && m < z) {
    const BoxReading f = ps.Read(L, m - 1);
    const BoxReading g = ps.Read(m, R);
    if (f.ch == 'C' && f.score < 40 && g.score < 40) {
      ps.Append('C', L, m - 1, f.score);
      ps.Append(g.ch, m, R, g.score);
      return 1;
    }
    z = m;
  }
  if (C == 'X' && IsWideCap(A)) {
    if (a < 55 && b < 30 && A != 'X') return pair();
    if (b > 75 && a < 35) {
      const BoxReading xr = ps.Read(z + 1, R);
      if (xr.ch == 'X' && xr.score < 70) {
        ps.Append(A, L, z, a);
        ps.Append('X', z + 1, R, xr.score);
        return 1;
      }
    }
  }
  if (A == 'E' && C == 'N' && a <= 60 && b <= 59) return pair();
  // A sure left side with a poor right one suggests that the shared column z spoils the right
  // reading, so that side is read again from z + 1.
  if (IsWideCap(A) && IsWideCap(C) && A != C && a < 35 && b > 59) {
    const BoxReading h = ps.Read(z + 1, R);
    if (h.score < 25 && a < 20 && h.ch == C) {
      ps.Append(A, L, z - 1, a);
      ps.Append(C, z, R, h.score);
      return 1;
    }
    if (IsTwoToNine(A) && h.ch == '-' && a <= 29 && h.score < 50 && h.tight.height <= 6) {
      ps.Append(A, L, z - 1, a);
      ps.Append('-', z + 1, R, h.score);
      return 1;
    }
  }
  if (((A == 'L' && C == 'E') || (A == 'E' && C == 'L')) && b < 35 && a <= 29) return pair();
  if (A == 'H' && C == 'P' && b < 40 && z > 0 && Eq(F(z), F(z + 1)) && Eq(F(z + 1), F(z + 2)) &&
      Eq(F(z + 2), F(z + 3)) && DiffAbove(F(z - 1), F(z), 5)) {
    const BoxReading hr = ps.Read(L, z + 1);
    if (hr.ch == 'H' && hr.score < 40) {
      ps.Append('H', L, z + 1, hr.score);
      ps.Append('P', z + 2, R, b);
      return 1;
    }
  }

  LineWorkState& work = *ctx.work;
  // Nothing was decided, so the cut is left for later rules, provided that the left side was read
  // well enough to be worth using.
  if ((IsWideCap(A) && a <= 29 && b < 30) || (IsCapDS(A) && a <= 49)) work.cut = RememberedCut{z, A, a};
  // SplitByGapPieces reads this memo once narrow_valid is set: it may prefer narrow_first_ch, cut
  // at narrow_cut, to a bare stroke found by the gap pieces.
  if ((IsWideCap(A) && IsWideCap(C)) || (IsWideCap(A) && a <= 29)) {
    work.narrow_first_ch = A;
    work.narrow_first_score = a;
    work.narrow_second_ch = C;
    work.narrow_second_score = b;
    work.narrow_cut = z;
    work.narrow_valid = 1;
  }

  // A second search starts from the unshifted middle and can move the cut one, two or three
  // columns left, depending on where the profiles are level.
  int n = L + w / 2;
  if (n > 1 && F(n - 1) && F(n) && *F(n - 1) < *F(n) && Eq(F(n - 1), F(n - 2))) {
    n -= 1;
  } else if (n > 3) {
    const Opt f1 = F(n - 1), f0 = F(n);
    if (f1 && *f1 <= 2 && f0 && *f0 == 1 && Eq(f1, F(n - 2)) && Eq(F(n - 2), F(n - 4)) && Eq(G(n - 2), G(n - 3)) &&
        DiffAbove(G(n - 2), G(n - 4), 12) && AbsAtMost(G(n - 1), G(n - 2), 1) && AbsAtMost(G(n), G(n - 1), 1)) {
      n -= 3;
    } else if (Eq(G(n), G(n - 1)) && Eq(G(n - 1), G(n - 2)) && Eq(G(n - 2), G(n - 3)) && DiffAbove(F(n - 3), f0, 4) &&
               AbsAtMost(F(n - 2), f0, 1) && AbsAtMost(f1, f0, 1)) {
      n -= 2;
    }
  }
  // A cut on the same column as z is not tried again. What follows serves only a cell that is
  // still unread and gives "S" before "U" or "T".
  if (n == z) return 0;
  const BoxReading s = ps.Read(L, n);
  const BoxReading t = ps.Read(n, R);
  if (ch != 0 || s.ch != 'S') return 0;
  if ((t.ch == 'U' && s.score <= 59 && t.score <= 39) || (t.ch == 'T' && s.score <= 39 && t.score <= 29)) {
    ps.Append('S', L, n, s.score);
    ps.Append(t.ch, n + 1, R, t.score);
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
