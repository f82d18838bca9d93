// Second-chain members: a confident hanzi alone, the pair merges after the
// first chain left Q alone, and a stray band cut off a poorly read segment.
#include <cstdlib>

#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/merge_decisions.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;
using shared::kDashClass;
using shared::kLevel1ClassCount;

namespace {

// A rule answers -1 when undecided; 0 (leave Q to others) and 1 (records appended) both end the
// run.
constexpr int kGoOn = -1;
constexpr int kYi = 3222, kYue = 3417, kNan = 1927, kNan2 = 1926, kLi = 1584, kHan = 965, kZhou = 3631, kBa = 42,
              kHu = 1024, kPing = 2096, kZhu = 3666, kZhou2 = 3632, kNian = 1953, kXiao = 3008, kZhang = 3514;

// Q stays where it is, since a record of Q alone already makes Q the last segment used.
int Alone(Decision& d) {
  AppendTightRecord(d.ctx, d.q, d.q, d.single(), d.hanzi_width);
  return 1;
}
// Asking for the pair's class or score makes the trial if it is not there yet, so a later
// TrialMade(2) turns true. Moving a rule can therefore change what the rules after it see.
int PairClass(Decision& d) { return d.Trial(2).classes[0]; }
int PairScore(Decision& d) { return d.Trial(2).best_score; }
bool Unmarked(const Decision& d) { return d.mark() == 0 && d.mark(1) == 0; }
bool Level1(int c) { return c >= 0 && c < kLevel1ClassCount; }

// --- DecidePairMerge ---
int PairOutOfReach(Decision& d) { return d.q + 1 >= d.s || d.W(2) > 90 ? 0 : kGoOn; }
// Q already has a hanzi's width and is about square, and the pair would be over 8 columns wider.
// With w 30, the height must be 27 to 33 and the pair at least 39 wide.
int WholeHanzi(Decision& d) {
  return std::abs(d.w() - d.stats().hanzi_width) <= 1 && std::abs(d.w() - d.h()) <= d.w() / 10 && d.w() + 8 < d.W(2)
             ? 0
             : kGoOn;
}
int TwoDigits(Decision& d) { return MarkIsDigitNotOne(d.mark()) && MarkIsDigitNotOne(d.mark(1)) ? 0 : kGoOn; }
int SpeckBeside(Decision& d) {
  return d.w(1) <= 3 && d.h(1) <= 6 && std::abs(d.T(1) - d.T()) <= 1 && d.h() > 25 ? 0 : kGoOn;
}
// Mostly vetoes drawn from the record before Q. Scores count downwards here, a lower one being the
// better reading, as in all these rules.
int AfterRecord(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p == nullptr) return kGoOn;
  if (IsAlnumMark(p->classes[0])) {
    if (MarkSetNotOne(d.mark(1)) && d.w() > 20) return 0;
    if (std::abs(d.Tk(2) - p->top) <= 2 && p->scores[0] < 80 && d.Bk(2) - (p->top + p->height) > 9) return 0;
    // The pair is vetoed when it reads at least 20 worse than Q alone and scores 200 or more, but
    // only if an earlier step already made the trial.
    if (d.TrialMade(2) && PairScore(d) >= d.s0() + 20 && PairScore(d) > 199) return 0;
  } else if (p->classes[0] == kYue) {
    if (p->top - d.T() > 15 && d.h() > 40 && p->top != p->height && std::abs(d.T(1) - p->top) <= 3) return 0;
  } else if (p->classes[0] == kNan && d.TrialMade(2) && std::abs(d.W(2) - d.w(2)) <= 3) {
    return d.MergeTrial(2);
  }
  return kGoOn;
}
// The division drops the remainder: a pair 38 high allows a pitch difference of 3, not 4.
int CloseHanziPair(Decision& d) {
  if (!(d.g(1) <= 1 && d.g() >= 9 && d.g(2) >= 6 && d.H(2) / 10 >= d.dP2())) return kGoOn;
  return IsHanziClass(PairClass(d)) && PairScore(d) < d.s0() ? d.MergeTrial(2) : kGoOn;
}
// The pair must be 15 to 25 columns wide, and taking in the third segment must add at least 8
// more, so that segment is not just another speck of the same character.
int SpeckAndDigit(Decision& d) {
  if (!(d.g(1) == 0 && d.w() <= 8 && d.h() <= 15 && d.g(2) > 0 && d.W(2) > 14 && d.W(2) <= 25 && d.SpanValid(3) &&
        d.W(3) - d.W(2) > 7))
    return kGoOn;
  // A mark on the segment after the pair is enough to merge, however the pair reads.
  if ((IsAlnumMark(PairClass(d)) && PairScore(d) < 90) || d.mark(2) != 0) return d.MergeTrial(2);
  return kGoOn;
}
// This range includes "1", which IsAlnumMark leaves out, and sets no limit on the score; the size
// of 16 to 24 columns and the gaps on both sides carry the decision.
int DigitSized(Decision& d) {
  if (!(d.g(1) <= 3 && d.g() > 4 && d.g(2) > 4 && Unmarked(d) && std::abs(d.W(2) - 20) <= 4)) return kGoOn;
  return PairClass(d) >= DigitClass(0) && PairClass(d) <= kDashClass ? d.MergeTrial(2) : kGoOn;
}
int TinyAndDigit(Decision& d) {
  if (!(d.w() <= 8 && d.h() <= 8 && d.g(1) <= 2 && d.g() >= 5 && d.g(2) >= 5 && std::abs(d.W(2) - 20) <= 5))
    return kGoOn;
  return IsAlnumMark(PairClass(d)) && PairScore(d) < 120 ? d.MergeTrial(2) : kGoOn;
}
// Rows count downwards, so Q is a low piece ending no more than 2 rows below the image's middle,
// and the neighbour starts at least 2 columns before Q's right edge.
int OverlapLow(Decision& d) {
  if (!(d.L(1) < d.R() - 1 && d.h() <= 10 && d.B() <= d.label_height() / 2 + 2 && d.W(2) <= 29)) return kGoOn;
  const int t = PairScore(d), a = d.alpha_width();
  if (t < 120 && PairClass(d) != DigitClass(1)) return d.MergeTrial(2);
  if (IsAlnumMark(PairClass(d)) && d.W(2) >= a - 4 && d.W(2) <= a + 5) return d.MergeTrial(2);
  return kGoOn;
}
int PoorNarrow(Decision& d) {
  if (!(Unmarked(d) && d.g(1) <= 2 && d.W(2) < d.alpha_width() && d.s0() > 150)) return kGoOn;
  const int t = PairScore(d);
  return IsAlnumMark(PairClass(d)) && (t < 80 || std::abs(d.W(2) - d.alpha_width()) <= 4) ? d.MergeTrial(2) : kGoOn;
}
// The neighbour must make up nearly the whole pair: (W + 3) / 6 is a sixth rounded to nearest, so
// a pair 30 wide allows a difference of 5. The named classes then get looser score limits than the
// general 60, two of them only on one line index.
int KnownPairs(Decision& d) {
  if (!(Unmarked(d) && d.q > 0 && d.g() > 20 && d.g(1) < 8 && (d.W(2) + 3) / 6 >= std::abs(d.W(2) - d.w(2))))
    return kGoOn;
  const int t = PairScore(d), c = PairClass(d);
  if (t < 60 && Level1(c) && c != kYi) return d.MergeTrial(2);
  if (c == kNan2 && t <= 84 && 2 * d.h() < d.H(2)) return d.MergeTrial(2);
  if ((c == kLi && t < 80) || (c == kHan && t < 140 && d.line_index() == 1) ||
      (c == kZhou && t < 140 && d.line_index() == 0))
    return d.MergeTrial(2);
  return kGoOn;
}
int SpacedHanzi(Decision& d) {
  if (!(d.dW(2) <= 5 && d.g() > 15 && d.g(2) > 15 && d.g(1) < 10)) return kGoOn;
  return PairScore(d) < 80 && IsHanziClass(d.c0()) ? d.MergeTrial(2) : kGoOn;
}
// The pair may miss the pitch by a sixth of its width, 5 columns at 30. The closer its parts
// stand, the worse a score is accepted: 89 at a gap of 1, 84 at a gap of 4.
int PitchSized(Decision& d) {
  if (!(Unmarked(d) && d.W(2) / 6 >= d.dP2() && d.g(1) <= 8)) return kGoOn;
  const int t = PairScore(d), c = PairClass(d), g1 = d.g(1);
  if (c == kBa && t < 120) return d.MergeTrial(2);
  if ((t <= 89 && g1 <= 1) || (t <= 84 && g1 <= 4 && Level1(c))) return d.MergeTrial(2);
  // A flat pair, at most 10 rows high, passes as kYi at any score.
  if (c == kYi && (d.H(2) <= 10 || t < 70)) return d.MergeTrial(2);
  if (Level1(c) && c != kYi && t < 70) return d.MergeTrial(2);
  if ((c == kHu || c == kPing) && t < 140 && d.h() <= 7 && d.w() <= 11) return d.MergeTrial(2);
  return kGoOn;
}
int ZhuOrZero(Decision& d) {
  if (!(Unmarked(d) && d.g(1) <= 2 && d.g(2) >= 6 && d.W(2) <= 35)) return kGoOn;
  const int t = PairScore(d), c = PairClass(d);
  if ((c == kZhu && t < 100) || (IsHanziClass(c) && c != kYi && t <= 85)) return d.MergeTrial(2);
  if (c == DigitClass(0) && t <= 50 && d.g(1) <= 1) return d.MergeTrial(2);
  return kGoOn;
}
int SmallSecond(Decision& d) {
  if (!(d.g(1) <= 4 && d.w(1) <= 12 && d.h(1) <= 8 && d.g(2) > 4 && d.W(2) <= 40)) return kGoOn;
  const int c = PairClass(d);
  return IsHanziClass(c) && c != kYi && PairScore(d) <= 120 ? d.MergeTrial(2) : kGoOn;
}
int TinyOverlapping(Decision& d) {
  if (!(d.w() <= 6 && d.h() <= 6 && d.L(1) <= d.R() && d.W(2) <= 25 && std::abs(d.B() - d.B(1)) <= 2)) return kGoOn;
  return IsAlnumMark(PairClass(d)) && PairScore(d) < 200 ? d.MergeTrial(2) : kGoOn;
}

using Rule = int (*)(Decision&);
// Order matters. PairOutOfReach comes first because the later rules read Q+1 without checking that
// it lies on the line, and the next three are pure vetoes that must speak before any rule can
// merge.
constexpr Rule kPairRules[] = {
    PairOutOfReach, WholeHanzi, TwoDigits,    SpeckBeside, AfterRecord,     CloseHanziPair,
    SpeckAndDigit,  DigitSized, TinyAndDigit, OverlapLow,  PoorNarrow,      KnownPairs,
    SpacedHanzi,    PitchSized, ZhuOrZero,    SmallSecond, TinyOverlapping,
};

int RunRules(const Rule* rules, std::size_t n, Decision& d) {
  for (std::size_t i = 0; i < n; ++i)
    if (const int r = rules[i](d); r != kGoOn) return r;
  return 0;
}

// --- DecideTrialMerge ---
int TrialPreconditions(Decision& d) {
  // Everything after this check may read or merge Q+1, so it has to stay first.
  if (d.q + 1 >= d.s) return 0;
  if (d.TrialMade(2)) {
    const BoxResult& p = d.Trial(2);
    const int t = p.best_score;
    // The neighbour is a speck that only worsens the reading: with Q at 60, a pair at 66 or more
    // leaves Q alone and the speck as the next segment.
    if (p.classes[0] > kLevel1ClassCount && d.s0() + 5 < t && d.w(1) <= 5 && d.h(1) <= 5 && Level1(d.c0()))
      return Alone(d);
    if (t > 180) {
      if (d.w() > 5) return kGoOn;  // a poor pair of a wide segment: straight on
      if (d.h() <= 5 && d.g(1) > 1) return 0;
    }
    if (d.w() <= 5 && d.h() <= 5 && t > 140 && d.T() - d.T(1) > 30 && std::abs(d.stats().hanzi_width - d.w(1)) <= 1 &&
        d.g(2) > 5)
      return 0;
  }
  // Without q >= 1, Index would clamp -1 to entry 0 and mark(-1) would read Q's own mark.
  if (d.q >= 1 && d.w() <= 5 && d.h() <= 6 && d.mark(-1) != 0 && d.g(1) >= 1 && d.TrialMade(2) && PairScore(d) > 120)
    return 0;
  return kGoOn;
}

// A square pair one pitch wide whose parts nearly touch is one character
// when a gap follows it. Hanzi of the newer card's print stand only 3 to 7
// columns apart at a pitch of 31, their left and right parts 1 or 2 apart
// (氵 of 清 one column, 阝 of 鄂 two; a 4-column limit after the pair
// left them alone before a neighbour 3 columns away): up to 2 free
// columns inside the pair and more than 2 after it.
constexpr int kGapInsidePitchPair = 2;
constexpr int kGapAfterPitchPair = 2;

int TrialMergeRules(Decision& d) {
  const int g1 = d.g(1), g2 = d.g(2), W2 = d.W(2), H2 = d.H(2);
  // The pair must be square to within an eighth, 28 to 36 wide at a height of 32, and its trial
  // already made. One of four gap and size conditions then suffices.
  if (d.TrialMade(2) && std::abs(W2 - H2) <= H2 / 8 && PairScore(d) < 200 &&
      (g1 == 0 || (d.dW(2) <= 3 && g2 > 5 && g1 < 10) ||
       (d.dP2() <= 3 && g1 <= kGapInsidePitchPair && g2 > kGapAfterPitchPair) ||
       (g1 <= 2 && g2 > 5 && W2 < 40 && Level1(PairClass(d)))))
    return d.MergeTrial(2);
  if (g1 <= 2 && g2 > 9 && W2 < 50) {
    const int t = PairScore(d), c = PairClass(d);
    if ((t <= 65 && IsHanziClass(c) && c != kYi) || (t <= 100 && c == kZhou2)) return d.MergeTrial(2);
  }
  // Three records must exist, as P(2) and P(3) are used below without a null check.
  if (g1 <= 5 && g2 > 15 && d.records() >= 3) {
    const BoxResult& p = d.Trial(2);
    bool yue = false;
    for (int i = 0; i < kCandidateCount; ++i) yue = yue || p.classes[static_cast<std::size_t>(i)] == kYue;
    // kYue may stand anywhere among the pair's candidates when the last three records are kNian
    // and two of class 6721 or above; the context outweighs the ranking.
    if (yue && d.P(3)->classes[0] == kNian && d.P(2)->classes[0] > 6720 && d.P(1)->classes[0] > 6720) {
      // The change goes into a copy, so the cached trial keeps its own first class.
      BoxResult r = p;
      r.classes[0] = kYue;
      return d.Merge(2, r);
    }
  }
  if (d.L(1) + 2 < d.R() && W2 < 50) {
    const BoxResult& p = d.Trial(2);
    if (p.best_score > 140 && IsAlnumMark(p.classes[0]) && d.SpanValid(3) && d.W(3) > 59 && d.W(3) <= 100 &&
        2 * W2 < d.w(2)) {
      // Three overlapping segments are cut by column, not by segment: with L 100 and W(3) 80, the
      // left window ends at column 140 and the right one starts at 141.
      const int cut = d.L() + d.W(3) / 2;
      const SegmentBox left{static_cast<int16_t>(d.L()), static_cast<int16_t>(d.Tk(3)), static_cast<int16_t>(cut),
                            static_cast<int16_t>(d.Bk(3))};
      const SegmentBox right{static_cast<int16_t>(cut + 1), static_cast<int16_t>(d.Tk(3)), static_cast<int16_t>(d.R(2)),
                             static_cast<int16_t>(d.Bk(3))};
      const BoxResult a = d.Classify(0, 2, left);
      // Each tight box is copied right after its own Classify, before the next call can replace
      // it.
      const SegmentBox a_box = d.ctx.tight_box;
      const BoxResult b = d.Classify(0, 2, right);
      const SegmentBox b_box = d.ctx.tight_box;
      if (a.classes[0] == kXiao && b.classes[0] == kZhang) {
        AppendCharRecord(d.ctx.line, a_box, a, d.hanzi_width);
        AppendCharRecord(d.ctx.line, b_box, b, d.hanzi_width);
        // Q moves to the third segment, the last one used.
        d.q += 2;
        return 1;
      }
    }
    // When the cut at the middle is not confirmed, the overlapping pair is merged whatever its
    // score.
    return d.MergeTrial(2);
  }
  if (d.L(1) <= d.R() && W2 < 55 && d.w() < 6 && d.h() < 6) return d.MergeTrial(2);
  return kGoOn;
}

// The gap inside the pair must be smaller than those on both sides, and the pair must read better
// than Q alone. Past that, only a narrow hanzi pair near the line's start still merges.
int TrialLastResort(Decision& d) {
  const int g0 = d.g(), g1 = d.g(1), g2 = d.g(2), W2 = d.W(2), H2 = d.H(2);
  if (g1 < g0 && g1 < g2 && g2 > 5 && d.TrialMade(2) && PairScore(d) < d.s0() &&
      (H2 / 8 >= d.dW(2) || H2 / 8 >= d.dP2()) && IsHanziClass(PairClass(d)) &&
      std::abs(d.w() - d.stats().hanzi_width) > 8 && (IsHanziClass(d.c0()) || (d.w() < 8 && d.h() < 8)))
    return d.MergeTrial(2);
  if (IsAlnumOrAbove(d.c0())) return 0;
  if (IsHanziClass(d.c0()) && W2 <= 29 && g1 <= 3 && g2 >= 31 && d.q >= 1 && d.q <= 3 && d.TrialMade(2) &&
      IsHanziClass(PairClass(d)) && d.mark(1) == 0 && g0 >= 8 && std::abs(W2 - d.w(-1)) <= 3)
    return d.MergeTrial(2);
  return 0;
}

}  // namespace

// Looks only at a pair trial already made and does not start one. A score of 60 stands unless that
// pair scores 150 or less; 66 to 69 also needs a neighbour under 4 columns wide, or a gap above 5.
int AcceptConfidentHanzi(Decision& d) {
  if (!IsHanziClass(d.c0())) return 0;
  if (d.s0() < 70 && d.g(1) > 5) return Alone(d);
  const bool good_pair = d.TrialMade(2) && PairScore(d) <= 150;
  if (d.s0() < 70 && !good_pair && !(d.s0() > 65 && d.w(1) >= 4)) return Alone(d);
  return 0;
}

int DecidePairMerge(Decision& d) { return RunRules(kPairRules, std::size(kPairRules), d); }

int DecideTrialMerge(Decision& d) {
  // 0 and 1 are final here; only kGoOn leads on to the merge rules.
  const int pre = TrialPreconditions(d);
  if (pre == 0 || pre == 1) return pre;
  const CharRecord* p = d.P(1);
  if (p && IsAlnumMark(p->classes[0]) && IsAlnumMark(d.c0()) && d.h() < d.alpha_height() + 10) return 0;
  // A tall narrow "1" after a digit, its pair reading poorly: two digits
  // of a dotted date whose dot was dropped (05.11 read 05直, .14 read 擀;
  // such pairs scored 199-290 on the independently drawn cards).
  if (p && IsDigit(p->classes[0]) && d.c0() == DigitClass(1) && 2 * d.w() <= d.h() + 4 && PairScore(d) > 150) return 0;
  if (const int r = TrialMergeRules(d); r != kGoOn) return r;
  return TrialLastResort(d);
}

// Only a reading of 150 or worse is tried again without its edge rows. Q does not move on success,
// since the record uses Q alone.
int DecideRowSplit(Decision& d) {
  if (d.s0() < 150) return 0;
  const int a = d.ctx.line.hub.split_row_top, b = d.ctx.line.hub.split_row_bottom;
  const SegmentTable& t = d.ctx.segments;
  const auto i = static_cast<std::size_t>(d.q);
  // The upper band is tried first: with a = 3 and a top row of 10, the window starts at row 13.
  if (a >= 1 && a <= 8) {
    const SegmentBox lower{t.left[i], static_cast<int16_t>(t.top[i] + a), t.right[i], t.bottom[i]};
    const BoxResult r = d.Classify(0, 0, lower);
    // With Q at 200, any class must score below 140, while a digit or capital passes below 170.
    if (r.classified && (r.best_score < d.s0() - 60 || (r.best_score < d.s0() - 30 && IsAlnumMark(r.classes[0])))) {
      AppendCharRecord(d.ctx.line, d.ctx.tight_box, r, d.hanzi_width);
      return 1;
    }
  }
  // The lower band must be under a quarter of the height, at most 9 rows of 40, and both readings
  // must be alphanumeric, a stricter test than for the top.
  if (b > 0 && b < d.h() / 4) {
    const SegmentBox upper{t.left[i], t.top[i], t.right[i], static_cast<int16_t>(t.bottom[i] - b)};
    const BoxResult r = d.Classify(0, 0, upper);
    if (r.classified && r.best_score < d.s0() - 35 && IsAlnumMark(r.classes[0]) && IsAlnumMark(d.c0())) {
      AppendCharRecord(d.ctx.line, d.ctx.tight_box, r, d.hanzi_width);
      return 1;
    }
  }
  return 0;
}

}  // namespace mirrit::idcard
