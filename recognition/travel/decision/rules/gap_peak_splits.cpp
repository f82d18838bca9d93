// Members of the wide-cell group that cut the current cell at the first
// peak of its inner blank-run profile or of its summed top and bottom gap
// profile, and decide by the characters read on both sides: both parts,
// the left part with the rest kept, or the right part alone.
#include <algorithm>
#include <cstdlib>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/cell_columns.h"
#include "recognition/travel/decision/rules/head_and_rest.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

using namespace cell_columns;

bool IsMark(int c) { return c == ',' || c == '-' || c == '.'; }

}  // namespace

// The columns L..p and p + 1..R are read as two separate boxes, and the character pairs below
// decide what is appended. A return of 1 means characters were appended, with or without a rest
// kept. A return of 0 passes the cell on, though a cut may have been remembered. Lower scores
// stand for better readings.
int SplitWideCellAtInnerGapPeak(LineContext& ctx, int ch, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right, B = ps.c.bottom;
  const CellColumns col{ctx, L, R};
  auto F = [&](int x) { return col.Top(x); };
  auto G = [&](int x) { return col.Gap(x); };
  const LineResult& res = *ctx.result;
  const int S = res.current.score[0];
  // The peak comes back as an offset from the cell's left edge, so L is added before it is used as
  // a column.
  int p = L + FirstInnerGapPeak(ctx, L, ps.c.top, R, B);
  if (!(L + 2 < p && p < R - 2)) return 0;
  if (DiffAbove(F(p - 1), F(p), 4)) --p;
  // This test sees the column already moved by the step above, so the cut can go left by two in
  // all. From the smallest accepted p, L + 3, it ends at L + 1 and the left part still has two
  // columns.
  if (Less(F(p), F(p - 1)) && Less(G(p), G(p - 1))) --p;

  const BoxReading left = ps.Read(L, p);
  const int a = left.ch, m = left.score, t = left.tight.top;
  if (a == 0) return 0;
  const BoxReading right = ps.Read(p + 1, R);
  const int b = right.ch, u = right.score;
  // Only the left part is appended and column p + 1 starts the rest, which is read afresh later.
  // The right reading then serves as evidence and is not stored.
  auto head = [&](int c) { return AppendHeadKeepRest(ps, c, L, p, m, p + 1); };

  if (a == '(') {
    if (b == 'X' && m < 30 && u < 20) return AppendTwo(ps, '(', L, p, m, 'X', p + 1, R, u);
    // The "(" may be the left half of a "0", so the span is doubled: with L = 100 and p = 108, p2
    // is 116 and columns 100..116 are read again. The "0" must also match the digit width within
    // one column, and p2 < R leaves a rest to keep.
    const int p2 = 2 * p - L;
    if (m < 55 && std::abs(p - L - 8) <= 2 && ps.c.width > 80 && p2 < R) {
      const BoxReading zero = ps.Read(L, p2);
      if (zero.ch == '0' && zero.score < 30 && std::abs(p2 - L - res.digit_width) <= 1 &&
          AppendHeadKeepRest(ps, '0', L, p2, m, p2 + 1) != 0) {
        return 1;
      }
    }
  }
  // The right part alone already reads as the cell's character, and better than the whole cell by
  // more than 20: with S = 70, u must be below 50. The left part is then a capital of its own.
  if (b == ch && u < S - 20 && IsWideCap(a) && IsWideCap(ch) && m < 40 && head(a) != 0) return 1;
  if (a == 'E' && m < 25 && std::abs(p - L + 1 - res.capital_width) <= 1 && head('E') != 0) return 1;
  if (!IsWideCap(ch) && IsWideCap(a) && IsMark(b) && m <= S - 15 && u < S - 20 && head(a) != 0) return 1;
  if (a == 'I' && m <= 40) {
    // These are the ink tops of both parts, with rows counted downward. A right part starting more
    // than five rows lower fits a short small letter, while tops within one row fit a capital.
    // With w = 10, x = 17 takes the first case and x = 11 the second.
    const int w = left.tight.top, x = right.tight.top;
    if (m < 30 && u < 35 && S > 80) {
      if (IsSmallLikeCap(b) != 0 && b == ch) return AppendTwo(ps, 'I', L, p, m, b, p + 1, R, u);
      if (((x - w > 5 && IsShortSmall(b) != 0) || (std::abs(x - w) <= 1 && IsCapDS(b))) && head('I') != 0) return 1;
    }
    if (w == x && b == 'L' && u <= 35 && head('I') != 0) return 1;
    // A badly read right part may hold two characters, so it is halved: with p = 109 and R = 140,
    // q is 124 and the halves are 110..124 and 125..140. They only confirm that the "I" stands
    // alone; the rest is kept as one piece.
    if (u >= 75 && m <= 35) {
      const int q = (p + R) / 2;
      const BoxReading f = ps.Read(p + 1, q);
      const BoxReading e = ps.Read(q + 1, R);
      const bool caps = IsCapDS(f.ch) && IsCapDS(e.ch) && f.ch != e.ch && f.score < 50 && e.score < 35;
      const bool wide = IsWideCap(f.ch) && IsWideCap(e.ch) && f.score < 40 && e.score < 40 && m <= 20;
      if ((caps || wide) && head('I') != 0) return 1;
    }
    if (b == 'N' && u <= 60 && std::abs(R - p + 1 - res.capital_width) <= 1 && head('I') != 0) return 1;
  }
  RememberedCut& cut = ctx.work->cut;
  // A column of -1 marks an empty memo, so an earlier cut is not overwritten here. Storing it
  // decides nothing by itself, and the test below may still settle the cell.
  if (IsCapDS(a) && m < 45 && cut.column == -1) cut = RememberedCut{p, a, m};
  // A low mark touching a capital: the mark yields no character.
  if (IsCapDS(b) && u <= 45 && B - t <= 6) {
    ps.Append(b, p + 1, R, u);
    return 1;
  }
  return 0;
}

namespace {

// One cut at p, with the left reading's character c and score g. The references point at locals of
// the calling rule, so the struct must not outlive that call. Its helpers choose where the head
// ends and where the rest begins.
struct VerticalPeak {
  Pieces& ps;
  const CellColumns& col;
  int L, R, p;
  int c, g;

  Opt F(int x) const { return col.Top(x); }
  Opt G(int x) const { return col.Gap(x); }
  int Head(int ch, int right, int score, int rest) { return AppendHeadKeepRest(ps, ch, L, right, score, rest); }

  // A "0" (or "C") read once its last column is dropped, with the rest
  // taken from where the profile says the next character begins.
  int TrimmedZero() {
    int x = p;
    // On a flat stretch of the profiles the cut moves back one column, so the trimmed reading then
    // ends at p - 2 instead of p - 1.
    if (Eq(F(p), F(p - 1)) && DiffAbove(F(p - 1), F(p - 2), 5) && Eq(G(p), G(p - 1)) && Eq(G(p - 1), G(p - 2))) {
      x = p - 1;
    }
    const BoxReading e = ps.Read(L, x - 1);
    // The trimmed box has to beat the first reading by at least five points: with g = 30 it needs
    // 25 or less. Otherwise the caller goes on to its next test.
    if (!((e.ch == '0' || e.ch == 'C') && e.score <= g - 5)) return 0;
    // The head ends at x - 1, but the rest may start at three places. For x = 120 the start is 121
    // when column 120 belongs to neither part, 119 when both parts share that column, and 120
    // otherwise.
    int y = x;
    const bool drop = DiffAtLeast(G(x), G(x + 1), 6);
    const bool bowl =
        Less(G(x + 1), G(x)) && Less(G(x + 1), F(x)) && e.ch == '0' && Less(G(x - 1), G(x)) && Less(G(x - 1), F(x));
    if (drop || bowl) {
      y = x + 1;
    } else if (AbsAtMost(F(x - 1), F(x), 3)) {
      y = x - 1;
    }
    return Head(e.ch, x - 1, g, y);
  }

  // Chooses the head's last column o, either p or one column to its side, and starts the rest at o
  // + 1, so no column is lost or shared.
  int RoundLeft() {
    int o = p;
    if (DiffAbove(G(p + 2), G(p + 1), 4) && AbsBelow(G(p + 1), G(p), 3) && Eq(F(p + 2), F(p + 1))) {
      o = p + 1;
    } else if (Eq(G(p), G(p - 1)) && Eq(G(p - 1), G(p - 2)) && Eq(F(p - 2), F(p))) {
      o = Eq(F(p), F(p - 1)) ? p - 1 : p;
    }
    return Head(c, o, g, o + 1);
  }

  // Where the top edge drops at the cut: the character ends before p (1),
  // at p (2), or neither (0).
  int EdgeAtCut() const {
    const Opt a = F(p - 1), e = F(p), b = F(p + 1);
    // With offsets 5 before the cut and 12 at it, 12 >= 10 and the difference of 7 is enough, so
    // the result is 1. With 12 at the cut and 4 after it, 12 >= 12 and 8 >= 6 give 2. A column
    // without a value fails its test, and the first test wins if both hold.
    if (a && e && *e >= 2 * *a && *e - *a >= 6) return 1;
    if (b && e && *e >= 3 * *b && *e - *b >= 6) return 2;
    return 0;
  }
};

}  // namespace

int SplitAtVerticalGapPeak(LineContext& ctx, int ch, int last_ch) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right, T = ps.c.top, B = ps.c.bottom;
  const CellColumns col{ctx, L, R};
  const LineResult& res = *ctx.result;
  const int S = res.current.score[0];
  if (ch == 'N' && S <= 69) return 0;
  const int p = L + FirstVerticalGapPeak(ctx, L, T, R, B, ps.i);
  if (!(L + 2 < p && p < R - 4)) return 0;
  const BoxReading left = ps.Read(L, p);
  if (left.ch == 0) return 0;
  // Column p is read on both sides, yet the appending helpers below give it to the left part and
  // start the right one at p + 1.
  const BoxReading right = ps.Read(p, R);
  const int d = right.ch, f = right.score, t1 = left.tight.top, t2 = right.tight.top;
  VerticalPeak v{.ps = ps, .col = col, .L = L, .R = R, .p = p, .c = left.ch, .g = left.score};
  // A reference, because the ")" case below replaces the character; the memo test near the end
  // then sees the new one, while g stays the score of the first reading.
  int& c = v.c;
  const int g = v.g;
  auto F = [&](int x) { return col.Top(x); };
  auto G = [&](int x) { return col.Gap(x); };
  auto head = [&](int x) { return v.Head(x, p, g, p + 1); };
  auto both = [&](int a, int b, int sb) { return AppendTwo(ps, a, L, p, g, b, p + 1, R, sb); };

  if (c == '-' && last_ch == 'E' && g <= 40 && R - p >= 41) return head('-');
  if (IsWideCap(c) && IsWideCap(d) && c != d && g < 40 && f < 40 && S > 80) return both(c, d, f);
  if (IsWideCap(c) && d == '-' && g < 40 && S > 90 && f < 5) return both(c, '-', f);

  const bool k1 = g <= 34;
  if (c == '0' && k1 && v.TrimmedZero() != 0) return 1;
  if ((c == '0' || c == 'D') && k1 && v.RoundLeft() != 0) return 1;
  if ((c == '6' || c == '/') && g <= 44 && d != 'l' && head(c) != 0) return 1;
  if (c == '0' && g >= 60) {
    const BoxReading z = ps.Read(L, p - 1);
    if (z.ch == '0' && z.score <= 39 && v.Head('0', p - 1, g, p) != 0) return 1;
  }
  if (c == 'T' && k1 && ps.p.ch[0] == 'T' && head('T') != 0) return 1;

  bool c_check = c == 'C' && g > 29;
  if (!c_check) {
    if ((c == ',' || c == '.') && d == 'S' && f < 35 && S > 75 && (ch == '5' || ch == 0)) return both(c, 'S', f);
    bool to_remember = false;
    if (c == ')' && g <= 29 && d == '0') {
      // The ")" may be the left half of an "X" before an "I": read twice
      // its width; past the cell's right the window is clipped and the cut
      // passes.
      const int p2 = 2 * p - L;
      const BoxReading cx = ps.Read(L, std::min(p2 - 1, R));
      const BoxReading di = p2 <= R ? ps.Read(p2, R) : BoxReading{};
      if (p2 <= R && cx.ch == 'X' && di.ch == 'I' && cx.score < g && di.score <= 65) {
        return AppendTwo(ps, 'X', L, p2 - 1, g, 'I', p2, R, di.score);
      }
      // An "X" without a confirmed "I" is not appended. It skips the remaining patterns and goes
      // on to the memo test as c.
      if (cx.ch == 'X') to_remember = true;
      c = cx.ch;
    }
    if (!to_remember) {
      // The right part's ink starts more than three rows lower, as small letters after a tall
      // stroke would, so it is halved to look for two different ones.
      if ((c == 'I' || c == '1') && g <= 34 && t2 - t1 > 3) {
        const int m = (R + p + 1) / 2;
        const BoxReading a = ps.Read(p + 1, m);
        const BoxReading b = ps.Read(m + 1, R);
        if (IsSmallWithDistinctCap(a.ch) != 0 && IsSmallWithDistinctCap(b.ch) != 0 && a.ch != b.ch && a.score < 35 &&
            b.score < 35 && head(c) != 0) {
          return 1;
        }
      } else if (c == 'C' && g <= 29) {
        if (std::abs(p - L + 1 - res.digit_width) > 3) {
          c_check = true;
        } else if (g <= 24 && DiffAtLeast(F(p), F(p + 1), 7) && Eq(F(p + 1), F(p + 2)) &&
                   AbsAtMost(F(p + 1), F(p + 3), 2)) {
          if (head('C') != 0) return 1;
        } else {
          const int edge = v.EdgeAtCut();
          if (edge == 1 && v.Head('C', p - 1, g, p) != 0) return 1;
          if (edge == 2 && head('C') != 0) return 1;
          if (edge == 0) c_check = true;
        }
      } else if (c == 'G' && g <= 29) {
        const int edge = v.EdgeAtCut();
        if (edge == 1) return v.Head('G', p - 1, g, p);
        if (edge == 2) return head('G');
        // Finds the smallest top offset from p - 1 to the right edge. A result of 0 means that
        // some column there has ink in the cell's top row; without ink it stays 255.
        int lowest = 255;
        for (int x = p - 1; x <= R; ++x) {
          if (const Opt top = F(x)) lowest = std::min(lowest, *top);
        }
        if (DiffAtLeast(F(p), F(p - 2), 5) && lowest == 0) {
          const BoxReading small = ps.Read(L, p - 2);
          if (small.ch == 'c' && small.score <= g - 10 && v.Head('c', p - 2, small.score, p - 1) != 0) return 1;
        }
      } else if (c == 'S' && g <= 34 && DiffAtLeast(G(p), G(p + 1), 4)) {
        if (head('S') != 0) return 1;
      }
    }
  }
  if (c_check && g < 20 && res.capital_width > 10 && res.capital_width < p - L && head('C') != 0) return 1;

  LineWorkState& work = *ctx.work;
  // The memo is replaced only by a better score than both stored cuts, or when the first one is
  // empty.
  if (IsWideCap(c) && g < 65 && g < work.second_cut.score && (g < work.cut.score || work.cut.column == -1)) {
    work.cut = RememberedCut{p, c, g};
  }
  // A last attempt reads both sides again without the cell's top row. The boxes appended from it
  // still start at the cell's own top.
  const BoxReading c2 = ReadBox(ctx, ps.i, ps.i, L, T + 1, p, B);
  const BoxReading d2 = ReadBox(ctx, ps.i, ps.i, p, T + 1, R, B);
  const int k = c2.score, l = d2.score;
  if (c2.ch == '<' && d2.ch == '<') {
    const int cw = res.capital_width;
    // Two "<" must fill two to two and a half capital widths: for cw = 20 the cell has to be 40 to
    // 51 columns wide.
    if (ps.c.width < 2 * cw || ps.c.width > cw * 5 / 2 + 1) return 0;
    return AppendTwo(ps, '<', L, p, k, '<', p + 1, R, l);
  }
  if (d2.ch == 'N' && (c2.ch == '1' || c2.ch == 'I') && l <= 40 && k <= 60) {
    return AppendTwo(ps, c2.ch, L, p, k, 'N', p + 1, R, l);
  }
  return 0;
}

}  // namespace mirrit::travel
