// Rules for one segment that holds two or three characters side by side:
// halves and thirds of alphanumerics, and cuts at the top valley, the
// bottom valley and the end of a narrow first character.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/split_parts.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

using Rule = int (*)(Decision&);

// The -1 for a null P(1) fails each `> 6720` test below, so rules that want a high class in front
// do not fire.
int Prev(const Decision& d) { return d.P(1) != nullptr ? d.P(1)->classes[0] : -1; }

// Halves of a digit pair; unlike the rules below, a "1" counts among the
// alphanumerics here, so that "12" fused into one segment is cut.
int SplitHalfAlnum(Decision& d) {
  const int W = d.w();
  if (std::abs(W / 2 - d.alpha_width()) > 4) return 0;
  Parts p(d);
  const int c = d.L() + W / 2;
  const Part x = p.Own(d.L(), c), y = p.Own(c + 1, d.R());
  const auto alnum = [](const Part& part) { return part.alnum() || part.one(); };
  return alnum(x) && alnum(y) && x.score() <= 80 && y.score() <= 80 ? p.SplitAt(c, x) : 0;
}

int SplitThirdsAlnum(Decision& d) {
  const int W = d.w(), L = d.L(), R = d.R(), aw = d.alpha_width();
  // An alpha_width of 20 asks for 57 to 75 columns; above 26 the range is empty and the rule
  // cannot fire.
  if (!(3 * aw - 3 <= W && W >= 50 && W <= 75)) return 0;
  Parts p(d);
  const int c1 = L + W / 3, c2 = c1 + W / 3 + 1;
  Part a = p.Own(L, c1);
  const Part m = p.Own(c1 + 1, c2), z = p.Own(c2 + 1, R);
  if (!(m.alnum() && z.alnum() && a.score() < 200 && m.score() < 200 && z.score() < 200)) return 0;
  if (a.alnum()) return p.SplitAt(c1, a);
  const bool nine_second = a.cls(1) == DigitClass(9) && a.r.scores[1] - a.r.scores[0] <= 10 && a.r.scores[1] < 170;
  if (Prev(d) > 6720 && nine_second && z.score() < 80) {
    // The runner-up 9 must become the first choice before the reading is appended. This branch
    // records all three parts itself, where SplitAt is given only the first cut.
    std::swap(a.r.classes[0], a.r.classes[1]);
    if (!p.Append(a, L, c1, d.T(), d.B())) return 0;
    p.Append(m, c1 + 1, c2, d.T(), d.B());
    p.Append(z, c2 + 1, R, d.T(), d.B());
    return 1;
  }
  const bool nines = a.Is(DigitClass(9)) && m.Is(DigitClass(9)) && a.score() < 150 && m.score() < 150;
  return nines ? p.SplitAt(c1, a) : 0;
}

int SplitHalfAlnumWide(Decision& d) {
  const int W = d.w(), L = d.L(), R = d.R(), aw = d.alpha_width(), own = d.s0();
  if (!(2 * aw - 3 <= W && W >= 32 && W <= 60)) return 0;
  Parts p(d);
  const int c = L + W / 2;
  const Part x = p.Own(L, c), y = p.Own(c + 1, R);
  const int xs = x.score(), ys = y.score();
  if (x.alnum() && y.alnum()) {
    const bool nine = x.Is(DigitClass(9)) && xs < 140 && ys < 140 && own > 135;
    const bool after_one = ys < 120 && own > 125 && Prev(d) == DigitClass(1) && d.line_index() == 2;
    // A weak half is carried by a strong one: 125 and 55 pass this last test, 125 and 60 do not.
    if ((xs <= 120 && ys <= 120) || nine || after_one || (std::max(xs, ys) < 130 && std::min(xs, ys) < 60))
      return p.SplitAt(c, x);
  }
  if (y.alnum() && ys <= 94 && std::abs(aw + c - R) <= 2) {
    // Walks back to the first column of the level stretch of the top profile that holds c,
    // stopping at L; a cut moved by more than 4 columns is refused below.
    int e = c;
    while (e > L && p.Top(e - 1) == p.Top(e)) --e;
    if (e < c) {
      const Part x2 = p.Own(L, e);
      if (x2.alnum() && x2.score() <= 140 && c - e <= 4 && ys < 85) return p.SplitAt(e, x2);
    }
    const Part x3 = p.Own(L, c - 1);
    if (x3.alnum() && x3.score() <= 110 && ys < 95 && own >= 130 && Prev(d) > 6720) return p.SplitAt(c - 1, x3);
  }
  const bool three = y.Is(DigitClass(3)) && ys < 90 && d.line_index() == 5 && d.ctx.line.last_line_index == 6;
  return three ? p.SplitAt(c, x) : 0;
}

int SplitAtTopValley(Decision& d) {
  const int L = d.L(), R = d.R(), o = DeepestTopGapLast(d.ctx.profiles, L, R);
  if (o <= 0 || std::abs(o - d.hanzi_width) > 3) return 0;
  Parts p(d);
  int c = L + o;
  // The profiles are level at c, but the bottom value falls by more than 15 from c - 2, so the cut
  // backs up two columns and leaves that step to the right part.
  if (std::abs(p.Top(c) - p.Top(c - 1)) <= 2 && std::abs(p.Bottom(c) - p.Bottom(c - 1)) <= 2 &&
      p.Bottom(c - 2) - p.Bottom(c) > 15)
    c -= 2;
  const Part x = p.Own(L, c);
  if (x.hanzi() && !x.Is(SplitRuleClasses().yi) && x.score() <= 59) return p.SplitAt(c, x);
  const int ah = d.alpha_height(), lh = d.label_height(), T = d.T();
  if (x.alnum() && x.cls() < 6756 && x.score() > 120 && ah > 20 && ah < lh - 2 && T + ah + 2 < lh) {
    // A poor reading is tried again with the bottom edge at T + ah + 2 and two columns less on the
    // right; the cut itself stays at c.
    const Part x2 = p.Read(0, 0, L, c - 2, T, T + ah + 2);
    if (x2.Is(DigitClass(3)) && x2.score() < 65) return p.SplitAt(c, x2);
  }
  return 0;
}

int SplitAtBottomValley(Decision& d) {
  const int L = d.L(), R = d.R(), W = d.w(), own = d.s0(), o = DeepestBottomGapFirst(d.ctx.profiles, L, R);
  if (!(o > 9 && o <= W - 5)) return 0;
  Parts p(d);
  int c = L + o;
  if (p.Bottom(c) == p.Bottom(c + 1) && p.Bottom(c) == p.Bottom(c + 2)) c += 1;
  const Part x = p.Own(L, c), y = p.Own(c + 1, R);
  // Lower scores are better: with own = 130 the left part must score under 90, and under 80 as
  // well when c - L is 14 or less.
  const bool left_alnum = x.alnum() && x.score() < own - 40 && (c - L > 14 || x.score() < 80);
  const bool right_alnum = y.alnum() && y.score() <= 60 && std::abs(d.alpha_width() + c - R) <= 3;
  const bool left_hanzi =
      x.level1() && !x.Is(SplitRuleClasses().yi) && x.score() <= 70 && x.score() < own - 40 && c - L > 14;
  if (left_alnum || right_alnum || left_hanzi) return p.SplitAt(c, x);
  // A left piece this wide may hold two characters itself. For L = 0 and c = 40 it is read as
  // 0..19 and 20..40, and the cut goes after 19.
  if (c - L >= 35 && c - L <= 50) {
    const int m = (c + L) / 2;
    const Part a = p.Own(L, m - 1), b = p.Own(m, c);
    if (a.alnum() && a.score() < 80 && b.alnum() && b.score() <= 60) return p.SplitAt(m - 1, a);
  }
  return 0;
}

int SplitNarrowFirst(Decision& d) {
  const int L = d.L(), R = d.R(), W = d.w(), H = d.h(), aw = d.alpha_width(), own = d.s0();
  int h = TopBumpEnd(d.ctx.profiles, L, R);
  if (!(std::abs(h - aw) <= 4 || std::abs(h - 20) <= 4) || h <= 0) return 0;
  Parts p(d);
  const int c = L + h;
  const Part x = p.Own(L, c), y = p.Own(c + 1, R);
  // This veto has to precede the acceptance below, which could otherwise take x on its lead of 30
  // points over own.
  if (x.cls(1) == SplitRuleClasses().yi && x.score() > 80 && y.score() > 160 && own < 140) return 0;
  if ((x.alnum() && x.score() < own - 29) || (y.alnum() && y.score() < 60 && x.score() < own - 79))
    return p.SplitAt(c, x);
  if (h < 9 || h > 15) return 0;
  int cc = c;
  // Four level bottom columns ending at c put the cut back to the first of them; if nothing moves,
  // x is reused rather than read again.
  if (p.Bottom(c - 3) == p.Bottom(c) && p.Bottom(c - 2) == p.Bottom(c) && p.Bottom(c - 1) == p.Bottom(c)) cc = c - 3;
  const Part xo = cc == c ? x : p.Own(L, cc);
  const int hw = d.hanzi_width;
  if (W > 3 * hw && W >= 2 * H && W > 60 && xo.one() && xo.score() < own - 9 && d.g() > 30 && d.g(1) > 30) {
    // One more column is taken into the 1 only if it improves the score by at least 10.
    const Part wider = p.Own(L, cc + 1);
    return wider.one() && wider.score() <= xo.score() - 10 ? p.SplitAt(cc + 1, wider) : p.SplitAt(cc, xo);
  }
  {
    const bool apart = xo.score() < own - 49 && d.g() > 10 && xo.score() < 100 && W >= 61 && W >= 2 * H &&
                       d.g(1) >= 10 && d.g(2) >= 10 && 5 * d.w(1) < 2 * W;
    const bool beside = y.alnum() && y.score() < 60 && xo.score() < own - 5 && std::abs(R - aw - cc) <= 5;
    if (xo.one() && (apart || beside)) return p.SplitAt(cc, xo);
  }
  const LineReadingState& line = d.ctx.line;
  const bool first = d.records() == 0 && xo.one() && R - cc >= 51 && R - cc <= 64 && xo.score() <= 69 &&
                     line.last_line_index <= 6 && d.line_index() == line.last_line_index - 1;
  const bool nine_after_one = Prev(d) == DigitClass(1) && xo.Is(DigitClass(9)) && xo.score() <= 119;
  return first || nine_after_one ? p.SplitAt(cc, xo) : 0;
}

// Order matters, since the first rule to split ends the search: with alpha_width 18 a width of 55
// fits both of the first two rules, and thirds are tried before halves.
constexpr Rule kWideRules[] = {SplitThirdsAlnum, SplitHalfAlnumWide, SplitAtTopValley, SplitAtBottomValley,
                               SplitNarrowFirst};

}  // namespace

int SplitWideSegmentRules(Decision& d) {
  if (d.h() < 14 || d.w() < 30 || d.s0() < 80) return 0;
  if (SplitHalfAlnum(d) == 1) return 1;
  // The remaining rules need a worse whole reading: above 100, and at least 140 for a nearly
  // square segment under 35 columns, so 32 by 30 at 130 stays whole.
  if (d.s0() <= 100 || (d.w() < 35 && std::abs(d.w() - d.h()) <= 4 && d.s0() < 140)) return 0;
  for (Rule r : kWideRules)
    if (r(d) == 1) return 1;
  return 0;
}

}  // namespace mirrit::idcard
