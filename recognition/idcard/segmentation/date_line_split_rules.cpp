// Rules for digits fused with 年, 月, 日 and with each other on the birth
// and address lines.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"
#include "recognition/idcard/segmentation/split_parts.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

using Rule = int (*)(Decision&);

// The -1 stands for a missing record, so callers can compare the result with a class without a
// null test of their own.
int Prev(const Decision& d) { return d.P(1) != nullptr ? d.P(1)->classes[0] : -1; }
int Prev2(const Decision& d) { return d.P(2) != nullptr ? d.P(2)->classes[0] : -1; }
int RecordBottom(const CharRecord& r) { return r.top + r.height - 1; }
// A null record matches nothing, and n is capped at kCandidateCount so that a larger request
// cannot run past the classes array.
bool RecordAmong(const CharRecord* r, int c, int n) {
  if (r == nullptr) return false;
  for (int i = 0; i < n && i < kCandidateCount; ++i)
    if (r->classes[static_cast<std::size_t>(i)] == c) return true;
  return false;
}
bool DateWord(const Part& x) {
  const RuleClasses& k = SplitRuleClasses();
  return x.Is(k.nian) || x.Is(k.ri) || x.Is(k.yue);
}

// D(x): the part L..x-1 appended as L..x, the rest read again.
int SplitBefore(Parts& p, int x, const Part& left) { return p.SplitAt(x, left); }

// The segment's mark is a digit and the next one's is not "1".
bool DigitMarkBeforeNonOne(const Decision& d) {
  return d.mark() >= '0' && d.mark() <= '9' && d.mark(1) != '1';
}

int DayAtTopDrop(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), own = d.s0(), z = TopDropColumn(d.ctx.profiles, L, R);
  // Nothing is read unless more than 4 columns follow z and the top profile falls by more than 15
  // from z - 1 to z.
  if (!(R - z > 4 && p.Top(z - 1) - p.Top(z) > 15)) return 0;
  // The left part must be about one hanzi wide: with hanzi_width 32 and L = 100, z may lie in
  // 126..136.
  if (std::abs(z - L + 1 - d.hanzi_width) <= 5) {
    // Columns z and z + 1 enter neither reading, so ink at the joint does not count towards either
    // part.
    const Part x = p.Own(L, z - 1), y = p.Own(z + 2, R);
    if (y.one()) {
      // Scores are distances, so own - 50 asks the part to beat own by more than 50: with own at
      // 200, x needs 149 or less.
      const bool a = DigitMarkBeforeNonOne(d) && x.hanzi() && x.score() < own - 50;
      const bool b = y.score() < own - 25 && x.score() < own - 50 && x.hanzi();
      const bool c = x.top() + 10 < y.top() && DigitMarkBeforeNonOne(d) && std::abs(y.top() - d.T(1)) <= 2 &&
                     Prev(d) > 6720;
      if (a || b || c) return p.Both(x, L, z, y, z + 2, R, false);
    }
  }
  // For a left part of alpha width the tolerance is a single column, and both parts must improve
  // on own.
  if (std::abs(z - L + 1 - d.alpha_width()) <= 1) {
    const Part y = p.Own(z, R), x = p.Own(L, z - 1);
    if (y.one() && y.score() <= own - 60 && x.score() < own && x.top() + 10 < y.top() && d.mark(1) != 0 &&
        d.mark(1) != '1')
      return p.Both(x, L, z - 1, y, z, R, false);
  }
  return 0;
}

int DayAtTopBump(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), T = d.T(), own = d.s0();
  const int c = L + TopBumpEnd(d.ctx.profiles, L, R);
  // The cut leaves at least 3 columns on the left and 6 on the right, counting c, and the top at c
  // must lie more than 14 below T.
  if (!(p.Top(c) - T > 14 && c >= L + 3 && c <= R - 5)) return 0;
  const RuleClasses& k = SplitRuleClasses();
  const Part x = p.Own(L, c - 1), y = p.Own(c, R);
  // This case has no score limit. It rests on a left part of at most 8 columns and a right part
  // that starts at least 8 rows below T.
  const bool one_ri = x.one() && (y.Among(k.ri, 8) || y.Among(k.lv, 4)) && c - L <= 8 && y.top() > T + 7;
  const bool hanzi_one = y.one() && x.hanzi() && R - c <= 8 && x.score() < own - 50 && y.score() < own - 50;
  // A day that begins with 3 can only be 30 or 31, so after a 3 the class of y is not tested, only
  // how low it starts.
  const bool after_three = Prev(d) == DigitClass(3) &&
                           ((x.one() && y.top() > T + 14 && x.score() <= own) ||
                            (x.Is(DigitClass(0)) && x.score() < own - 40 && y.top() > T + 15));
  const bool hanzi_alnum = x.hanzi() && x.score() <= 60 && y.alnum() && y.score() < 100;
  return one_ri || hanzi_one || after_three || hanzi_alnum ? p.Both(x, L, c, y, c, R, false) : 0;
}

int DayAtBottomValleys(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), W = d.w(), H = d.h(), own = d.s0();
  const int o = DeepestBottomGapLast(d.ctx.profiles, L, R);
  if (o > 0 && std::abs(o - d.alpha_width()) <= 3) {
    const Part x = p.Own(L, L + o - 1);
    if (x.alnum() && x.score() < own - 50) return SplitBefore(p, L + o, x);
  }
  // The left part must be nearly square, with a tolerance that grows with its width: o = 30 gives
  // 34 / 7 = 4, so H may be 26..34.
  if (o > 0 && std::abs(o - H) <= (o + 4) / 7 && H < 50 && W - o > 15) {
    const Part x = p.Own(L, L + o - 1);
    if (x.hanzi() && x.score() < 100 && x.score() < own - 79) return SplitBefore(p, L + o, x);
  }
  return 0;
}

int DayAtBottomStep(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), own = d.s0();
  const int b = BottomStepColumn(d.ctx.profiles, L, R, d.B(), d.label_height());
  const RuleClasses& k = SplitRuleClasses();
  const Part x = p.Own(L, b - 1), y = p.Own(b, R);
  // This block ends with its own return, so a segment wide enough for it does not reach the test
  // below.
  if (b - L >= 5 && R - b >= 11) {
    if (x.digit() && (y.Among(k.ri, 4) || y.Among(k.yue, 4)) && y.score() < own - 50) return SplitBefore(p, b, x);
    if (x.Is(DigitClass(0)) && x.score() < 100 && Prev(d) == DigitClass(3) &&
        std::abs(d.h() - d.alpha_height()) <= 1)
      return SplitBefore(p, b, x);
    // The right part is read again from three columns earlier but within the rows of y. The bounds
    // test comes first because an empty tight box has no rows to offer.
    if (x.Is(k.ri) && x.score() < own - 50 && y.tight.right >= y.tight.left &&
        p.Read(0, 0, b - 3, R, y.top(), y.bottom()).one())
      return SplitBefore(p, b, x);
    return 0;
  }
  // Here R - b can only be 9 or 10, because 11 or more was settled by the block above.
  if (b - L >= 8 && R - b >= 9 && Prev(d) == DigitClass(3) && y.one() &&
      2 * (y.bottom() - y.top() + 1) < R - b && x.score() <= 94)
    return SplitBefore(p, b, x);
  return 0;
}

int DayAtFirstBottomGap(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), own = d.s0();
  // The search skips the first ten columns, and the 10 added back makes f an offset from L again,
  // comparable with the alpha width.
  const int f = 10 + DeepestBottomGapFirst(d.ctx.profiles, L + 10, R);
  if (std::abs(f - d.alpha_width()) > 3) return 0;
  const Part x = p.Own(L, L + f - 1);
  if (x.alnum() && x.score() <= 80) return SplitBefore(p, L + f, x);
  const int nian = SplitRuleClasses().nian;
  // Column L + f is left out of the right-hand reading, which must then be a "1" in what is at
  // most 8 columns.
  if (x.Is(nian) && x.score() < own && d.c0() != nian && R - (L + f) <= 8 && p.Own(L + f + 1, R).one())
    return SplitBefore(p, L + f, x);
  return 0;
}

int SplitDayOfMonth(Decision& d) {
  if (!(d.s0() > 151 && d.q + 1 < d.s)) return 0;
  Parts p(d);
  // The steps run in order of priority. Only a return of exactly 1 ends the search; otherwise the
  // next step tries its own cut on the same segment.
  for (int (*step)(Decision&, Parts&) : {DayAtTopDrop, DayAtTopBump, DayAtBottomValleys, DayAtBottomStep,
                                         DayAtFirstBottomGap})
    if (step(d, p) == 1) return 1;
  return 0;
}

int DigitPairAtTopBump(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), T = d.T();
  int c = L + TopBumpEnd(d.ctx.profiles, L, R);
  // When the tops at c - 1 and c differ by at most 1, the cut moves one column left; the limits
  // below then apply to the moved cut.
  if (std::abs(p.Top(c) - p.Top(c - 1)) <= 1) c -= 1;
  if (!(p.Top(c) - T > 14 && c >= L + 3 && c <= R - 5)) return 0;
  const RuleClasses& k = SplitRuleClasses();
  // Column c belongs to both readings, so a stroke standing on the joint is not lost to either
  // part.
  const Part x = p.Own(L, c), y = p.Own(c, R);
  const CharRecord* last = d.P(1);
  if (x.one() && (y.Among(k.ri, 4) || y.Among(k.lv, 4)) && c - L <= 8 && y.top() > T + 7)
    return p.Both(x, L, c, y, c, R, false);
  // Reading last->top needs no null test here, because Prev gives -1 for a missing record and the
  // comparison with 3 has then already failed.
  if (x.one() && y.top() > T + 7 && R - c > 14 && Prev(d) == DigitClass(3) && std::abs(last->top - T) <= 3)
    return p.Both(x, L, c, y, c, R, false);
  if ((DateWord(x) && y.digit()) || (x.hanzi() && y.one() && x.top() + 14 < y.top()))
    return p.Both(x, L, c, y, c, R, false);
  // A strip of at most 5 columns before the cut is passed over and only y is handed on.
  if (d.w() < 25 && y.alnum() && y.score() <= 49 && x.top() + 10 <= y.top() && c - L <= 5 &&
      std::abs(d.h() - d.alpha_height()) <= 3 && IsAlnumNotOne(d.c0()))
    return p.Only(y, c, R);
  const int v = FindSplitRowFromBottom(d.ctx, d.q, d.q, {ClampedRow(L), ClampedRow(T), ClampedRow(c), ClampedRow(d.B())});
  // A "4" may be a 0 with a stroke attached below, so the left part is read again without its last
  // v rows: with B = 60 and v = 8, the reading stops at row 52.
  if (v > 0 && d.c0() == DigitClass(4)) {
    const Part x2 = p.Read(0, 0, L, c - 1, T, d.B() - v);
    if (x2.Is(DigitClass(0)) && x2.score() < 100) return p.Both(x2, L, c - 1, y, c, R, false);
  }
  return 0;
}

int DigitPairAtBottomValley(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), T = d.T(), W = d.w(), own = d.s0();
  const int c = L + DeepestBottomGapLast(d.ctx.profiles, L, R);
  if (!(c - L > 14 && W - (c - L) > 4)) return 0;
  const RuleClasses& k = SplitRuleClasses();
  const Part x = p.Own(L, c), y = p.Own(c + 1, R);
  if (x.Is(k.nian) && x.score() < own - 30 && y.cls() > DigitClass(0)) return p.Both(x, L, c, y, c + 1, R, false);
  if (x.Is(DigitClass(5)) && d.c0() == DigitClass(6) && x.score() + 50 < own && x.score() < 100)
    return p.Both(x, L, c, y, c + 1, R, false);
  if (x.Among(k.sao, 4) && d.mark(1) != 0 && y.one()) return p.Both(x, L, c, y, c + 1, R, false);
  if (Prev(d) == DigitClass(3) && x.one() && x.score() <= 120 && (y.Is(k.ri) || y.Is(k.si)) && d.g(1) > 10)
    return p.Both(x, L, c, y, c + 1, R, false);
  // The few columns after the cut are dropped as a remnant, and only the 0 is handed on.
  if (R - c < 5 && x.Is(DigitClass(0)) && x.score() < own - 40 && x.score() < 100 && d.g(1) > 30 && W < 25)
    return p.Only(x, L, c);
  const int v = FindSplitRowFromTop(d.ctx, d.q, d.q, {ClampedRow(L), ClampedRow(T), ClampedRow(c), ClampedRow(d.B())});
  if (v > 2 && v < 20 && y.one() && d.P(1) != nullptr && IsAlnumNotOne(Prev(d))) {
    bool own_nian = false;
    // If nian were already among the first eight candidates of the whole segment, finding it in
    // the lower part would be no new evidence for a cut.
    for (int i = 0; i < 8; ++i) own_nian = own_nian || d.c(i) == k.nian;
    // This reading without the top v rows serves only as evidence; the part handed to Both is
    // still x, with its full height.
    const Part lower = p.Read(0, 0, L, c, T + v, d.B());
    if (lower.Among(k.nian, 3) && !own_nian) return p.Both(x, L, c, y, c + 1, R, false);
  }
  if (x.Is(DigitClass(0)) && x.score() < 130 && Prev(d) == DigitClass(3)) {
    // The second part is read again from five columns before the cut, so it overlaps x. This
    // recovers a left edge that the cut took away.
    const Part z = p.Own(c - 5, R);
    if (z.Among(k.kou, 2) && z.top() > T + 15) return p.Both(x, L, c, z, c - 5, R, false);
  }
  return 0;
}

int DigitPairAtTopValley(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), T = d.T(), W = d.w(), own = d.s0();
  // The offset o is kept apart from c, which lies one column further, and the width limits are
  // tested on o.
  const int o = DeepestTopGapLast(d.ctx.profiles, L, R), c = L + 1 + o;
  if (!(o >= 16 && W - o >= 6)) return 0;
  const RuleClasses& k = SplitRuleClasses();
  const Part x = p.Own(L, c), y = p.Own(c + 1, R);
  if ((x.Is(k.sheng) || x.cls(1) == k.sheng || x.Is(k.nian)) && y.one() && x.score() < 160 &&
      x.top() + 14 < y.top())
    return p.Both(x, L, c, y, c + 1, R, false);
  if (Prev(d) == DigitClass(3) && d.records() > 1) {
    const int v =
        FindSplitRowFromBottom(d.ctx, d.q, d.q, {ClampedRow(L), ClampedRow(T), ClampedRow(c), ClampedRow(d.B())});
    // Without a split row there is no trimmed reading of the left part, and the cases below depend
    // on it.
    if (v <= 0) return 0;
    const Part x2 = p.Read(0, 0, L, c, T, d.B() - v);
    if (!x2.Is(DigitClass(0))) return 0;
    // A yue before the 3 makes a day number likely, so a gain of more than 40 is enough. Without
    // it, the left part must also score 120 or less and the right part must end at least 8 rows
    // above B.
    const bool after_month = x2.score() < own - 40 && Prev2(d) == k.yue;
    const bool clear = x2.score() < own - 30 && x2.score() <= 120 && y.bottom() + 7 < d.B();
    if (after_month || clear) return p.Both(x2, L, c, y, c + 1, R, false);
  }
  return 0;
}

int DigitPairSmall(Decision& d, Parts& p) {
  const int L = d.L(), R = d.R(), T = d.T(), B = d.B(), W = d.w();
  const int off = TopBumpEnd(d.ctx.profiles, L, R);
  if (!(W >= 12 && W <= 20 && off >= 4 && off <= 12)) return 0;
  const int prev = Prev(d);
  if (!(prev == DigitClass(1) || prev == DigitClass(2) || prev == DigitClass(3))) return 0;
  const CharRecord* before = d.P(2);
  const int yue = SplitRuleClasses().yue;
  if (before == nullptr || !(before->classes[0] == yue || before->classes[1] == yue)) return 0;
  const LineReadingState& line = d.ctx.line;
  const SegmentBox tight = TightSegmentBox(line.labels, line.label_width, line.label_height, L + off + 2, T, R, B,
                                           d.q, d.q);
  if (tight.right < tight.left || !(tight.top > T + 3 || tight.bottom < B - 4)) return 0;
  const Part x = p.Own(L, L + off);
  const Part y = p.Read(0, 0, tight.left, tight.right, tight.top, tight.bottom);
  if (x.one() && y.Among(SplitRuleClasses().ri, 4) && y.score() < 100)
    return p.Both(x, L, L + off, y, tight.left, tight.right, false);
  return 0;
}

int SplitDigitPair(Decision& d) {
  const CharRecord* last = d.P(1);
  if (!(d.records() > 0 && d.s0() > 120 && d.w() > 21)) return 0;
  const CharRecordList& list = d.ctx.line.records;
  bool year_2001 = false;
  if (list.count >= 4) {
    // Counts from the end, so at(1) is the last record. The test for four records keeps the index
    // from going negative.
    const auto at = [&list](int k) { return list.records[static_cast<std::size_t>(list.count - k)].classes[0]; };
    year_2001 = at(4) == DigitClass(2) && at(3) == DigitClass(0) && at(2) == DigitClass(0) && at(1) == DigitClass(1);
  }
  // Holds when "1" leads its runner-up clearly, by 51 or more: scores of 40 and 95 give 55 and
  // pass. A last record of "1" with a smaller lead stops the rule unless the line ends in 2001.
  const bool poor_one = last->classes[0] == DigitClass(1) && last->scores[1] - last->scores[0] >= 51;
  if (!(IsAlnumNotOne(last->classes[0]) || poor_one || year_2001)) return 0;
  Parts p(d);
  for (int (*step)(Decision&, Parts&) : {DigitPairAtTopBump, DigitPairAtBottomValley, DigitPairAtTopValley,
                                         DigitPairSmall})
    if (step(d, p) == 1) return 1;
  return 0;
}

int SplitThreeDay(Decision& d) {
  const CharRecord* last = d.P(1);
  if (!(d.records() > 0 && d.s0() > 119 && Prev(d) == DigitClass(3) && std::abs(d.B() - RecordBottom(*last)) <= 7))
    return 0;
  Parts p(d);
  const int L = d.L(), R = d.R(), B = d.B(), lh = d.label_height();
  // Finds the first column from L + 2 on whose bottom profile reaches label height - B + 5: with a
  // height of 60 and B = 50, that is 15. If none does, c stays -1 and the range test below rejects
  // it.
  int c = -1;
  for (int x = L + 2; x <= R && c < 0; ++x)
    if (p.Bottom(x) + B - lh >= 5) c = x;
  if (c <= L || c > R) return 0;
  const RuleClasses& k = SplitRuleClasses();
  const Part x = p.Own(L, c - 1), y = p.Own(c, R);
  // Both orders of "1" and ri are accepted, since the stroke may stand on either side of the cut.
  // A 0 is accepted only after yue and 3, whatever y reads as.
  const bool accept = (x.one() && y.Is(k.ri)) || ((x.Is(k.ri) || x.Is(k.zhi)) && y.one()) ||
                      (x.Is(DigitClass(0)) && Prev2(d) == k.yue);
  return accept ? p.Both(x, L, c - 1, y, c, R, false) : 0;
}

int SplitOneDay(Decision& d) {
  if (!(d.records() > 0 && d.s0() > 80 && IsDigitClass(Prev(d)))) return 0;
  const int L = d.L(), R = d.R(), T = d.T(), aw = d.alpha_width();
  const int o = TopBumpEnd(d.ctx.profiles, L, R);
  // A "1" fused with ri can be read as sao, so that class opens the rule at any width, provided
  // the bump ends 5 to 9 columns in.
  const bool sao = d.c0() == SplitRuleClasses().sao && o >= 5 && o <= 9;
  // Otherwise the width must show that two characters are joined: an alpha width of 16 asks for at
  // least 24 columns.
  const bool wide = d.w() >= aw + 8 && aw > 14 && aw < 25 && o >= 3;
  if (!(sao || wide)) return 0;
  Parts p(d);
  const int c = L + o;
  const Part x = p.Own(L, c - 1), y = p.Own(c, R);
  return x.one() && y.Among(SplitRuleClasses().ri, 4) && y.top() >= T + 7 ? p.Both(x, L, c - 1, y, c, R, false) : 0;
}

int SplitAddressNumber(Decision& d) {
  if (!(d.q + 1 == d.s && d.w() > 60 && d.hanzi_width < 30 && d.s0() > 120 && d.line_index() > 2)) return 0;
  const int L = d.L(), c = TopJumpColumn(d.ctx.profiles, L, d.R());
  // The distance is tested before anything is read, so a jump outside 6..13 columns costs no
  // classification.
  if (!(c - L > 5 && c - L < 14)) return 0;
  Parts p(d);
  const Part x = p.Own(L, c - 1);
  return x.one() && x.score() < 80 && x.score() < d.s0() - 50 ? p.SplitAt(c - 1, x) : 0;
}

int SplitHalfByWidth(Decision& d) {
  const int W = d.w(), hw = d.hanzi_width;
  // With a hanzi width of 36, W may be 64..80, which is two characters side by side.
  if (!(std::abs(W - 2 * hw) <= 8 && hw > 30 && hw < 60 && d.s0() > 120)) return 0;
  Parts p(d);
  int c = d.L() + W / 2;
  // A bottom profile that is level over three columns suggests a stroke crossing the middle, so
  // the cut moves three columns left.
  if (p.Bottom(c - 1) == p.Bottom(c) && p.Bottom(c) == p.Bottom(c + 1)) c -= 3;
  const Part x = p.Own(d.L(), c);
  return x.score() < d.s0() - 10 ? p.SplitAt(c, x) : 0;
}

int SplitWideByPitch(Decision& d) {
  const int L = d.L(), R = d.R(), W = d.w(), H = d.h(), hw = d.hanzi_width, own = d.s0();
  Parts p(d);
  // The search starts 38 columns in, and adding 38 turns its result back into an offset from L.
  const int g = 38 + DeepestTopGapFirst(d.ctx.profiles, L + 38, R);
  if (hw <= g && g < hw + 6 && W > hw + 11 && W > 40 && own > 100 && d.g(1) == 0) {
    const Part x = p.Own(L, L + g);
    if (x.score() < 100 && x.score() < own - 20 && x.level1()) return p.SplitAt(L + g, x);
  }
  if (W >= 96 && H >= 31 && H <= 59) {
    // Estimates how many nearly square characters fit: W = 130 and H = 40 give 150 / 41 = 3 pieces
    // and a pitch of 43. The cut then moves to a valley near that pitch.
    const int pieces = (W + H / 2) / (H + 1);
    if (pieces <= 0) return 0;
    const int pitch = W / pieces;
    const int o = MarginValleyColumn(d.ctx.profiles, L + pitch);
    const Part at_pitch = p.Own(L, o - 1);
    // An earlier gap may replace the pitch cut if it lies at 80% or more of the distance: for o -
    // L = 50, g may be 40..49. It must also read well where the pitch cut reads badly.
    if (g > 39 && 5 * g >= 4 * (o - L) && g < o - L) {
      const Part first = p.Own(L, L + g);
      if (first.level1() && first.score() <= 55 && at_pitch.score() > 99 && at_pitch.cls() < 6722)
        return p.SplitAt(L + g, first);
    }
    // No score is tested here: a segment this wide is cut at the pitch even when the piece reads
    // badly.
    return p.SplitAt(o - 1, at_pitch);
  }
  const LineReadingState& line = d.ctx.line;
  if (d.q == 0 && d.line_index() == line.last_line_index - 1 && W >= 61 && W > 2 * H && own >= 121) {
    const int f = DeepestTopGapFirst(d.ctx.profiles, L, R);
    if (f < 6 || f > 29) return 0;
    const Part x = p.Own(L, L + f);
    return x.one() ? p.SplitAt(L + f, x) : 0;
  }
  return 0;
}

// A digit printed in the next cell low beside the last two records.
int SplitDigitAfterYear(Decision& d) {
  const int aw = d.alpha_width(), T = d.T(), B = d.B();
  const CharRecord *last = d.P(1), *before = d.P(2);
  if (!(d.records() > 1 && (d.w() >= aw + 8 || aw == 0))) return 0;
  if (!(IsDigitClass(before->classes[0]) && before->scores[0] <= 80 && RecordAmong(last, SplitRuleClasses().nian, 3)))
    return 0;
  // The segment must start level with the digit and end level with the nian record, which itself
  // starts at least 10 rows lower.
  if (!(std::abs(T - before->top) <= 3 && last->top > T + 9 && std::abs(RecordBottom(*last) - B) <= 3)) return 0;
  Parts p(d);
  // Only a box of alpha width and height from the top left corner is read, so what follows the
  // digit does not disturb the reading.
  const Part x = p.Read(0, 0, d.L(), d.L() + aw, T, T + d.alpha_height());
  return x.alnum() && x.score() < 70 && d.g() > 20 ? p.SplitAt(d.L() + aw, x) : 0;
}

int SplitDigitAfterMonth(Decision& d) {
  const int aw = d.alpha_width(), T = d.T(), B = d.B();
  const CharRecord *last = d.P(1), *before = d.P(2);
  if (!(d.records() > 1 && (d.w() >= aw + 8 || aw == 0))) return 0;
  if (!(IsDigitClass(last->classes[0]) && last->scores[0] <= 80 && RecordAmong(before, SplitRuleClasses().yue, 3)))
    return 0;
  // The records have changed roles: the digit is now the last one and sits lower, while the yue
  // before it starts level with T.
  if (!(last->top > T + 4 && std::abs(T - before->top) <= 3 && std::abs(RecordBottom(*last) - B) <= 3)) return 0;
  Parts p(d);
  // The rows run from the top of the last digit down to B, because the new digit is expected at
  // the height of its neighbour.
  const Part x = p.Read(0, 0, d.L(), d.L() + aw, last->top, B);
  return x.alnum() && x.score() < 75 ? p.SplitAt(d.L() + aw, x) : 0;
}

// The order is a priority: the first rule that returns 1 ends the pass, so the general width rules
// come after those that rely on date characters.
constexpr Rule kDateRules[] = {
    SplitDayOfMonth,  SplitDigitPair,   SplitThreeDay,       SplitOneDay,          SplitAddressNumber,
    SplitHalfByWidth, SplitWideByPitch, SplitDigitAfterYear, SplitDigitAfterMonth,
};

}  // namespace

int DateLineSplitRules(Decision& d) {
  // Below 15 columns no rule is tried, so nothing is read.
  if (d.w() < 15) return 0;
  for (Rule r : kDateRules)
    if (r(d) == 1) return 1;
  return 0;
}

}  // namespace mirrit::idcard
