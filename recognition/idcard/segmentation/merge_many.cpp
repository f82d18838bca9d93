// Merges of four, five and six segments: hanzi cut into several strokes.
#include <cstdlib>

#include "recognition/idcard/segmentation/merge_decisions.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {

constexpr int kDian = 540;   // 电
constexpr int kLiu = 1682;   // 刘
constexpr int kWen = 2855;   // 文
constexpr int kZhi = 3578;   // 支
constexpr int kSun = 2616;   // 孙
constexpr int kChuan = 383;  // 川

// Lower scores are better, and `max_score` itself still passes.
bool TopThreeHold(const BoxResult& r, int cls, int max_score) {
  for (int i = 0; i < 3; ++i)
    if (r.classes[static_cast<std::size_t>(i)] == cls && r.scores[static_cast<std::size_t>(i)] <= max_score)
      return true;
  return false;
}

bool MergeSix(Decision& d) {
  if (!(d.q + 5 < d.s)) return false;
  const int hw = d.stats().hanzi_width;
  // Each value may reach 5, but the sum must stay below 12: 3, 3, 3, 2 passes and 3, 3, 3, 3 does
  // not.
  const bool gaps_small =
      d.g(1) <= 5 && d.g(2) <= 5 && d.g(3) <= 5 && d.g(4) <= 5 && d.g(1) + d.g(2) + d.g(3) + d.g(4) < 12;
  // With a hanzi width of 40, d.W(6) must lie between 37 and 43; the cap of 50 takes over for wide
  // print.
  if (!(std::abs(d.W(6) - hw) <= 3 && d.W(6) <= 50 && std::abs(d.W(6) - d.w(6)) <= 3 && gaps_small)) return false;
  return d.Merge(6, d.Classify(0, 5, d.SpanWindow(6))) == 1;
}

// The rules are tried in turn. One whose reading does not convince falls through to the next, but
// once a merge is attempted its answer is final.
bool MergeFive(Decision& d) {
  if (!(d.q + 4 < d.s) || d.W(5) > 90) return false;
  const int hw = d.stats().hanzi_width;
  const int inner = d.g(1) + d.g(2) + d.g(3) + d.g(4);
  // The division rounds to the nearest tenth: d.H(5) of 44 allows a difference of 4, 45 allows 5.
  if (inner < 3 && (d.H(5) + 5) / 10 >= std::abs(d.W(5) - d.H(5)) && d.g(5) > 5) {
    const BoxResult& t = d.Trial(5);
    if (t.best_score < 100 && IsHanziClass(t.classes[0])) return d.Merge(5, t) == 1;
  }
  if (d.g(1) <= 1 && d.g(2) <= 1 && d.g(3) <= 1 && d.g(4) <= 1 && d.g(5) >= 6 && 2 * d.W(5) < 3 * hw)
    return d.MergeTrial(5) == 1;
  // Accepts slightly larger inner values than the rule above, in return for a much larger d.g(5)
  // and a bounded hanzi width.
  if (d.g(1) <= 2 && d.g(2) <= 2 && d.g(3) <= 2 && d.g(4) <= 1 && d.g(5) >= 21 && 2 * d.W(5) <= 3 * hw && hw <= 59)
    return d.MergeTrial(5) == 1;
  if (d.g(5) > 5 && (d.H(5) + 4) / 8 >= d.dW(5) && hw > 25 && hw < 100) {
    const BoxResult& t = d.Trial(5);
    // 电 may stand anywhere in the first three with a score up to 199, where any other hanzi must
    // come first and score below 100.
    if ((t.best_score < 100 && IsHanziClass(t.classes[0])) || (TopThreeHold(t, kDian, 199) && d.W(5) <= 40))
      return d.Merge(5, t) == 1;
  }
  return false;
}

bool FourRefused(Decision& d) {
  const int hw = d.stats().hanzi_width;
  // At a hanzi width of 40 this refuses from d.W(4) = 64 on, unless both d.g(4) and d.g() are 20
  // or more.
  if (hw + 23 < d.W(4) && hw >= 23 && (d.g(4) <= 19 || d.g() <= 19)) return true;
  const int m3 = d.mark(3);
  // No mark at 3 settles it as not refused; a mark other than '1' refuses. Only after a '1' does
  // the mark at 4 matter, and it is ignored when q + 4 is the last index before s.
  if (m3 == 0) return false;
  if (m3 != '1') return true;
  const int m4 = d.mark(4);
  return !(m4 == 0 || m4 == '1' || d.q + 4 == d.s - 1);
}

}  // namespace

// The longer merge goes first, so five segments are tried only when six did not merge.
int DecideMergeFiveSix(Decision& d) {
  if (MergeSix(d)) return 1;
  return MergeFive(d) ? 1 : 0;
}

// Rules run in order and the first that attempts a merge gives the answer, even when that is 0.
int DecideMergeFour(Decision& d) {
  if (!(d.q + 3 < d.s) || d.W(4) > 90 || FourRefused(d)) return 0;
  const int g1 = d.g(1), g2 = d.g(2), g3 = d.g(3), g4 = d.g(4), hw = d.stats().hanzi_width;
  // 文 is the left part of 刘, so a first reading of 文 or the similar 支 prompts a look for 刘 among
  // the first three candidates.
  if ((d.c0() == kWen || d.c0() == kZhi) && 2 * d.W(4) < 3 * d.H(4) && d.W(4) < 80 && d.ctx.line.accepted_lines <= 2 &&
      g4 > g1 && g4 > g2 && g4 > g3) {
    if (TopThreeHold(d.Trial(4), kLiu, 160)) return d.MergeTrial(4);
  }
  if (g1 + g2 + g3 < 5 && std::abs(d.W(4) - d.H(4)) <= d.H(4) / 10 && g4 > 5) {
    const BoxResult& t = d.Trial(4);
    if ((t.best_score < 100 && IsHanziClass(t.classes[0])) || (t.best_score < 150 && t.classes[0] == kDian))
      return d.Merge(4, t);
  }
  if (g1 + g2 + g3 <= 6 && d.g() > 19 && g4 > 12 && d.W(4) < 80 && d.q <= 3) {
    const BoxResult& t = d.Trial(4);
    // 孙 is taken at any score. 川 needs first or second place below 120 and rising d.h values as
    // well: for d.h(1) = 30, d.h() of at least 39 and then d.h(3) of at least 46.
    if (t.best_score < 75 || t.classes[0] == kSun) return d.Merge(4, t);
    const bool chuan = (t.classes[0] == kChuan && t.scores[0] < 120) || (t.classes[1] == kChuan && t.scores[1] < 120);
    if (chuan && d.h(1) + 8 < d.h() && d.h() + 6 < d.h(3)) return d.Merge(4, t);
  }
  if (g1 <= 1 && g2 <= 1 && g3 <= 1 && g4 > 5) return d.MergeTrial(4);
  if (g1 <= 2 && g2 <= 2 && g3 <= 2 && g4 > 15 && d.q <= 4 && d.W(4) < 80) {
    if (d.Trial(4).best_score < 150) return d.MergeTrial(4);
  }
  if (g1 <= 2 && g2 <= 1 && g3 <= 1 && g4 >= 1 && d.dW(4) <= d.W(4) / 10) return d.MergeTrial(4);
  if (d.W(4) / 8 >= d.dW(4) && g4 > 3 && d.q > 0 && g3 < 15) {
    const BoxResult& t = d.Trial(4);
    // Ends the whole decision, so the later rules are not consulted for a wide, poorly read span
    // in narrow print.
    if (d.W(4) > 50 && t.best_score > 200 && hw < 50) return 0;
    if (IsHanziClass(t.classes[0])) return d.Merge(4, t);
  }
  if (g1 + g2 + g3 <= 1 && d.w(4) > 40 && d.W(4) > 30 && d.W(4) < 50 && d.W(4) < hw) {
    const BoxResult& t = d.Trial(4);
    if (IsHanziClass(t.classes[0]) && t.best_score < 140) return d.Merge(4, t);
  }
  // Resembles the earlier tenth-of-height rule but accepts g4 from 3 on, and asks for a better
  // score, 69 at most, in exchange.
  if (g1 + g2 + g3 <= 3 && std::abs(d.W(4) - d.H(4)) <= d.H(4) / 10 && g4 >= 3) {
    const BoxResult& t = d.Trial(4);
    if (IsHanziClass(t.classes[0]) && t.best_score <= 69) return d.Merge(4, t);
  }
  return 0;
}

}  // namespace mirrit::idcard
