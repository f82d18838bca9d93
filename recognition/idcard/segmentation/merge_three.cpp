// Merges of three segments. Each rule answers 1 (merged), 0 (the decision
// is no merge) or kGoOn (the next rule decides).
#include <cstdlib>

#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/merge_decisions.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsAlnumClass;
using shared::IsHanziClass;
using shared::kDashClass;

namespace {

// Decides whether three neighbouring segments are read as one character. DecideMergeThree checks
// that three exist, tries WideSpan and SurnameOrEight, applies the veto on marks, and then walks
// kThreeRules; the first answer other than kGoOn is final, so a rule's place in the table counts
// as much as its thresholds. The rules share state only through Decision: they compare trial
// results, where a lower score is better, and merge through Merge or MergeTrial. WideSpan is the
// exception, since it appends its own record and edits the segment table. When no rule settles the
// matter, the answer is 0.
constexpr int kGoOn = -1;
// These ids are compared directly with classes[]. merge_two.cpp repeats several of them, so a
// renumbering of the classes must reach both files.
constexpr int kYi = 3222, kNian = 1953, kYue = 3417, kLiu = 1682, kWen = 2855, kZhi = 3578, kBa = 42, kChuan = 383,
              kSi = 2573, kYang = 3185, kXie = 3034, kZhuang = 3680, kHai = 942, kShan = 2378, kWei = 2829, kMen = 1822;

// Searches the first n candidates. max_score limits the score of the matching candidate itself,
// not best_score, and the default is in effect no limit. n must not exceed the number of
// candidates held.
bool Holds(const BoxResult& r, int cls, int n, int max_score = 1 << 30) {
  for (int i = 0; i < n; ++i)
    if (r.classes[static_cast<std::size_t>(i)] == cls && r.scores[static_cast<std::size_t>(i)] <= max_score)
      return true;
  return false;
}
bool HanziTrial(const BoxResult& r) { return IsHanziClass(r.classes[0]); }
// Distance from a square. Rules compare it with a fraction of H(3): for H(3) = 48, the test H(3) /
// 8 >= J accepts W(3) from 42 to 54.
int J(const Decision& d) { return std::abs(d.W(3) - d.H(3)); }

// A wide span: the left part of a long third segment may be a character.
int WideSpan(Decision& d) {
  // From 91 upwards this rule is final, with either the split below or 0, so the later rules of
  // this file see a W(3) of at most 90.
  if (d.W(3) < 91) return kGoOn;
  if (d.W(2) < 45 && d.w(2) > 70) {
    const int k = d.L(2) + TopBumpEnd(d.ctx.profiles, d.L(2), d.R(2));
    const int hw = d.stats().hanzi_width;
    // The cut k is plausible if the left part is nearly as wide as it is high, or close to the
    // line's hanzi width. With H(3) = 48 and k - L() = 52, the difference of 4 is within 48 / 6 =
    // 8.
    if ((d.H(3) / 6 >= std::abs(k - d.L() - d.H(3)) && d.H(3) < 60) ||
        (std::abs(k - d.L() - hw) <= 10 && hw > 30 && hw < 60)) {
      const SegmentBox window{static_cast<int16_t>(d.L()), static_cast<int16_t>(d.Tk(3)), static_cast<int16_t>(k),
                              static_cast<int16_t>(d.Bk(3))};
      const BoxResult r = d.Classify(0, 2, window);
      // The last two conditions keep k inside the third segment with at least one column to its
      // right, so the remainder cannot be empty.
      if (IsHanziClass(r.classes[0]) && r.classes[0] != kYi && r.best_score < 60 && k + 1 > d.L(2) && k < d.R(2)) {
        // tight_box must still belong to the Classify call above; another classification in
        // between may replace it.
        AppendCharRecord(d.ctx.line, d.ctx.tight_box, r, d.hanzi_width);
        SegmentTable& t = d.ctx.segments;
        const auto i = static_cast<std::size_t>(d.q + 2);
        // The remainder stays in the table as a segment of its own. With k = 130 and right = 160
        // it starts at 131, and its width, counted inclusively, is 30.
        t.left[i] = static_cast<int16_t>(k + 1);
        t.width[i] = static_cast<int16_t>(t.right[i] - t.left[i] + 1);
        // Two whole segments are used up but q moves by one, as in SplitPairMiddle of
        // merge_two.cpp.
        d.q += 1;
        return 1;
      }
    }
  }
  return 0;
}

int SurnameOrEight(Decision& d) {
  // The exemption skips both tests below, not only the surname. P(1) may be null, so it is tested
  // before its fields are read.
  const bool exempt = d.s == d.q + 3 && d.records() <= 1 && d.W(3) >= 61 && d.P(1) &&
                      IsHanziClass(d.P(1)->classes[0]) && d.P(1)->width <= 39;
  if (exempt) return kGoOn;
  // kLiu may be the first or second candidate, and the limit of 160 applies to its own score.
  if ((d.c0() == kWen || d.c0() == kZhi) && d.W(3) < 2 * d.H(3) && d.ctx.line.accepted_lines <= 2 && d.g(3) > d.g(1) &&
      d.g(3) > d.g(2) && Holds(d.Trial(3), kLiu, 2, 160))
    return d.MergeTrial(3);
  if (d.mark() == '7' && (d.H(3) + 4) / 7 + 1 >= d.dW(3) && d.Trial(3).classes[0] == kBa && d.Trial(3).best_score < 51)
    return d.MergeTrial(3);
  return kGoOn;
}

// A mark that passes MarkIsDigitNotOne blocks the merge at once on the second or third segment. On
// the first it is tolerated while h() is small: with hanzi_height() = 40, up to 22.
bool MarksAllowThree(const Decision& d) {
  const bool q_mark_ok = d.mark() == 0 || d.h() <= d.hanzi_height() / 2 + 2 || !MarkIsDigitNotOne(d.mark());
  if (!q_mark_ok || MarkIsDigitNotOne(d.mark(1)) || MarkIsDigitNotOne(d.mark(2))) return false;
  if (d.P(1) && d.H(3) >= d.hanzi_height() + 15 && d.s == d.q + 3 && d.Bk(3) - (d.P(1)->top + d.P(1)->height) > 15)
    return false;
  // The difference is signed, so a T(1) larger than T() does not block.
  return !(d.h() >= 26 && d.h(1) >= 26 && d.T() - d.T(1) > 20);
}

// This rule can only refuse or pass on. With hanzi_height() = 40 and a first segment that matches
// the previous digit in top and height, H(3) = 61 is refused and 60 goes on.
int AfterDigit(Decision& d) {
  const CharRecord* p = d.P(1);
  if (!(p && IsDigit(p->classes[0]) && p->scores[0] < 70)) return kGoOn;
  if (std::abs(d.T() - p->top) <= 1 && std::abs(d.h() - p->height) <= 1 && d.hanzi_height() + 20 < d.H(3)) return 0;
  if (d.B(1) < d.T() && d.w(1) < 6 && d.W(2) < 10 && std::abs(d.w(2) - d.alpha_width()) <= 2 && d.W(3) < 30) return 0;
  return kGoOn;
}

// Runs before any merging rule of the table, so a pair that reads well is not swallowed by a
// triple. The tests trade score against geometry: the strictest score, 60, needs the smallest
// g(2).
int PairStands(Decision& d) {
  const BoxResult& p = d.Trial(2);
  if (p.best_score <= 99 && d.g(2) >= 6 && IsHanziClass(p.classes[0])) return 0;
  if (p.best_score < 80 && d.W(2) > 20 && d.H(2) > 30 && d.Tk(2) - d.T(2) > 15 && d.Bk(2) - d.B(2) > 15) return 0;
  if (p.best_score <= 60 && d.dW(2) <= 5 && d.g(2) >= 1 && std::abs(d.W(2) - d.H(2)) <= 6) return 0;
  return kGoOn;
}

int TouchingThree(Decision& d) {
  if (!(d.g(1) == 0 && d.g(2) <= 1 && d.g(3) > 5)) return kGoOn;
  const int hw = d.stats().hanzi_width;
  // Either the triple is narrower than one and a half hanzi widths (up to 59 for a width of 40),
  // or it is nearly square and at most 50 wide.
  if (2 * d.W(3) < 3 * hw || (d.H(3) / 10 >= J(d) && d.W(3) <= 50)) {
    const BoxResult& t = d.Trial(3);
    // Both references are used together below, so the pair's trial must leave the triple's result
    // intact.
    const BoxResult& p = d.Trial(2);
    if ((p.best_score < t.best_score - 10 || p.best_score <= 74) && IsAlnumMark(p.classes[0])) return 0;
    // No score limit applies here: once the alphanumeric pair has been ruled out, the geometry
    // decides.
    return d.Merge(3, t);
  }
  if (d.g(2) == 0 && d.g(3) > 20 && d.W(3) <= 50 && d.Trial(3).best_score < 160) return d.MergeTrial(3);
  return kGoOn;
}

// The two merge tests shared by the close and the fitting three.
int MergeIfFits(Decision& d) {
  // Merges on size alone, whatever the score. The callers must therefore have run CommonVeto
  // first.
  if (2 * d.W(3) < 3 * d.stats().hanzi_width || d.W(3) / 8 >= J(d)) return d.MergeTrial(3);
  const BoxResult& t = d.Trial(3);
  if (d.g(3) >= 11 && d.W(3) <= 79 && t.best_score <= 74 && t.classes[0] >= 0 && t.classes[0] < DigitClass(1))
    return d.MergeTrial(3);
  return kGoOn;
}

int CloseThree(Decision& d) {
  // At least one of the two inner gaps must be zero or less: 0 and 2 pass, 1 and 1 do not.
  if (!(d.g(1) <= 2 && d.g(2) <= 2 && !(d.g(1) > 0 && d.g(2) > 0) && d.g(3) >= 10)) return kGoOn;
  d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  const BoxResult& p = d.Trial(2);
  // A pair with kNian among its first three candidates is kept from being absorbed into a triple.
  if (Holds(p, kNian, 3)) return 0;
  if (p.best_score - 50 > d.Trial(3).best_score && d.Tk(2) - d.T(2) > 5) return 0;
  return MergeIfFits(d);
}

int FittingThree(Decision& d) {
  // The triple must resemble w(3). For W(3) = 44 the tolerance is 48 / 8 = 6, so w(3) may lie
  // between 38 and 50.
  if (!((d.W(3) + 4) / 8 >= std::abs(d.W(3) - d.w(3)) && (d.H(3) + 4) / 7 + 1 >= d.dW(3))) return kGoOn;
  d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  return MergeIfFits(d);
}

int SquareBeforeWide(Decision& d) {
  // The fourth segment must add more than 10 to the span. No score limit follows, which leaves
  // CommonVeto as the only check on the reading.
  if (!(d.H(3) / 8 >= J(d) && d.SpanValid(4) && d.W(3) + 10 < d.W(4))) return kGoOn;
  d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  return d.MergeTrial(3);
}

int AlphaWideThree(Decision& d) {
  if (std::abs(d.W(3) - d.alpha_width()) > 2) return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (IsAlnumClass(t.classes[0]) && t.best_score < 80) return d.MergeTrial(3);
  return kGoOn;
}

int NarrowGapsSquare(Decision& d) {
  if (!(d.g(1) <= 4 && d.g(2) <= 3 && d.g(3) >= 9 && d.H(3) / 8 >= J(d))) return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  // The tests ask for more geometry as the score gets worse. A hanzi at 105 fails here but still
  // merges below if W(3) = H(3) = 48.
  if (t.best_score <= 99 && HanziTrial(t)) return d.MergeTrial(3);
  const int c = t.classes[0];
  if ((c == kChuan || c == kSi || c == kYang) && t.best_score < 150 && t.best_score < d.Trial(2).best_score &&
      d.g(3) > 12)
    return d.MergeTrial(3);
  if (t.best_score <= 109 && HanziTrial(t) && J(d) <= 1 && d.W(3) <= 49) return d.MergeTrial(3);
  return kGoOn;
}

int NarrowGapsHanzi(Decision& d) {
  if (!(d.g(1) <= 3 && d.g(2) <= 3 && d.g(3) > 15 &&
        (d.W(3) < d.stats().hanzi_width + 4 || (d.W(3) + 4) / 8 >= std::abs(d.W(3) - d.w(3)))))
    return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  // kXie gets a wider limit, but only while no line has been accepted yet.
  if ((t.best_score < 110 && HanziTrial(t)) ||
      (t.best_score < 140 && t.classes[0] == kXie && d.ctx.line.accepted_lines == 0))
    return d.MergeTrial(3);
  return kGoOn;
}

int GapPattern(Decision& d) {
  // Both inner gaps must be less than half of g(3): with g(3) = 13 they may be at most 6.
  if (!(2 * d.g(2) < d.g(3) && 2 * d.g(1) < d.g(3) && d.g(2) < d.g() && d.g() >= d.g(1))) return kGoOn;
  if ((d.H(3) + 4) / 8 >= J(d)) {
    const BoxResult& t = d.Trial(3);
    const bool chuan =
        d.stats().hanzi_width >= d.W(3) && d.w(1) < d.w() &&
        ((t.classes[0] == kChuan && t.scores[0] <= 100) || (t.classes[1] == kChuan && t.scores[1] <= 100));
    if (chuan || (HanziTrial(t) && t.classes[0] != kYi && t.best_score <= 85 && d.W(3) <= 60) ||
        (t.classes[0] == kNian && t.best_score <= 150))
      return d.MergeTrial(3);
  }
  // A looser squareness than above, for kZhuang only. With H(3) = 44, a J of 7 fails 48 / 8 = 6
  // but passes 48 / 6 = 8.
  if ((d.H(3) + 4) / 6 >= J(d) && d.s == d.q + 3 && d.s0() > 199 && d.line_index() > 2) {
    const BoxResult& t = d.Trial(3);
    if (t.classes[0] == kZhuang && t.best_score <= 100) return d.MergeTrial(3);
  }
  return kGoOn;
}

int LikeLastRecord(Decision& d) {
  const CharRecord* p = d.P(1);
  // The previous record serves as the size model. For a width of 42 the tolerance is 42 / 6 + 1 =
  // 8, so W(3) may be 34 to 50.
  if (!(d.records() > 1 && p && std::abs(d.W(3) - p->width) <= p->width / 6 + 1 && std::abs(d.H(3) - p->height) <= 4 &&
        d.s == d.q + 3))
    return kGoOn;
  const BoxResult& t = d.Trial(3);
  if ((t.classes[0] == kChuan && t.best_score <= 80) ||
      ((t.classes[0] == kHai || t.classes[0] == kZhuang) && t.best_score <= 130))
    return d.MergeTrial(3);
  return kGoOn;
}

int NarrowYue(Decision& d) {
  if (!((d.W(3) + 4) / 8 >= std::abs(d.W(3) - d.w(3)) && (d.H(3) + 4) / 6 + 1 >= d.dW(3) && d.g() > 30 && d.g(3) > 40 &&
        d.W(3) < 25))
    return kGoOn;
  // Holds runs without a score limit, so the condition on the previous record's class carries the
  // weight.
  if (Holds(d.Trial(3), kYue, 3) && d.P(1) && d.P(1)->classes[0] > 6720) return d.MergeTrial(3);
  return kGoOn;
}

int TallMiddle(Decision& d) {
  if (!(d.H(3) / 10 >= J(d) && d.h(1) >= d.h() + 10 && d.h(1) >= d.h(2) + 8 && d.T() - d.T(1) > 10 &&
        std::abs(d.T() - d.T(2)) <= 2 && d.W(3) < 60))
    return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (t.best_score <= 69 && HanziTrial(t) && t.classes[0] != kYi) return d.MergeTrial(3);
  if (t.classes[0] == kShan && t.best_score < 110 && d.g(1) < 10 && d.g(2) < 10 && d.g(1) < d.g(3))
    return d.MergeTrial(3);
  return kGoOn;
}

int HanziSquare(Decision& d) {
  if (!(d.H(3) / 10 >= J(d) && d.dW(3) <= 5 && d.g(3) >= d.g(1) && d.g(3) >= d.g(2) && d.g() >= d.g(1) &&
        d.g() >= d.g(2)))
    return kGoOn;
  if (!((d.w(1) < 7 && d.w(2) < 7) || J(d) <= 3)) return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  if (t.best_score <= 89 && HanziTrial(t)) return d.MergeTrial(3);
  if (t.classes[0] == kWei && t.best_score < 200 && d.g(3) > 8 && std::abs(d.g() - d.g(3)) <= 2 && d.W(3) < 40)
    return d.MergeTrial(3);
  return kGoOn;
}

int SmallAlnumThree(Decision& d) {
  if (!(d.g(1) <= 1 && d.g(2) <= 1 && d.W(3) > 15 && d.W(3) <= 24)) return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  // The upper bound is inclusive, so kDashClass itself counts as alphanumeric here.
  const bool alnum = t.classes[0] >= DigitClass(0) && t.classes[0] <= kDashClass;
  if (alnum && t.best_score < 110 && d.g(3) > 4) return d.MergeTrial(3);
  if (alnum && t.best_score < 90 && std::abs(d.W(3) - d.alpha_width()) <= 3 && d.SpanValid(4) && d.W(3) + 10 < d.W(4))
    return d.MergeTrial(3);
  return kGoOn;
}

// Its place matters: a triple at q == 0 can still merge through the rules above it, and this
// refusal stops only those below.
int HighFirstOfLine(Decision& d) {
  if (d.Tk(3) - d.T(3) > 15 && d.q == 0 && d.W(3) / 8 >= std::abs(d.w(3) - d.W(3)) && d.H(3) > 30) return 0;
  return kGoOn;
}

int TallThree(Decision& d) {
  if (!((d.H(3) + 5) / 10 + 1 >= d.dW(3) && d.H(3) > 30 && d.SpanValid(4) && d.W(3) + 7 < d.W(4))) return kGoOn;
  const BoxResult& t = d.Trial(3);
  if (CommonVeto(d, 3)) return 0;
  // The refusals must precede the merge, which has no score limit of its own. A hanzi at 130 with
  // g(2) = 12 merges; one at 95 with g(2) = 26 is refused.
  if (t.best_score > 140 && (d.g(1) > 10 || d.g(2) > 10 || (2 * d.pitch() < d.W(3) && d.W(3) > 50 && d.H(3) < 35)))
    return 0;
  if (t.best_score > 110 && d.g(2) > 15 && d.P(1) && IsAlnumMark(d.P(1)->classes[0])) return 0;
  if (t.best_score > 90 && d.g(2) > 25) return 0;
  if (HanziTrial(t) && d.W(3) > 19) return d.MergeTrial(3);
  return kGoOn;
}

int FlatThree(Decision& d) {
  if (!(d.H(3) <= 8 && d.W(3) > 35 && d.g(1) <= 3 && d.g(2) <= 3 && d.g(3) > 4 && d.W(4) > 20)) return kGoOn;
  const BoxResult& t = d.Trial(3);
  return HanziTrial(t) && t.best_score < 120 ? d.MergeTrial(3) : kGoOn;
}

int LikeLaterSegment(Decision& d) {
  if (!(d.g(1) + d.g(2) <= 6 && d.g(3) > 11 && d.W(3) > 39 && d.W(3) <= 80 && std::abs(d.W(3) - d.w(5)) <= 3))
    return kGoOn;
  const BoxResult& t = d.Trial(3);
  return HanziTrial(t) && t.best_score < 60 ? d.MergeTrial(3) : kGoOn;
}

int MidWidthThree(Decision& d) {
  if (!(d.g(1) + d.g(2) <= 3 && d.g(3) > 4 && d.W(3) > 24 && d.W(3) <= 35 && (d.H(3) + 4) / 6 >= d.dW(3))) return kGoOn;
  const BoxResult& t = d.Trial(3);
  return HanziTrial(t) && t.best_score < 60 ? d.MergeTrial(3) : kGoOn;
}

// Answers 0 instead of kGoOn, so a rule placed after it in the table would not run.
int OnlyMen(Decision& d) {
  if (d.g(1) <= 3 && d.g(2) <= 4 && d.g(3) > 4 && d.H(3) / 6 >= J(d)) {
    const BoxResult& t = d.Trial(3);
    if (t.classes[0] == kMen && t.best_score < 70) return d.MergeTrial(3);
  }
  return 0;
}

using Rule = int (*)(Decision&);
constexpr Rule kThreeRules[] = {
    AfterDigit,       PairStands,       TouchingThree,   CloseThree,      FittingThree,   SquareBeforeWide,
    AlphaWideThree,   NarrowGapsSquare, NarrowGapsHanzi, GapPattern,      LikeLastRecord, NarrowYue,
    TallMiddle,       HanziSquare,      SmallAlnumThree, HighFirstOfLine, TallThree,      FlatThree,
    LikeLaterSegment, MidWidthThree,    OnlyMen,
};

}  // namespace

// An alphanumeric pair beats the larger span if it is more than 10 better or simply below 75. A
// pair at 88 vetoes a triple at 99 but not one at 98; a pair at 74 vetoes regardless.
bool CommonVeto(Decision& d, int k) {
  const BoxResult& pair = d.Trial(2);
  const BoxResult& larger = d.Trial(k);
  return (pair.best_score < larger.best_score - 10 || pair.best_score < 75) && IsAlnumMark(pair.classes[0]);
}

int DecideMergeThree(Decision& d) {
  // The bound on q comes first because every rule below reads the third segment.
  if (!(d.q + 2 < d.s && d.g(2) <= 30)) return 0;
  if (const int r = WideSpan(d); r != kGoOn) return r;
  // Runs ahead of MarksAllowThree because it can merge a first segment marked '7', which that
  // check may refuse.
  if (const int r = SurnameOrEight(d); r != kGoOn) return r;
  if (!MarksAllowThree(d)) return 0;
  for (Rule rule : kThreeRules)
    if (const int r = rule(d); r != kGoOn) return r;
  return 0;
}

}  // namespace mirrit::idcard
