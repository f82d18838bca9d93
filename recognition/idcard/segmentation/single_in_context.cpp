// The segment read alone, in the context of its neighbours and the last
// records: confident characters are appended alone, stray strokes dropped
// (consumed without a record).
// Each rule answers 1 (appended or dropped), 0 (no decision is taken here)
// or kGoOn.
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/merge_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kCommaClass;
using shared::kDashClass;

namespace {

// Distinct from 0, because 0 is an answer too: it ends the search at once and leaves the segment
// undecided, while this one hands it to the next rule.
constexpr int kGoOn = -1;
constexpr int kGong = 849, kNian = 1953, kYue = 3417, kLiu = 1682, kZhang = 3514;

// Consumes Q without a record: a stray stroke or speck.
int Drop(Decision&) { return 1; }
int P1Bottom(const CharRecord* p) { return p->top + p->height; }
bool IsDateWord(int c) { return c == kNian || c == kYue; }
int SplitRowFromTop(Decision& d) {
  const SegmentTable& t = d.ctx.segments;
  const auto i = static_cast<std::size_t>(d.q);
  return FindSplitRowFromTop(d.ctx, d.q, d.q, {t.left[i], t.top[i], t.right[i], t.bottom[i]});
}

// The record is built from the reading as it stands now, so a rule that corrects the class must do
// so before it calls this.
int Alone(Decision& d) {
  AppendTightRecord(d.ctx, d.q, d.q, d.single(), d.hanzi_width);
  return 1;
}
void SetC0(Decision& d, int cls) { d.ctx.line.hub.single.classes[0] = cls; }
void SwapC0C1(Decision& d) { std::swap(d.ctx.line.hub.single.classes[0], d.ctx.line.hub.single.classes[1]); }

// A segment after this one that holds a confident mark other than "1" and
// is twice as wide as it (a 1 beside a wide digit) makes it a 1; only a
// segment of this line counts. The table keeps the entries of longer lines
// read before beyond the line's last segment: on an address line ending in
// two touching 4s (1444号 with its 号 on the next line), the second 4, cut
// from the first, looked at the stale entry after it (a 50-column mark) and
// was read 1 (1444 read 1414, 944 read 941).
int GongOrOne(Decision& d) {
  const bool next_mark = d.Exists(1) && MarkSetNotOne(d.mark(1));
  // Where the two readings compete, a clearly wider neighbour on either side settles for the
  // digit: 8 columns beside a marked segment of 14 swap, beside one of 13 they do not. Only the
  // classes change places, the scores stay.
  if (d.c0() == kGong && d.c(1) == DigitClass(1)) {
    const CharRecord* p = d.P(1);
    if ((next_mark && d.w() < d.w(1) - 5) || (p && IsAlnumMark(p->classes[0]) && d.w() + 5 < p->width))
      SwapC0C1(d);
  }
  // The halving rounds down, so 10 columns beside 21 still become a 1. The rule goes on after any
  // change, and the rules behind it judge the new class.
  if (next_mark && d.w(1) / 2 >= d.w() && d.c0() != DigitClass(1)) SetC0(d, DigitClass(1));
  return kGoOn;
}

// Lower scores are surer readings. Even a sure hanzi is closed alone only with free space after
// it, a neighbour of nearly its own width, or the line's usual hanzi width; otherwise it could
// still be the left part of a wider character.
int ConfidentHanzi(Decision& d) {
  if (!(IsHanziClass(d.c0()) && d.s0() < 60)) return kGoOn;
  if (d.g(1) > 9) return Alone(d);
  // A segment 40 wide accepts a neighbour of 36 to 44. At the start of the line it must also be at
  // least two thirds as wide as high.
  if (std::abs(d.w() - d.w(1)) <= d.w() / 10 && (3 * d.w() >= 2 * d.h() || d.q > 0)) return Alone(d);
  if (std::abs(d.w() - d.stats().hanzi_width) <= 1 && d.s0() <= 50 && 8 * d.w() / 5 >= d.h()) return Alone(d);
  return kGoOn;
}

// A small mark low beside digits, level with the last digit's foot.
int Comma(Decision& d) {
  const CharRecord *p1 = d.P(1), *p2 = d.P(2), *p3 = d.P(3);
  // The record count is tested first because p1, p2 and p3 are read without null checks from here
  // on.
  if (!(d.records() > 3 && d.h() <= 10 && d.T() - p1->top > 15 && d.g(1) > 12 && d.g() > 12 && d.line_index() <= 3 &&
        std::abs(d.g(1) - d.g()) <= 5 && std::abs(d.B() - P1Bottom(p1)) <= 2))
    return kGoOn;
  const bool like_neighbour = std::abs(d.h() - d.h(2)) <= 2 || std::abs(d.h() - d.h(3)) <= 2 ||
                              std::abs(d.h() - p2->height) <= 2 || std::abs(d.h() - p3->height) <= 2;
  if (!(IsDigit(p1->classes[0]) && p1->scores[0] < 60 && d.mark(1) != 0 && like_neighbour)) return kGoOn;
  BoxResult& r = d.ctx.line.hub.single;
  // The classifier's candidates are wiped before the comma is set, so none of them reaches the
  // record as an alternative.
  r.classes.fill(0);
  r.scores.fill(kUnclassifiedScore);
  r.classes[0] = kCommaClass;
  r.scores[0] = r.best_score = 10;
  return Alone(d);
}

int SpeckAfterAlnum(Decision& d) {
  const CharRecord* p = d.P(1);
  // The height limit follows the next segment: for one 30 high it is 62 / 3 + 1 = 21 rows.
  if (!(p && IsAlnumMark(p->classes[0]) && d.w() <= 8 && d.h() <= (2 * d.h(1) + 2) / 3 + 1)) return kGoOn;
  const int T = d.T(), T1 = d.T(1), B = d.B(), B1 = d.B(1);
  // A tiny piece that touches the next segment, starting at its bottom row or overlapping its
  // columns, may belong to it. The answer 0 stops all further rules here, so it is neither dropped
  // nor appended by them.
  if (d.h() < 4 && d.g(1) == 0 && (T == B1 || d.R() > d.L(1))) return 0;
  // Dropped when it floats between two characters: more than 6 rows below both tops and more than
  // 8 above both feet.
  if (T - T1 > 6 && IsDigit(ClassOfMark(d.mark(1))) && T - p->top > 6 && B1 - B > 8 && P1Bottom(p) - B > 8)
    return Drop(d);
  // When the neighbours agree in top and height they are taken as print of one size, and the
  // speck's distance from the next segment's top or foot is enough to judge it.
  if (std::abs(T1 - p->top) <= 2 && std::abs(d.w(1) - d.alpha_width()) <= 3 && std::abs(d.h(1) - p->height) <= 3) {
    if (T - T1 > 14 || B1 - B > 9) return Drop(d);
    if (T - T1 > 4 && B1 - B > 5 && d.g(1) < 3 && d.g() < 3 && d.q >= 1 && d.g(-1) > 5) return Drop(d);
  }
  if (T - T1 > 14 && d.h() < 15 && std::abs(T1 - p->top) <= 2) return Drop(d);
  if ((d.W(3) <= 6 && d.h() <= 6 && T - p->top > 6) ||
      (d.W(2) <= 4 && d.mark(2) != 0 && T - d.T(2) > 7 && d.B(2) - B > 8 && T - p->top > 6))
    return Drop(d);
  return kGoOn;
}

// Sees only what SpeckAfterAlnum let through. Unlike the floating test there, the next mark may be
// any confident one except 1, not just a digit.
int SpeckAfterOne(Decision& d) {
  const CharRecord* p = d.P(1);
  if (!(p && p->classes[0] == DigitClass(1) && d.w() <= 6 && d.h() <= 9 && MarkSetNotOne(d.mark(1)))) return kGoOn;
  const int T = d.T(), T1 = d.T(1), B = d.B(), B1 = d.B(1);
  if (T - T1 > 8 && T - p->top > 6 && B1 - B > 8 && P1Bottom(p) - B > 8) return Drop(d);
  if (std::abs(T1 - p->top) <= 2 && std::abs(d.h(1) - p->height) <= 3 && (T - T1 > 15 || B1 - B > 15)) return Drop(d);
  return kGoOn;
}

// A tall, broken stroke in front of a wide, lower segment is not taken as a 1. This applies only
// while the line has no alphanumeric width yet, and the scan of the label image comes late in the
// condition, after the cheap comparisons.
int TallStrokeBeforeHanzi(Decision& d) {
  if (d.hanzi_height() > 39 && d.c0() == DigitClass(1) && d.h() > 50 && d.alpha_width() == 0 && d.w(1) > 35 &&
      SplitRowFromTop(d) != 0 && d.h(1) + 5 < d.h())
    return Drop(d);
  return kGoOn;
}

// A weakly read 1 squeezed between a 9 and a marked segment of the same top and height, with at
// most one free column before it and none after, is consumed; the next segment is then read by
// itself.
int StrokeAfterNine(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p && p->classes[0] == DigitClass(9) && MarkSetNotOne(d.mark(1)) && d.g() <= 1 && d.g(1) == 0 &&
      d.h(1) - d.h() > 9 && d.T(1) == p->top && d.c0() == DigitClass(1) && d.s0() > 180 && p->height == d.h(1))
    return Drop(d);
  return kGoOn;
}

int StrokeAfterDateWord(Decision& d) {
  const CharRecord* p = d.P(1);
  if (!(p && IsDateWord(p->classes[0]) && MarkSetNotOne(d.mark(1)))) return kGoOn;
  // A long stroke that hangs more than 25 rows below both the date word and the next mark is no
  // part of the date.
  if (d.B() - d.B(1) > 25 && d.T() - d.T(1) > 15 && d.B() - P1Bottom(p) > 25 && d.s0() > 170 && d.h() > 50)
    return Drop(d);
  if (d.mark(2) != 0 && std::abs(d.T(1) - d.T(2)) <= 1 && d.T() - d.T(1) > 10 && d.w(1) > 4 && d.g(2) > 10 &&
      d.g(1) < 5 && SplitRowFromTop(d) > 4 && d.W(2) < 20)
    return Drop(d);
  return kGoOn;
}

// The next segment is a flat piece 3 to 5 columns wide on the same foot line, reaching under this
// one: the base of a 2 whose upper part was read as 7. The class is corrected only if 2 was the
// second candidate, and the flat piece itself is left for later rules.
int SevenWithFoot(Decision& d) {
  if (!(d.c0() == DigitClass(7) && d.h(1) <= 4 && d.B(1) == d.B() && d.L(1) <= d.R() && std::abs(d.w(1) - 4) <= 1))
    return kGoOn;
  const CharRecord* p = d.P(1);
  const bool after_nian = p && (p->classes[0] == kNian || p->classes[1] == kNian);
  if ((d.s0() > 80 && d.mark(2) == '2' && d.w(2) == d.W(2) && d.c(1) == DigitClass(2) && d.s0() < 90) ||
      (after_nian && d.g(1) > 15 && d.g(2) > 15 && d.c(1) == DigitClass(2)))
    SetC0(d, DigitClass(2));
  return kGoOn;
}

int AlnumBeforeDigit(Decision& d) {
  if (!(d.c0() >= DigitClass(0) && d.c0() <= kDashClass && d.s0() < 150 && MarkIsDigitNotOne(d.mark(1)))) return kGoOn;
  // A low segment before a 7 on these lines is left open; with hanzi 40 high, that is one under 24
  // rows.
  if (d.mark(1) == '7' && (d.line_index() == 3 || d.line_index() == 4) && 5 * d.h() < 3 * d.hanzi_height())
    return kGoOn;
  // Too wide for the line's alphanumerics and not read surely enough, so it may be part of a
  // hanzi.
  if (d.w() >= d.alpha_width() + 10 && d.s0() >= 80 && d.w() >= 30) return kGoOn;
  return Alone(d);
}

// SegmentLine starts each line with an alphanumeric width of 0, so this rule stays idle until a
// width of at least 11 is known. A 1 is excluded because its narrow shape says nothing about that
// width.
int AlphaWidth(Decision& d) {
  if (d.alpha_width() >= 11 && std::abs(d.w() - d.alpha_width()) <= 3 && d.s0() <= 90 && d.c0() != DigitClass(1))
    return Alone(d);
  return kGoOn;
}

// Works without line statistics for alphanumerics: 17 to 23 columns pass, if the segment is also
// high enough against the line's hanzi.
int DigitWidth(Decision& d) {
  if (!(std::abs(d.w() - 20) <= 3 && d.c0() != DigitClass(1) && d.h() > 25 && d.h() > d.hanzi_height() / 2 + 2))
    return kGoOn;
  const int li = d.line_index();
  if (d.c0() != DigitClass(7) && d.s0() < 90) return Alone(d);
  if (d.c0() == DigitClass(7) && d.s0() < 80 && li > 0 && (li < 3 || li > 5 || 5 * d.h() >= 3 * d.hanzi_height()))
    return Alone(d);
  const CharRecord* p = d.P(1);
  // A weaker reading, up to 119, is accepted when an alphanumeric stands before it and a segment
  // of full hanzi width follows, since that neighbour is complete without this one.
  if (std::abs(d.w(1) - d.stats().hanzi_width) <= 1 && d.s0() < 120 && d.w(1) > 40 && d.w(1) < 80 && p &&
      IsAlnumMark(p->classes[0]))
    return Alone(d);
  return kGoOn;
}

// The small segment that follows lies more than 10 rows inside this one's top and foot, so this
// one is closed without it.
int SpeckInside(Decision& d) {
  if (d.h(1) <= 8 && d.w(1) <= 6 && d.s0() < 120 && d.c0() != DigitClass(1) && d.T(1) - d.T() > 10 &&
      d.B() - d.B(1) > 10)
    return Alone(d);
  return kGoOn;
}

int BesideDigit(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p && IsAlnumMark(p->classes[0])) {
    if (std::abs(d.T() - p->top) <= 3 && d.T(1) - d.T() > 7 && d.h(1) > 15 && d.w(1) > 10 && d.w() < 20 && d.s0() < 200)
      return Alone(d);
  } else if (p && IsDateWord(p->classes[0])) {
    // A poor alphanumeric reading after a date word ends the search undecided, so that none of the
    // later rules appends it.
    if (d.s0() > 250 && IsAlnumMark(d.c0())) return 0;
    if (d.g(1) >= 11) return Alone(d);
    // Two narrow pieces with nearly level tops or feet may be halves of one character. They are
    // left undecided only if the second test holds as well; in every other case the segment stands
    // alone.
    const bool small = d.w(1) < 18 && d.w() < 15 && (d.T(1) - d.T() < 4 || d.B(1) - d.B() < 6);
    const bool apart = (d.mark(1) == 0 && d.g() < 21 && d.g(2) < 21) || std::abs(d.T() - d.T(1)) > 2;
    if (!(small && apart)) return Alone(d);
  }
  return kGoOn;
}

int DigitAfterDigit(Decision& d) {
  const CharRecord *p1 = d.P(1), *p2 = d.P(2);
  // Only p2 is checked for null: a record two back implies one directly before.
  if (!(p2 && IsDigit(p1->classes[0]) && d.s0() < 240 && std::abs(d.T() - p1->top) <= 2 &&
        std::abs(d.h() - p1->height) <= 2))
    return kGoOn;
  if (d.T(1) - d.T() > 4 && d.B() - d.B(1) > 4 && IsDateWord(p2->classes[0])) return Alone(d);
  // Any candidate of the record two back will do, not just its first, so a month word that was
  // read second still supports the 1 after a 3.
  bool yue = false;
  for (int16_t c : p2->classes) yue = yue || c == kYue;
  if (yue && p1->classes[0] == DigitClass(3) && d.T(1) - d.T() > 9 && d.c0() == DigitClass(1)) return Alone(d);
  return kGoOn;
}

int OneAfterThree(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p && p->classes[0] == DigitClass(3) && d.c0() == DigitClass(1) && d.s0() < 150 && d.T(1) - d.T() > 14)
    return Alone(d);
  return kGoOn;
}

// Looks at the record two back, not the one directly before. The 1 is kept apart from a large next
// segment that starts about 15 rows lower, either on a very sure reading with a level foot or on a
// looser one with free space behind.
int OneAfterAlnumPair(Decision& d) {
  const CharRecord* p2 = d.P(2);
  if (!(p2 && IsAlnumMark(p2->classes[0]) && d.c0() == DigitClass(1))) return kGoOn;
  if (d.s0() <= 50 && d.T(1) - d.T() > 14 && d.h(1) > 20 && d.w(1) > 20 && std::abs(p2->top + p2->height - d.B()) <= 1)
    return Alone(d);
  if (d.w(1) >= 18 && d.h(1) >= 20 && d.T(1) - d.T() >= 15 && std::abs(d.T(1) - d.T(2)) <= 1 && d.g(2) > 10 &&
      d.s0() < 200)
    return Alone(d);
  return kGoOn;
}

int DateWords(Decision& d) {
  const CharRecord* p = d.P(1);
  if (d.h(1) > 15 && (d.c0() == kNian || d.c0() == kYue) && p && p->classes[0] > 6720) return Alone(d);
  if ((d.c0() == kLiu || d.c0() == kZhang) && d.s0() < 130 && d.g(1) > 20) return Alone(d);
  return kGoOn;
}

using Rule = int (*)(Decision&);
// Every class goes through these.
constexpr Rule kLeadingRules[] = {GongOrOne,       Comma,
                                  ConfidentHanzi,  SpeckAfterAlnum,
                                  SpeckAfterOne,   TallStrokeBeforeHanzi,
                                  StrokeAfterNine, StrokeAfterDateWord,
                                  SevenWithFoot};
// Alphanumerics and strokes only; a hanzi goes straight to the last ones.
constexpr Rule kAlnumRules[] = {AlnumBeforeDigit, AlphaWidth,      DigitWidth,   SpeckInside,
                                BesideDigit,      DigitAfterDigit, OneAfterThree};
constexpr Rule kClosingRules[] = {DateWords, OneAfterAlnumPair};

// The order of a table matters: the first rule that answers ends the run, and class changes made
// by earlier rules are seen by later ones.
int RunRules(const Rule* rules, std::size_t n, Decision& d) {
  for (std::size_t i = 0; i < n; ++i)
    if (const int r = rules[i](d); r != kGoOn) return r;
  return kGoOn;
}

}  // namespace

// The hanzi test reads the class after the leading rules, since those may have turned it into a
// digit; such a segment then passes through the alphanumeric rules too. The caller gets 1 when the
// segment is used up and 0 when it must decide by other means.
int DecideSingleInContext(Decision& d) {
  if (const int r = RunRules(kLeadingRules, std::size(kLeadingRules), d); r != kGoOn) return r;
  if (!IsHanziClass(d.c0()))
    if (const int r = RunRules(kAlnumRules, std::size(kAlnumRules), d); r != kGoOn) return r;
  const int r = RunRules(kClosingRules, std::size(kClosingRules), d);
  return r == kGoOn ? 0 : r;
}

}  // namespace mirrit::idcard
