// Rules for a segment and its right neighbour that together hold two
// characters, or one character spread over both, and the cut of a pair at
// the line's pitch that the hub tries on its own.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"
#include "recognition/idcard/segmentation/split_parts.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kFirstDigitClass;

// Two entry points decide how segment d.q and its right neighbour are cut. A rule tests the cheap
// geometry first, picks a cut column, has the parts on its sides read, and only then commits
// through Both, TrimAt or SplitAt; a 0 means the next rule may try. Lower scores are better
// readings throughout. SplitPairRules tries its rules in a fixed order, while SplitPairAtPitch
// stands alone. They share this table of class numbers, built once on the first call.
const RuleClasses& SplitRuleClasses() {
  static const RuleClasses k{
      .yi = HanziClassOf("一"),
      .nian = HanziClassOf("年"),
      .yue = HanziClassOf("月"),
      .ri = HanziClassOf("日"),
      .cun = HanziClassOf("村"),
      .lian = HanziClassOf("联"),
      .ba = HanziClassOf("八"),
      .sao = HanziClassOf("扫"),
      .lv = HanziClassOf("吕"),
      .zhi = HanziClassOf("旨"),
      .sheng = HanziClassOf("生"),
      .kou = HanziClassOf("口"),
      .si = HanziClassOf("巳"),
  };
  return k;
}

namespace {

using Rule = int (*)(Decision&);

int Prev(const Decision& d) { return d.P(1) != nullptr ? d.P(1)->classes[0] : -1; }

// A digit followed by 日 right after 月: the day's last digit touching 日.
int DayAfterMonth(Decision& d) {
  // The cut is an offset from L inside the digit's own segment, so the right part, read as 日,
  // takes the rest of this segment together with the neighbour.
  Parts p(d);
  const int L = d.L(), R = d.R(), c = L + DeepestTopGapLast(d.ctx.profiles, L, R);
  if (!(d.W(2) < 30 && c > L + 3 && d.records() > 0 && Prev(d) == SplitRuleClasses().yue)) return 0;
  const Part x = p.Own(L, c), y = p.Read(0, 1, c + 1, d.R(1), d.Tk(2), d.Bk(2));
  if (!(x.digit() && y.Is(SplitRuleClasses().ri))) return 0;
  return p.Both(x, L, c, y, c, d.R(1), true);
}

// The halves of a pair cut at its middle: the half holding the overlap of
// the two segments is read over both.
void ReadHalves(Decision& d, Parts& p, int c, Part& x, Part& y) {
  // With L=0, R=40, L1=38, R1=79 the middle is 39: the left half reaches into the neighbour and
  // the right half starts at 40, still in this segment, so both halves are read over the pair.
  const int L = d.L(), R = d.R(), L1 = d.L(1), R1 = d.R(1);
  x = c >= L1 ? p.Pair(L, c) : p.Own(L, c);
  y = c + 1 <= R ? p.Read(0, 1, c + 1, R1, d.Tk(2), d.Bk(2)) : p.Next(c + 1, R1);
}

int TouchingPairHalves(Decision& d) {
  const int PW = d.W(2), hw = d.hanzi_width;
  if (!(d.R() >= d.L(1) && PW > 60 && PW <= 120 && std::abs(PW - 2 * hw) <= PW / 10)) return 0;
  Parts p(d);
  int c = (d.L() + d.R(1)) / 2;
  // Where the top is level over three columns but the bottom value drops at c and stays there, the
  // cut moves one column left, so the right half starts with the drop.
  if (p.Top(c - 1) == p.Top(c) && p.Top(c) == p.Top(c + 1) && p.Bottom(c) < p.Bottom(c - 1) &&
      p.Bottom(c) == p.Bottom(c + 1))
    c -= 1;
  Part x, y;
  ReadHalves(d, p, c, x, y);
  if (!(x.hanzi() && y.hanzi())) return 0;
  const int lo = std::min(x.score(), y.score()), hi = std::max(x.score(), y.score());
  // A tiny first segment that overlaps its neighbour gets looser limits: scores of 90 and 120 pass
  // here but fail the ordinary 85 and 100.
  const bool small = d.w() <= 8 && d.h() <= 8 && d.R() - d.L(1) > 2 && lo < 105 && hi < 130;
  return (lo < 85 && hi < 100) || small ? p.TrimAt(c, x) : 0;
}

int TwoTouchingAlnums(Decision& d) {
  const int PW = d.W(2);
  if (!(d.R() >= d.L(1) && PW > 30 && PW <= 50 && d.w(1) < d.w() && d.s0() > 110)) return 0;
  Parts p(d);
  const int c = (d.L() + d.R(1)) / 2;
  Part x, y;
  ReadHalves(d, p, c, x, y);
  if (!(x.score() < 70 && y.score() < 85 && x.alnum() && y.cls() <= kFirstDigitClass && y.cls() >= 0)) return 0;
  return p.Both(x, d.L(), c, y, c, d.R(1), true);
}

// The search answers an offset, so L(1) is added to get a line column. Callers use this before
// their own checks and rely on SplitPairRules having tested that the neighbour exists.
int RightValley(const Decision& d) { return d.L(1) + DeepestTopGapLast(d.ctx.profiles, d.L(1), d.R(1)); }

int NarrowLeftOfWidePair(Decision& d) {
  const int L = d.L(), W = d.w(), W1 = d.w(1), hw = d.hanzi_width, c = RightValley(d);
  if (!(d.W(2) > 99 && W >= d.alpha_width() + 8 && hw + 8 < W1 && d.L(1) + 1 < c)) return 0;
  // The less lopsided the pair, the shorter the left part must be: widths 30 and 75 allow a cut
  // under 100 columns from L, widths 40 and 75 only one under 60.
  if (!((2 * W < W1 && c - L < 100) || (W + 30 < W1 && c - L < 60))) return 0;
  Parts p(d);
  const Part x = p.Pair(L, c);
  return x.level1() && !x.Is(SplitRuleClasses().yi) && x.score() < 60 ? p.TrimAt(c, x) : 0;
}

int YearBeforeDigit(Decision& d) {
  const int ah = d.alpha_height(), PW = d.W(2), c = RightValley(d);
  if (!(d.h(1) >= ah + 10 && ah > 39 && PW > 20 && PW < 40 && d.L(1) + 7 < c)) return 0;
  Parts p(d);
  const Part x = p.Pair(d.L(), c), y = p.Next(c + 1, d.R(1));
  // The right part is read only as evidence that the cut is good; TrimAt is given the left part
  // alone.
  const bool accept = x.Is(SplitRuleClasses().nian) && x.score() < 120 && y.cls() > 6720 && y.score() < 100 &&
                      d.g(2) > 10;
  return accept ? p.TrimAt(c, x) : 0;
}

// Two narrow neighbours that each look like a character: the chain stops.
bool NeighbourStandsAlone(const Decision& d) {
  const int W1 = d.w(1), H1 = d.h(1), hw = d.hanzi_width;
  // For a hanzi width of 40, a neighbour 50 wide and 45 high counts as a single character (100 is
  // below both 135 and 120); at 60 wide it no longer does, and the later rules run.
  return 2 * W1 < 3 * H1 && 2 * W1 < 3 * hw && (IsHanziClass(d.c0()) || d.s0() < 180) && d.R() < d.L(1) + 2;
}

int OneHanziWidthFromLeft(Decision& d) {
  const int L = d.L(), hw = d.hanzi_width, c = L + hw + 1, R1 = d.R(1);
  if (!(d.L(1) < c && c < R1 - 5 && hw < 100)) return 0;
  Parts p(d);
  const Part x = p.Pair(L, c);
  if (!x.hanzi()) return 0;
  // What remains right of the cut must be nearly a hanzi wide itself, unless the neighbour is
  // wider than 150 columns.
  return (hw - 3 < R1 - c && x.score() < 80) || (d.w(1) > 150 && x.score() <= 85) ? p.TrimAt(c, x) : 0;
}

int ValleyOfRightSegment(Decision& d) {
  const int L = d.L(), R1 = d.R(1), c = RightValley(d);
  if (!(c < R1 - 4 && c - L < 75)) return 0;
  Parts p(d);
  const Part x = p.Pair(L, c), y = p.Next(c + 1, R1);
  const RuleClasses& k = SplitRuleClasses();
  if (x.alnum() && y.alnum()) {
    // Two alphanumerics need one score below 100 and a cut either near the middle or 18 to 24
    // columns from L. With L=100, R1=141 and c=120 the middle test gives 1 and passes.
    const bool refuse =
        (x.score() >= 100 && y.score() >= 100) || (std::abs(2 * c - R1 - L) >= 3 && std::abs(c - L - 21) > 3);
    return refuse ? 0 : p.TrimAt(c, x);
  }
  // A weak part, or a part read as a one, blocks the cut unless one of the three exceptions below
  // holds; two good parts go straight to the cut at the end.
  if (x.score() > 79 || y.score() > 79 || x.one() || y.one()) {
    const bool date_word = x.Is(k.nian) || x.Is(k.ri) || x.Is(k.yue);
    if ((date_word || x.score() <= 79) && y.cls() > 6720) return p.TrimAt(c, x);
    if (c - L > 15 && y.alnum() && y.score() < 60 && !(d.q == 0 && x.score() >= 150 && x.hanzi()))
      return p.TrimAt(c, x);
    if (std::abs(R1 + L - 2 * c) <= 5 && R1 - L >= 100 && R1 - L <= 119 && d.R() - d.L(1) >= 6 && x.hanzi() &&
        y.Is(k.cun) && d.s0() >= 241)
      return p.TrimAt(c, x);
    return 0;
  }
  return p.TrimAt(c, x);
}

int MiddleOfWidePair(Decision& d) {
  const int PW = d.W(2), L = d.L(), R1 = d.R(1), c = (L + R1 + 1) / 2;
  if (!(PW >= 61 && PW <= 119 && d.w() >= 9 && c > d.L(1))) return 0;
  Parts p(d);
  const Part x = p.Pair(L, c), y = p.Next(c + 1, R1);
  const int G = d.s0();
  if (!(x.hanzi() && y.hanzi() && x.score() < G && y.score() < G)) return 0;
  // A poor left half does not justify cutting when this segment already reads as the digit 1,
  // clearly spaced from a neighbour about one hanzi wide.
  if (std::abs(d.w(1) - d.hanzi_width) <= 5 && d.hanzi_width <= 55 && x.score() > 150 && d.c0() == DigitClass(1) &&
      d.g(1) > 5)
    return 0;
  // Both halves must beat the whole by more than 30, or one must be good by itself: against 200,
  // scores of 165 and 168 pass, 165 and 180 fail, 69 and 180 pass.
  return (x.score() < G - 30 && y.score() < G - 30) || x.score() < 70 || y.score() < 70 ? p.TrimAt(c, x) : 0;
}

int BottomBumpOfRightSegment(Decision& d) {
  const int L = d.L(), R1 = d.R(1), c = d.L(1) + BottomBumpEnd(d.ctx.profiles, d.L(1), R1);
  // Both sides are doubled to avoid halving an odd sum. A left part reaching 45 columns past L
  // gives 45/10 = 4, so the cut may lie up to 4 columns from the pair's middle.
  if (!(std::abs(2 * c - (L + R1)) <= 2 * ((c - L) / 10))) return 0;
  Parts p(d);
  const Part x = p.Pair(L, c), y = p.Next(c + 1, R1);
  const int W1 = d.w(1);
  if (W1 >= 91 && W1 <= 119 && x.hanzi() && y.hanzi() && x.score() < d.s0() - 50 && y.score() <= 79)
    return p.TrimAt(c, x);
  if (std::abs(c - L - d.alpha_width()) <= 3 && x.alnum() && y.alnum() && x.score() <= 109 && y.score() <= 109 &&
      (x.score() < 96 || y.score() < 96))
    return p.TrimAt(c, x);
  return 0;
}

int OverlappingRightPart(Decision& d) {
  const int L = d.L(), L1 = d.L(1);
  // This segment must run more than 2 columns past the neighbour's start; only its part before
  // that start is read, and it must confirm the whole's class with a clearly better score, or read
  // as 联.
  if (!(L1 - L > 49 && L1 - L <= 60 && L1 < d.R() - 2 && d.s0() > 65)) return 0;
  Parts p(d);
  const Part x = p.Own(L, L1 - 1);
  const bool same = x.score() <= d.s0() - 10 && x.score() < 60 && x.cls() == d.c0();
  const bool lian = x.Is(SplitRuleClasses().lian) && d.c0() > 3755;
  return same || lian ? p.SplitAt(L1 - 1, x) : 0;
}

// Order matters, since the first rule to answer 1 ends the search. These run even when the
// neighbour looks like a complete character; the second list runs only when it does not.
constexpr Rule kBeforeStop[] = {DayAfterMonth, TouchingPairHalves, TwoTouchingAlnums, NarrowLeftOfWidePair,
                                YearBeforeDigit};
constexpr Rule kAfterStop[] = {OneHanziWidthFromLeft, ValleyOfRightSegment, MiddleOfWidePair,
                               BottomBumpOfRightSegment, OverlappingRightPart};

}  // namespace

int SplitPairRules(Decision& d) {
  // The existence test has to come first, because the gap and height tests and every rule use the
  // neighbour's values.
  if (!d.Exists(1) || d.g(1) > 8 || d.h(1) < 12) return 0;
  for (Rule r : kBeforeStop)
    if (r(d) == 1) return 1;
  if (NeighbourStandsAlone(d)) return 0;
  for (Rule r : kAfterStop)
    if (r(d) == 1) return 1;
  return 0;
}

int SplitPairAtPitch(Decision& d) {
  if (!d.Exists(1)) return 0;
  const int hw = d.hanzi_width, PW = d.W(2);
  // The neighbour must be over one and a half hanzi wide and half the pair close to the pitch: a
  // pair 90 wide gives 45, which fits a pitch of 42.
  if (!(2 * d.w(1) > 3 * hw && std::abs(PW / 2 - d.pitch()) <= 5)) return 0;
  Parts p(d);
  const int c = d.L() + PW / 2;
  const Part x = p.Pair(d.L(), c), y = p.Next(c + 1, d.R(1));
  // Only a left half read as 八 is accepted, so other characters at the same spacing are left to
  // the other rules.
  if (!(x.score() <= 55 && y.score() <= 80 && y.level1() && x.Is(SplitRuleClasses().ba))) return 0;
  return p.TrimAt(c, x);
}

}  // namespace mirrit::idcard
