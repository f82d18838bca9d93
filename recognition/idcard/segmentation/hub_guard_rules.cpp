// Guard rules of the hub, tried before a segment is classified: specks and
// stray marks at the line's start and end, and ink far right of the text.
// A rule that needs a record or segment that does not exist does not apply.
#include <cstdlib>

#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
namespace {

using D = const Decision&;

// Dereferences P(1) without a test, so a caller has to establish first that the record exists, as
// SecondLast and the P(1) checks in the Last rules do.
int P1Bottom(D d) { return d.P(1)->top + d.P(1)->height; }
// Columns from the end of the last record to Q; from column 0 without one.
int DistanceAfterP1(D d) { return d.P(1) ? d.L() - d.P(1)->left - d.P(1)->width : d.L(); }
// Needs both records. The callers test P(2) before they reach this call, and && and || stop them
// from evaluating it otherwise.
int GapP2P1(D d) { return d.P(1)->left - d.P(2)->left - d.P(2)->width; }
bool Last(D d) { return d.q == d.s - 1; }
// The test of P(1) belongs here because the rules built on SecondLast dereference the record with
// no check of their own.
bool SecondLast(D d) { return d.q == d.s - 2 && d.P(1) != nullptr; }
// The required gap shrinks near the right end. With the last record ending at column 590, a
// segment at 710 is 120 away and qualifies, while the same 120 at column 600 does not. The record
// count comes first, and SmallHighFarRight and TallHighFarRight rely on it when they read P(1).
bool FarRight(D d) {
  if (d.records() <= 4) return false;
  const int dist = DistanceAfterP1(d);
  return dist > 200 || (dist > 100 && d.L() > 700);
}

bool TallNeighbourAtStart(D d) { return d.q == 0 && d.w() <= 8 && d.Exists(1) && d.h(0) > d.h(1) + 15 && d.h(1) > 30; }
bool SliverBeforeText(D d) {
  return d.q == 0 && d.w() <= 8 && d.Exists(1) && d.g(1) > 25 && d.w() < 5 && d.h(1) > 10 &&
         !MarkIsDigitNotOne(d.mark(1)) && d.mark(1) != '1' && !MarkIsDigitNotOne(d.mark(2)) && d.mark(2) != '1';
}
bool LowTailOfNameLine(D d) {
  return d.line_index() == 0 && d.records() >= 5 && d.P(2) && d.q > 5 && d.g() > 150 && d.T() - d.P(1)->top > 30 &&
         GapP2P1(d) < 70;
}
// The fixed limit of 45 takes over once hanzi_height() exceeds 35; below that the relative limit
// is the lower one, such as 40 for a hanzi height of 30.
bool TallSliverFarRight(D d) { return FarRight(d) && d.w() <= 15 && (d.h() > d.hanzi_height() + 10 || d.h() > 45); }
bool SpeckBeforeTallFarRight(D d) {
  return FarRight(d) && d.w() <= 6 && d.h() <= 8 && d.SpanValid(2) && d.H(2) > d.hanzi_height() + 15;
}
bool SmallHighFarRight(D d) {
  return FarRight(d) && d.w() <= 15 && d.h() <= 15 && d.SpanValid(2) && d.P(1)->top - d.Tk(2) > 30;
}
// The floor on hanzi_height() keeps a very low estimate from turning ordinary strokes into tall
// ones: the smallest height that can match is 52.
bool TallHighFarRight(D d) {
  return FarRight(d) && d.SpanValid(2) && d.P(1)->top - d.Tk(2) > 30 && d.h() > d.hanzi_height() + 20 &&
         d.hanzi_height() > 30;
}
// Without a record the distance is d.L() itself, so a sole segment beyond column 500 also stops
// the line. The null test of P(2) must stay ahead of GapP2P1.
bool LoneMarkFarRight(D d) {
  return Last(d) && DistanceAfterP1(d) > 150 && d.L() > 500 && (d.P(2) == nullptr || GapP2P1(d) < 150);
}
bool ThinLastAfterGap(D d) { return Last(d) && d.g() > 20 && d.w() < 8; }
// The height limit is three fifths of the last record in integer arithmetic: a record 32 high
// gives 96 / 5 = 19.
bool LowLastSpeck(D d) { return Last(d) && d.P(1) && d.g() > 15 && d.w() < 6 && d.h() <= 3 * d.P(1)->height / 5; }
bool LastFarRight(D d) { return Last(d) && d.g() > 50 && d.L() > 650; }
bool HighNarrowLast(D d) {
  return Last(d) && d.P(1) && P1Bottom(d) - d.B() > 20 && d.w() < 12 && d.g() > 80 && d.L() > 500;
}
bool HighLastOfNameLine(D d) {
  return Last(d) && d.line_index() == 0 && d.P(1) && P1Bottom(d) - d.B() > 20 && d.P(1)->top - d.T() > 10 &&
         d.L() > 450 && d.g() > 40;
}
bool FarAboveLast(D d) { return Last(d) && d.P(1) && P1Bottom(d) - d.B() > 40; }
bool TrailingSpeck(D d) { return Last(d) && d.w() <= 12 && d.h() <= 13 && d.g() > 10; }
// The excess height needed depends on the gap. For a hanzi height of 42, a height of 63 is enough
// alone, while 53 to 62 also needs d.g() above 80.
bool TallStrokeAtEnd(D d) {
  return Last(d) && d.h() > 3 * d.w() && d.hanzi_height() > 40 &&
         (d.h() > d.hanzi_height() + 20 || (d.h() > d.hanzi_height() + 10 && d.g() > 80));
}

// Q is the second-last segment, after a record.
bool SecondLastApart(D d) { return SecondLast(d) && DistanceAfterP1(d) >= 25; }
bool TwoSpecksAtEnd(D d) { return SecondLastApart(d) && d.w(1) <= 4 && d.w() <= 6; }
bool ThinPairAtEnd(D d) {
  return SecondLastApart(d) && d.w(1) <= 4 && d.g(1) > 100 && d.h() < d.hanzi_height() / 2 && d.h() < 18 &&
         d.w() < 15 && d.alpha_height() > 35;
}
bool SliverAndSpeckAtEnd(D d) { return SecondLastApart(d) && d.w() <= 4 && d.h(1) <= 6 && d.g() > 90 && d.g(1) > 15; }
// Positive when d.B() lies above the last record's bottom, negative when it lies below. It has no
// null test, so it is used behind SecondLast.
int Overhang(D d) { return P1Bottom(d) - d.B(); }
bool FarAboveSecondLast(D d) { return SecondLast(d) && Overhang(d) >= 40; }
bool HighSmallPair(D d) {
  return SecondLast(d) && Overhang(d) >= 25 && d.H(2) < d.hanzi_height() - 10 && DistanceAfterP1(d) >= 50 &&
         d.W(2) < d.stats().hanzi_width - 8;
}
// HighSmallPair is tried earlier and skips. This stop therefore takes effect when that rule fails,
// for example at a distance below 50, and with an overhang of 31 to 39, since FarAboveSecondLast
// takes 40 and more.
bool HighSmallPairLate(D d) {
  return SecondLast(d) && Overhang(d) > 30 && d.H(2) < 18 && d.W(2) < d.stats().hanzi_width - 20 && d.line_index() > 2;
}
bool LowShortAfterGap(D d) {
  return SecondLast(d) && d.g(1) > 30 && d.h() < d.hanzi_height() / 2 && d.g() > 120 && d.T() - d.P(1)->top > 20;
}
// The middle test equals Overhang(d) < -20, written out.
bool TallBelowText(D d) {
  return SecondLast(d) && d.h() > d.hanzi_height() + 25 && d.B() - d.P(1)->height - d.P(1)->top > 20 && d.w(1) < 6;
}
bool FarSecondLast(D d) { return SecondLast(d) && DistanceAfterP1(d) > 100; }
bool ShortLowPairFar(D d) { return FarSecondLast(d) && d.H(2) < d.hanzi_height() - 20 && d.Tk(2) - d.P(1)->top > 25; }
// Integer division sets the limit: a hanzi width of 40 gives 13, so the two widths may add up to
// 12 at most.
bool NarrowLowPairFar(D d) {
  return FarSecondLast(d) && d.w() + d.w(1) < d.stats().hanzi_width / 3 && d.Tk(2) - d.P(1)->top > 25;
}
// The offset counts in both directions, unlike in the two rules before it, which accept only a
// pair lower than the record's top.
bool SmallOffsetPairFar(D d) {
  return FarSecondLast(d) && d.W(2) < d.P(1)->width / 2 && d.W(2) < 20 && std::abs(d.Tk(2) - d.P(1)->top) >= 14 &&
         d.w() < 8 && d.w(1) < 8;
}
// An overhang of 40 or more has already been skipped by FarAboveSecondLast, so this stop is
// reached with 21 to 39.
bool HighSliverFar(D d) {
  return FarSecondLast(d) && d.w(1) < 18 && d.B() < d.T(1) - 5 && d.w() < 6 && Overhang(d) > 20;
}
bool LateFarRight(D d) { return d.q > 14 && d.R() > 650 && d.g() > 50; }
// LateFarRight does not look at the records, so P(1) has to be tested here before its top is read.
bool TallSliverLate(D d) {
  return LateFarRight(d) && d.P(1) && d.h() > 50 && d.w() <= 6 && d.alpha_height() <= 45 && d.P(1)->top - d.T() > 15;
}
bool SpecksLate(D d) {
  return LateFarRight(d) && d.h() < 20 && d.g(1) > 50 && d.w(1) <= 5 && d.w(2) <= 5 && d.w(3) <= 5 && d.q >= d.s - 4 &&
         d.alpha_width() == 0;
}
// A wide block (a photo edge or a stamp) followed by short marks.
bool BlockBeforeShortMarks(D d) {
  // The two height tests together make the block at least 8 higher than a hanzi: with a label
  // height of 40 it has 37 or more and the hanzi 29 or less.
  if (!(d.g() > 50 && d.w() > 100 && d.w() < 130 && d.h() >= d.label_height() - 3 &&
        d.hanzi_height() < d.label_height() - 10))
    return false;
  int following = 0, short_ones = 0;
  for (int i = 1; d.Exists(i); ++i) {
    ++following;
    // A height below 15 is short in any position. Heights of 15 to 21 count only when T(i) is
    // under 6 and the line's hanzi are higher than 35.
    if (d.h(i) < 15 || (d.h(i) < 22 && d.T(i) < 6 && d.hanzi_height() > 35)) ++short_ones;
  }
  // With 16 segments and q = 10 there are five after the block and at least four must be short, so
  // one longer segment is tolerated. The minimum of four keeps the rule from firing near the
  // line's end.
  return following > 0 && short_ones >= 4 && short_ones >= d.s - d.q - 2;
}

// The predicates are plain functions without state, which lets the table be constexpr.
struct GuardRule {
  bool (*applies)(D);
  HubStep step;
};

// Order matters where a skip rule and a stop rule can both match, because the first match decides.
// A last segment that fits TallSliverFarRight is skipped, although a later rule such as
// LastFarRight would stop the line. Place a new rule with this in mind.
constexpr GuardRule kGuardRules[] = {
    {.applies = TallNeighbourAtStart, .step = HubStep::kSkip},
    {.applies = SliverBeforeText, .step = HubStep::kSkip},
    {.applies = LowTailOfNameLine, .step = HubStep::kStop},
    {.applies = TallSliverFarRight, .step = HubStep::kSkip},
    {.applies = SpeckBeforeTallFarRight, .step = HubStep::kSkip},
    {.applies = SmallHighFarRight, .step = HubStep::kSkip},
    {.applies = TallHighFarRight, .step = HubStep::kSkip},
    {.applies = LoneMarkFarRight, .step = HubStep::kStop},
    {.applies = ThinLastAfterGap, .step = HubStep::kStop},
    {.applies = LowLastSpeck, .step = HubStep::kStop},
    {.applies = LastFarRight, .step = HubStep::kStop},
    {.applies = HighNarrowLast, .step = HubStep::kStop},
    {.applies = HighLastOfNameLine, .step = HubStep::kStop},
    {.applies = FarAboveLast, .step = HubStep::kStop},
    {.applies = TrailingSpeck, .step = HubStep::kStop},
    {.applies = TallStrokeAtEnd, .step = HubStep::kStop},
    {.applies = TwoSpecksAtEnd, .step = HubStep::kStop},
    {.applies = ThinPairAtEnd, .step = HubStep::kStop},
    {.applies = SliverAndSpeckAtEnd, .step = HubStep::kStop},
    {.applies = FarAboveSecondLast, .step = HubStep::kSkip},
    {.applies = HighSmallPair, .step = HubStep::kSkip},
    {.applies = HighSmallPairLate, .step = HubStep::kStop},
    {.applies = LowShortAfterGap, .step = HubStep::kSkip},
    {.applies = TallBelowText, .step = HubStep::kSkip},
    {.applies = ShortLowPairFar, .step = HubStep::kStop},
    {.applies = NarrowLowPairFar, .step = HubStep::kStop},
    {.applies = SmallOffsetPairFar, .step = HubStep::kStop},
    {.applies = HighSliverFar, .step = HubStep::kStop},
    {.applies = TallSliverLate, .step = HubStep::kStop},
    {.applies = SpecksLate, .step = HubStep::kStop},
    {.applies = BlockBeforeShortMarks, .step = HubStep::kStop},
};
// Adding or removing a rule needs this count changed too, so an entry cannot drop out of the table
// unnoticed.
static_assert(std::size(kGuardRules) == 31);

}  // namespace

// Evaluates the predicates in table order and returns at the first match, so later rules are not
// consulted. kGoOn means that no guard applied.
HubStep RunGuardRules(const Decision& d) {
  for (const GuardRule& rule : kGuardRules)
    if (rule.applies(d)) return rule.step;
  return HubStep::kGoOn;
}

}  // namespace mirrit::idcard
