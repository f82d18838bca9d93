// Merges of two segments. Each rule answers 1 (merged), 0 (no merge) or
// kGoOn (the next rule decides); t is the pair trial's score.
#include <cstdlib>

#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/merge_decisions.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kLevel1ClassCount;

namespace {

// Decides whether two neighbouring segments form one character. DecideMergeTwo walks kTwoRules in
// order and stops at the first answer other than kGoOn; if none comes, the answer is 0. Many early
// rules refuse pairs that are better left as two characters, and the later ones merge on
// combinations of gaps, size, class and score. They all work on the same pair trial, reached
// through the small helpers, where a lower score is better. Most merges go through MergeTrial(2),
// but AfterAlnum and SplitPairMiddle append records themselves, so an answer of 1 does not always
// mean a merged pair.
constexpr int kGoOn = -1;
constexpr int kNoPairReading = 200;
constexpr int kYi = 3222, kNian = 1953, kYue = 3417, kLiu = 1682, kWen = 2855, kZhi = 3578, kNv = 1987, kNan = 1927,
              kYe = 3217, kChuan = 383, kShui = 2551, kXie = 3034, kTong = 2733, kBei = 110, kHua = 1048, kDao = 501,
              kMen = 1822, kLin = 1654, kShi = 2457;

// Has no score limit, unlike the helper of the same name in merge_three.cpp, so callers that care
// about the score must test it separately.
bool Holds(const BoxResult& r, int cls, int n) {
  for (int i = 0; i < n; ++i)
    if (r.classes[static_cast<std::size_t>(i)] == cls) return true;
  return false;
}

// These helpers ask for the pair trial, so the rules usually put them after the plain geometry
// tests.
int PairClass(Decision& d) { return d.Trial(2).classes[0]; }
int PairScore(Decision& d) { return d.Trial(2).best_score; }
bool HanziPair(Decision& d) { return IsHanziClass(PairClass(d)); }
bool AlnumPair(Decision& d) { return IsAlnumMark(PairClass(d)); }
// The lower bound matters: a negative class id would otherwise pass as a level 1 hanzi.
bool Level1Pair(Decision& d) { return PairClass(d) >= 0 && PairClass(d) < kLevel1ClassCount; }
bool Unmarked(const Decision& d) { return d.mark() == 0 && d.mark(1) == 0; }

int NoPair(Decision& d) {
  // Must be the first rule, since the others read the second segment without checking that it
  // exists.
  if (d.q + 1 >= d.s || d.W(2) > 90) return 0;
  // A speck beside the top of a tall first segment is not joined to it.
  if (d.w(1) <= 3 && d.h(1) <= 6 && std::abs(d.T(1) - d.T()) <= 1 && d.h() > 25) return 0;
  return kGoOn;
}

// A tall narrow "1" before a hanzi or another digit (a serifed 1组, 11组 of
// an address, the day 14 of a dotted date) reads as a hanzi only poorly
// with its neighbour: the pair scores 155-314 on the independently drawn
// cards, where a hanzi whose left part reads "1" reads better whole than
// that part alone.
int TallOneBeforePoorPair(Decision& d) {
  // For h() = 36, w() may be at most 20. A pair at 170 is refused when the first segment alone
  // scores 90, but goes on when it scores 180.
  if (d.c0() == DigitClass(1) && 2 * d.w() <= d.h() + 4 && PairScore(d) > 150 && PairScore(d) > d.s0()) return 0;
  return kGoOn;
}

bool LateLine(const Decision& d) { return d.line_index() > 2 && d.line_index() < d.ctx.line.last_line_index - 1; }

// Once the first test passes, the answer is final: a merge in the narrow '7' and '8' cases,
// otherwise 0. Both exceptions need a low second segment, for example at most 26 for a
// hanzi_height() of 40.
int DigitFollows(Decision& d) {
  if (!(MarkIsDigitNotOne(d.mark(1)) && d.w() > 10)) return kGoOn;
  const int two_thirds = 2 * d.hanzi_height() / 3;
  if (d.mark(1) == '7' && d.h(1) <= two_thirds && d.alpha_width() == 0 && d.dW(2) <= 6 && LateLine(d) && d.s0() > 99 &&
      d.c0() < DigitClass(1) && d.g(1) <= 2) {
    if (PairScore(d) <= 80 && Level1Pair(d)) return d.MergeTrial(2);
  } else if (d.mark(1) == '8') {
    if (d.h(1) > two_thirds || d.alpha_width() != 0 || d.dW(2) > 6) return 0;
    if (LateLine(d) && d.s0() > 129 && d.g(1) <= 4 && PairScore(d) <= 80 && Level1Pair(d)) return d.MergeTrial(2);
  }
  return 0;
}

// Any nonzero mark on the second segment counts, not only a digit. A first reading at 200 or worse
// is too weak to keep the two apart.
int AlnumBeforeMark(Decision& d) { return IsAlnumMark(d.c0()) && d.s0() < 200 && d.mark(1) != 0 ? 0 : kGoOn; }

int WholeHanziAlready(Decision& d) {
  const int hw = d.stats().hanzi_width;
  // The first segment already has the size of a hanzi. With a hanzi width of 40 and w() = 40, a
  // square enough h() is 36 to 44, and the pair is refused from W(2) = 49 if the gap condition
  // also holds.
  return std::abs(d.w() - hw) <= 1 && d.w() + 8 < d.W(2) && (d.g(1) > 5 || d.g(2) < 100) &&
                 std::abs(d.w() - d.h()) <= d.w() / 10
             ? 0
             : kGoOn;
}

int TallOne(Decision& d) {
  if (!(d.c0() == DigitClass(1) && std::abs(d.B(1) - d.B()) <= 2 && d.h() > 25)) return kGoOn;
  if (MarkSetNotOne(d.mark(2)) && d.w(1) <= 5 && d.h(1) < 5) return 0;
  // Two ones of nearly equal height with a clear gap stay two characters.
  if (d.mark(1) == '1' && std::abs(d.h(1) - d.h()) <= 2 && d.g(1) > 10) return 0;
  return kGoOn;
}

int AfterSexWord(Decision& d) {
  const CharRecord* p = d.P(1);
  // After kNv or kNan, two segments of similar, full width are kept as separate characters.
  if (d.records() > 1 && p && (p->classes[0] == kNv || p->classes[0] == kNan) && d.w() > 18 && d.w(1) > 19 &&
      std::abs(d.w() - d.w(1)) < 6)
    return 0;
  return kGoOn;
}

int AfterAlnum(Decision& d) {
  const CharRecord* p = d.P(1);
  if (!(p && IsAlnumMark(p->classes[0]))) return kGoOn;
  if (MarkSetNotOne(d.mark(1)) && d.w() > 20) return 0;
  if (std::abs(d.Tk(2) - p->top) <= 2 && p->scores[0] < 80 && d.Bk(2) - (p->top + p->height) > 9) return 0;
  const CharRecord* p2 = d.P(2);
  // TrialMade(2) comes before PairClass, so this case relies on a trial that already exists. Among
  // the rules above, TallOneBeforePoorPair can ask for one and still go on, for example with a
  // pair at 210 and a first segment at 220.
  if (p2 && p->classes[0] == DigitClass(3) && p2->classes[0] == kYue && d.h(1) <= 5 && d.w(1) <= 6 &&
      d.c0() == DigitClass(1) && d.TrialMade(2) && PairClass(d) != DigitClass(0) && PairScore(d) >= 201 &&
      d.g(1) == 0) {
    // Only the first segment is recorded, and q stays where it is. The 1 returned here says that a
    // record was appended, not that two segments were joined.
    AppendTightRecord(d.ctx, d.q, d.q, d.single(), d.hanzi_width);
    return 1;
  }
  return kGoOn;
}

int PoorPairOfDigit(Decision& d) {
  // Judges the pair only if its trial was already made, so the outcome depends on what ran
  // earlier. Reordering the table can change it.
  return d.TrialMade(2) && PairScore(d) > 180 && d.s0() < 110 && IsAlnumMark(d.c0()) && d.h(1) <= 8 && d.w(1) < 9
             ? 0
             : kGoOn;
}

int BelowYue(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p && p->classes[0] == kYue && p->top - d.T() > 15 && d.h() > 40 && p->top != p->height &&
      std::abs(d.T(1) - p->top) <= 3)
    return 0;
  return kGoOn;
}

// A date word touching a digit (or the reverse) cut at the pair's middle.
int SplitPairMiddle(Decision& d) {
  if (!(d.w() <= 25 && d.w(1) > 11 && d.w(1) <= 40 && d.g(1) < 1)) return kGoOn;
  // With L() = 100 and R(1) = 141, m is 120: the left window covers 100 to 120, the right one 121
  // to 141.
  const int m = (d.L() + d.R(1)) / 2;
  const int16_t top = static_cast<int16_t>(d.Tk(2)), bottom = static_cast<int16_t>(d.Bk(2));
  const BoxResult left =
      d.Classify(0, m < d.L(1) ? 0 : 1, {static_cast<int16_t>(d.L()), top, static_cast<int16_t>(m), bottom});
  // Copied by value because the next Classify replaces ctx.tight_box, and both boxes are needed
  // for the records.
  const SegmentBox left_box = d.ctx.tight_box;
  const BoxResult right = d.Classify(0, 1, {static_cast<int16_t>(m + 1), top, static_cast<int16_t>(d.R(1)), bottom});
  const SegmentBox right_box = d.ctx.tight_box;
  const bool date_then_digit =
      (left.classes[0] == kYue || left.classes[0] == kNian) && IsAlnumMark(right.classes[0]) && right.best_score < 70;
  // The two directions differ in strictness: here kYue may be any of the first four candidates,
  // whereas a leading date word must be the top one.
  const bool digit_then_yue = IsAlnumMark(left.classes[0]) && left.best_score < 90 && Holds(right, kYue, 4);
  // A box whose right lies before its left is empty and must not become a record.
  if (!(date_then_digit || digit_then_yue) || left_box.right < left_box.left || right_box.right < right_box.left)
    return kGoOn;
  // Left before right keeps the records in reading order.
  AppendCharRecord(d.ctx.line, left_box, left, d.hanzi_width);
  AppendCharRecord(d.ctx.line, right_box, right, d.hanzi_width);
  // Two segments are used up, yet q moves by one, the same step as in WideSpan of merge_three.cpp.
  d.q += 1;
  return 1;
}

int WidePairNameLine(Decision& d) {
  const CharRecord* p = d.P(1);
  // Reached only for W(2) above 79, so in effect it covers 80 to 83. The test on records() has to
  // stay ahead of the reads through p.
  if (!(d.W(2) <= 83 && d.g(1) <= 4 && d.g(2) > 9 && d.line_index() == 0 && d.records() > 1 &&
        d.L() - p->left - p->width > 50))
    return kGoOn;
  const int t = PairScore(d), s0 = d.s0(), c = PairClass(d);
  // The pair must clearly beat the first segment. With s0 = 120 it needs less than 80; with s0 =
  // 180 a pair at 125 passes only if it also ends at s and is about as wide as the previous
  // record.
  if (Level1Pair(d) && ((t < s0 - 30 && t < 80) ||
                        (t < s0 - 40 && t < 130 && d.s == d.q + 2 && std::abs(d.W(2) - p->width) <= d.W(2) / 6)))
    return d.MergeTrial(2);
  if ((c == kShui && t < 100 && d.c0() > DigitClass(1)) || (c == kXie && t <= s0 - 20)) return d.MergeTrial(2);
  return kGoOn;
}

int WidePair(Decision& d) {
  const int W2 = d.W(2);
  if (W2 > 79) return WidePairNameLine(d);
  const bool wide = W2 >= 60 && d.g(1) > 0;
  const bool apart = d.g(2) > 50 && d.g() > 35;
  const bool overlapping = W2 < 80 && d.L(1) <= d.R() - 5 && d.g(2) > 50;
  if (!(wide || apart || overlapping)) return kGoOn;
  const int t = PairScore(d);
  // Two hanzi read poorly alone (a heavy print) also read poorly together:
  // a pair that is no reading at all (200 or worse, where the hub's
  // weakest pair merges end) does not win on being 20 better.
  if (HanziPair(d) && ((t <= 130 && W2 <= 60) || (t < d.s0() - 20 && t < kNoPairReading))) return d.MergeTrial(2);
  if (PairClass(d) == kChuan && W2 <= 40 && d.g() > 50 && d.g(2) > 50 && d.line_index() == 0 && d.g(1) <= 1)
    return d.MergeTrial(2);
  return kGoOn;
}

int SurnameLiu(Decision& d) {
  if (!((d.c0() == kWen || d.c0() == kZhi) && d.W(2) < 2 * d.H(2) && d.ctx.line.accepted_lines <= 2 && d.g(1) < d.g(2)))
    return kGoOn;
  const BoxResult& t = d.Trial(2);
  // Here the limit applies to best_score even when kLiu is only the second candidate;
  // SurnameOrEight in merge_three.cpp limits the score of kLiu itself.
  if ((t.classes[0] == kLiu || t.classes[1] == kLiu) && t.best_score <= 160) return d.MergeTrial(2);
  return kGoOn;
}

int SquarePair(Decision& d) {
  // For H(2) = 45 the tolerance is 50 / 10 = 5, so W(2) may be 40 to 50. The gap after the pair
  // must also be more than twice the inner one.
  if (!(d.g(1) < 5 && std::abs(d.W(2) - d.H(2)) <= (d.H(2) + 5) / 10 && 2 * d.g(1) < d.g(2) && d.g(2) > 5))
    return kGoOn;
  const int t = PairScore(d);
  // Has to precede the merges: a well read 3 beside a sizeable segment stays alone if joining
  // makes the score more than 30 worse.
  if (t - d.s0() > 30 && d.s0() < 100 && d.c0() == DigitClass(3) && d.w(1) > 10) return 0;
  if (t < 120 && HanziPair(d)) return d.MergeTrial(2);
  // kNian needs no score limit once the geometry above holds.
  if ((d.L(1) < d.R() && d.H(2) / 10 >= d.dW(2) && HanziPair(d)) || PairClass(d) == kNian) return d.MergeTrial(2);
  return kGoOn;
}

int CloseIsolatedPair(Decision& d) {
  if (!(d.g(1) <= 2 && d.g(2) >= 8 && (d.W(2) <= 29 || d.dW(2) <= d.W(2) / 10))) return kGoOn;
  const int t = PairScore(d);
  // When the first segment is a mere dot, a poor pair score suggests that it does not belong to
  // the second. These refusals must come before the hanzi merge below, which accepts nearly any
  // score.
  if (d.w() <= 5 && d.h() <= 5) {
    if (t > 180 && d.g(1) > 1) return 0;
    if (t > 140 && d.T() - d.T(1) > 30 && std::abs(d.stats().hanzi_width - d.w(1)) <= 1 && d.g(2) > 5) return 0;
    if (t > 150 && d.w() < 5 && d.h() < 5 && std::abs(d.w(1) - d.alpha_width()) < 2) return 0;
  }
  if (HanziPair(d)) {
    // At the start of the first line, a low pair needs a score of 120 or better. With
    // hanzi_height() = 40, low means H(2) up to 30.
    if (d.q == 0 && d.line_index() == 0 && 4 * d.H(2) <= 3 * d.hanzi_height() && t > 120) return 0;
    return d.MergeTrial(2);
  }
  if (AlnumPair(d)) {
    // A gap of 1 or less merges at any score; at exactly 2 the class, size and score conditions
    // below apply.
    if (d.g(1) <= 1) return d.MergeTrial(2);
    if (d.g(1) == 2 && ((PairClass(d) == DigitClass(0) && std::abs(d.W(2) - d.alpha_width()) <= 2 && t < 140) ||
                        (d.W(2) < 12 && d.g() > 50 && d.g(2) > 49 && d.q + 1 < d.s - 1 && t < 200)))
      return d.MergeTrial(2);
  }
  return kGoOn;
}

int NameLinePair(Decision& d) {
  // Requires the opposite height condition to the refusal in CloseIsolatedPair: H(2) must exceed
  // three quarters of hanzi_height().
  if (std::abs(d.W(2) - d.stats().hanzi_width) <= (d.W(2) + 5) / 10 && d.g(1) <= 2 && d.line_index() == 0 && d.q > 2 &&
      4 * d.H(2) > 3 * d.hanzi_height() && Level1Pair(d) && PairScore(d) < 100)
    return d.MergeTrial(2);
  return kGoOn;
}

int PitchPair(Decision& d) {
  // The pair fits the expected size while adding a third segment misses it by more than 12. No
  // score limit applies.
  if (d.g(1) <= 2 && d.g(2) >= 4 && d.dW(2) <= 3 && d.dP2() <= 3 && d.SpanValid(3) && d.dW(3) > 12 && HanziPair(d))
    return d.MergeTrial(2);
  return kGoOn;
}

int SquareHanziPair(Decision& d) {
  const int H2 = d.H(2);
  if (!(H2 / 6 >= std::abs(d.W(2) - H2) && d.g(1) < 15)) return kGoOn;
  const int t = PairScore(d), s0 = d.s0();
  const BoxResult& pair = d.Trial(2);
  // A dot-sized second segment does not turn a good level 1 hanzi into a rarer or clearly worse
  // reading.
  if (d.w(1) <= 5 && d.h(1) <= 5 && d.c0() >= 0 && d.c0() < kLevel1ClassCount &&
      ((PairClass(d) > kLevel1ClassCount && s0 + 5 < t) || (s0 + 25 < t && s0 <= 65 && d.w() > 34)))
    return 0;
  if (IsHanziClass(d.c0()) && t >= 151 && s0 <= 69) return 0;
  // For a first reading at 60, a pair at 100 is already refused, being 40 worse. From 110 upwards
  // the pair must be more than 80 worse.
  if (d.c0() >= DigitClass(0) && d.c0() < 6756 && d.c0() != DigitClass(1) && (t - s0 > 80 || (t - s0 > 39 && s0 < 110)))
    return 0;
  if ((d.g(1) == 0 || Holds(pair, kTong, 4)) && t <= 179) return d.MergeTrial(2);
  const bool looks_whole = (PairClass(d) == kBei || PairClass(d) == kHua || Holds(pair, kDao, 4)) && t <= 119;
  // Since the pair reads kMen here, only kDao among the first four candidates can set looks_whole
  // and hold back these two merges.
  if (!looks_whole && PairClass(d) == kMen) {
    if (t < 100 && d.g(1) <= 6 && d.w(1) - d.w() > 6) return d.MergeTrial(2);
    if (t < 120 && std::abs(d.g(2) - d.g()) <= 3 && d.g() > 5 && d.g(2) > 5 && d.W(2) <= 35 && d.mark() != '1' &&
        d.mark(1) != '1')
      return d.MergeTrial(2);
  }
  // From here on, size requirements grow as the class or score becomes less certain.
  if (t <= 80 && PairClass(d) != kYi && PairClass(d) != DigitClass(0)) return d.MergeTrial(2);
  if (d.g(1) <= 4 && HanziPair(d) && (H2 + 5) / 10 >= d.dP2() && (H2 + 5) / 10 >= d.dW(2)) return d.MergeTrial(2);
  if (Level1Pair(d) && t <= 99 && d.dP2() <= 3 && d.dW(2) <= 3) return d.MergeTrial(2);
  if (PairClass(d) == kLin && t <= 84 && 4 * d.h() < 3 * d.h(1) && d.dP2() <= 3 && d.g(1) <= 2) return d.MergeTrial(2);
  return kGoOn;
}

int ShiBesideWide(Decision& d) {
  const int hw = d.stats().hanzi_width;
  if (d.H(2) / 6 >= d.dW(2) && d.dP2() <= 5 && d.SpanValid(3) && hw + 20 < d.W(3) && d.W(3) > 50 && d.h(1) < 10 &&
      PairClass(d) == kShi)
    return d.MergeTrial(2);
  return kGoOn;
}

int PairBeforeWide(Decision& d) {
  const int hw = d.stats().hanzi_width;
  // The pair fits one hanzi, but a third segment would overshoot: with a hanzi width of 40, dW(2)
  // may be 4 and W(3) must exceed 60.
  if (!(hw / 10 >= d.dW(2) && d.SpanValid(3) && hw + 20 < d.W(3) && d.W(3) > 50 && std::abs(d.W(2) - d.w(2)) <= 5 &&
        d.q > 1 && d.q < d.s - 2))
    return kGoOn;
  const int t = PairScore(d), s0 = d.s0();
  if (t - s0 > 50 && d.w() > 30) return 0;
  if (HanziPair(d)) {
    if (t > 140 && d.c0() == DigitClass(4) && PairClass(d) > kLevel1ClassCount && d.g(1) > 14 && 3 * d.w(1) < d.h(1) &&
        s0 < 130)
      return 0;
    // Any score is accepted here, so the two refusals above are the only brakes on a poor hanzi
    // reading.
    return d.MergeTrial(2);
  }
  if (AlnumPair(d) && std::abs(d.W(2) - d.alpha_width()) <= 2 && t < 100) return d.MergeTrial(2);
  return kGoOn;
}

int SpacedPair(Decision& d) {
  if (!(d.g(1) <= 5 && d.g() > 7 && d.g(2) > 7)) return kGoOn;
  const int t = PairScore(d);
  if (PairClass(d) == kMen && t < 150) return d.MergeTrial(2);
  if (HanziPair(d) && t < 130 && d.g(2) > 15 && d.g() > 15) return d.MergeTrial(2);
  const CharRecord* p = d.P(1);
  if (p && IsDigit(p->classes[0]) && d.Tk(2) - d.T(2) > 2 && MarkSetNotOne(d.mark(2)) && Holds(d.Trial(2), kYue, 2))
    return d.MergeTrial(2);
  return kGoOn;
}

// A shared size gate for four rules. A 0 from one of them ends the whole decision, while kGoOn
// from all four returns to the outer table. For H2 = 42, W(2) must lie between 35 and 49.
int HanziSizedPair(Decision& d) {
  const int H2 = d.H(2);
  if (!(H2 / 6 >= d.dW(2) && H2 / 6 >= d.dP2() && std::abs(d.W(2) - H2) < H2 / 5 && (d.dW(2) < 6 || d.dP2() <= 5)))
    return kGoOn;
  using Rule = int (*)(Decision&);
  for (Rule rule : {SquareHanziPair, ShiBesideWide, PairBeforeWide, SpacedPair})
    if (const int r = rule(d); r != kGoOn) return r;
  return kGoOn;
}

int MenAfterOne(Decision& d) {
  const int m2 = d.mark(2);
  // Corrects a first segment read as a weak 1 before a digit: the pair must read kMen below 65.
  if (std::abs(d.W(2) - d.H(2)) <= d.H(2) / 5 + 2 && d.g(1) <= 3 && m2 >= '2' && m2 <= '9' && d.c0() == DigitClass(1) &&
      d.s0() > 100 && PairClass(d) == kMen && PairScore(d) < 65)
    return d.MergeTrial(2);
  return kGoOn;
}

int WideNextPair(Decision& d) {
  // Close to the geometry of PairBeforeWide but without its limits on q; wide gaps on both sides
  // replace them.
  const int hw = d.stats().hanzi_width;
  if (hw / 10 >= d.dW(2) && d.SpanValid(3) && hw + 20 < d.W(3) && d.W(3) > 50 && d.g(1) <= 5 && d.g() > 19 &&
      d.g(2) > 19 && PairClass(d) >= 0 && PairClass(d) < 6720)
    return d.MergeTrial(2);
  return kGoOn;
}

int NarrowHanziPair(Decision& d) {
  if (!(d.g(1) <= 3 && d.g() > 7 && d.g(2) > 10 && d.W(2) < 35)) return kGoOn;
  const int t = PairScore(d);
  const CharRecord* p = d.P(1);
  if (AlnumPair(d) && p && IsAlnumMark(p->classes[0]) && d.Tk(2) - d.T(2) > 8 && d.mark(2) == '3')
    return d.MergeTrial(2);
  // From 90 to 109 the pair merges only if the first segment was read as an unmarked 1 and scored
  // worse than the pair.
  if (HanziPair(d) && (t < 90 || (t < 110 && d.c0() == DigitClass(1) && d.mark(1) == 0 && t < d.s0())))
    return d.MergeTrial(2);
  return kGoOn;
}

int SquareBeforeGap(Decision& d) {
  if (d.g(2) > 25 && d.q < d.s - 2 && d.g(1) <= 3 && std::abs(d.W(2) - d.H(2)) <= 6 && PairScore(d) < 150)
    return d.MergeTrial(2);
  return kGoOn;
}

int TouchingPair(Decision& d) {
  if (!(d.g(1) == 0 && d.g(2) > 3 && 2 * d.W(2) < 3 * d.H(2) && (d.W(2) < 65 || d.stats().hanzi_width > 50)))
    return kGoOn;
  const int t = PairScore(d);
  // The first two conditions merge on size alone; segments that overlap by more than 3 columns
  // still need a score below 200.
  if ((d.g(2) > 4 && 2 * d.W(2) < 3 * d.stats().hanzi_width) || std::abs(d.W(2) - d.alpha_width()) <= 3 ||
      (d.L(1) + 3 < d.R() && t < 200))
    return d.MergeTrial(2);
  if ((d.g(2) > 10 && d.W(2) / 8 >= std::abs(d.W(2) - d.w(2)) && d.q + 2 < d.s) ||
      (t < 60 && PairClass(d) != DigitClass(1) && PairClass(d) != kYi) || (t < 120 && PairClass(d) == kNian))
    return d.MergeTrial(2);
  return kGoOn;
}

int AlphaWidePair(Decision& d) {
  if (!(Unmarked(d) && d.g(1) <= 7 && std::abs(d.W(2) - d.alpha_width()) <= 4)) return kGoOn;
  const int t = PairScore(d);
  const CharRecord* p = d.P(1);
  // Must come first, because the merges below include one for touching segments that looks at
  // neither class nor score.
  if (t >= d.s0() + 20 && t > 199 && p && IsAlnumMark(p->classes[0])) return 0;
  if (AlnumPair(d) && (d.g(1) < 5 || t < 80)) return d.MergeTrial(2);
  if (p && IsDigit(p->classes[0])) {
    if ((PairClass(d) == kYe || PairClass(d) == kYue) && t < 130) return d.MergeTrial(2);
    if (PairClass(d) == DigitClass(0) && (t < 100 || (t < 130 && std::abs(d.W(2) - d.alpha_width()) <= 2)))
      return d.MergeTrial(2);
  }
  // The fallback for touching segments: a W(2) of up to 25 is enough, whatever the reading.
  if (d.g(1) == 0 && d.W(2) <= 25) return d.MergeTrial(2);
  return kGoOn;
}

int DigitSizedPair(Decision& d) {
  if (!(Unmarked(d) && d.g(1) <= 4 && d.W(2) > 17 && d.W(2) <= 23)) return kGoOn;
  const int t = PairScore(d);
  if (PairClass(d) == DigitClass(0) && t < 76) return d.MergeTrial(2);
  if (d.g(1) == 0 && d.g(1) < d.g(2) && d.SpanValid(3) && d.W(3) - d.W(2) > 9 && AlnumPair(d)) return d.MergeTrial(2);
  // For H(2) = 30 the following segment may be at most 17 high, since 5 * 18 is no longer below
  // 90.
  if (AlnumPair(d) && d.g(1) == 0 && 5 * d.h(2) < 3 * d.H(2) && d.T(2) - d.Tk(2) > 5 && t < 105) return d.MergeTrial(2);
  if (AlnumPair(d) && d.L(1) + 2 <= d.R() && d.SpanValid(3) && d.W(3) - d.W(2) > 8) return d.MergeTrial(2);
  return kGoOn;
}

int WideNameLinePair(Decision& d) {
  // NoPair has already refused W(2) above 90, and every path past this line is final.
  if (!(d.W(2) > 70 && d.W(2) <= 90)) return kGoOn;
  const CharRecord *p1 = d.P(1), *p2 = d.P(2);
  if (!(d.g(1) <= 3 && d.g(2) >= 5 && d.line_index() == 0 && d.W(3) >= 121 && d.dW(2) <= 10 && d.records() >= 3))
    return 0;
  // The previous record must stand more than 50 away from the one before it, and the pair must
  // beat the first segment and stay below 70.
  if (p1 && p2 && p1->left - p2->left - p2->width > 50 && Level1Pair(d) && PairScore(d) < d.s0() && PairScore(d) < 70)
    return d.MergeTrial(2);
  return 0;
}

using Rule = int (*)(Decision&);
// The order is part of the logic. NoPair guards the rest, the refusals for digits and ones precede
// the merges that accept any score, and SplitPairMiddle gets its chance before touching segments
// can be joined.
constexpr Rule kTwoRules[] = {
    NoPair,
    TallOneBeforePoorPair,
    DigitFollows,
    AlnumBeforeMark,
    WholeHanziAlready,
    TallOne,
    AfterSexWord,
    AfterAlnum,
    PoorPairOfDigit,
    BelowYue,
    SplitPairMiddle,
    SurnameLiu,
    SquarePair,
    CloseIsolatedPair,
    NameLinePair,
    WidePair,
    PitchPair,
    HanziSizedPair,
    MenAfterOne,
    WideNextPair,
    NarrowHanziPair,
    SquareBeforeGap,
    TouchingPair,
    AlphaWidePair,
    DigitSizedPair,
    WideNameLinePair,
};

}  // namespace

int DecideMergeTwo(Decision& d) {
  for (Rule rule : kTwoRules)
    if (const int r = rule(d); r != kGoOn) return r;
  return 0;
}

}  // namespace mirrit::idcard
