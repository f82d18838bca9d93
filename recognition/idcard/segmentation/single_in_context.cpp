// The segment read alone, in the context of its neighbours and the last
// records: confident characters are appended alone, stray strokes dropped.
// Each rule answers 1 (appended or dropped), 0 (no decision is taken here)
// or kGoOn.
#include <cstdlib>

#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/merge_decisions.h"

namespace mirrit::idcard {
namespace {

constexpr int kGoOn = -1;
constexpr int kGong = 849, kNian = 1953, kYue = 3417, kLiu = 1682, kZhang = 3514;

int Alone(Decision& d) {
  AppendTightRecord(d.ctx, d.q, d.q, d.single(), d.hanzi_width);
  return 1;
}
void SetC0(Decision& d, int cls) { d.ctx.line.hub.single.classes[0] = cls; }
void SwapC0C1(Decision& d) { std::swap(d.ctx.line.hub.single.classes[0], d.ctx.line.hub.single.classes[1]); }

int GongOrOne(Decision& d) {
  if (d.c0() == kGong && d.c(1) == DigitClass(1)) {
    const CharRecord* p = d.P(1);
    if ((MarkSetNotOne(d.mark(1)) && d.w() < d.w(1) - 5) || (p && IsAlnumMark(p->classes[0]) && d.w() + 5 < p->width))
      SwapC0C1(d);
  }
  if (MarkSetNotOne(d.mark(1)) && d.w(1) / 2 >= d.w() && d.c0() != DigitClass(1)) SetC0(d, DigitClass(1));
  return kGoOn;
}

int ConfidentHanzi(Decision& d) {
  if (!(IsHanziClass(d.c0()) && d.s0() < 60)) return kGoOn;
  if (d.g(1) > 9) return Alone(d);
  if (std::abs(d.w() - d.w(1)) <= d.w() / 10 && (3 * d.w() >= 2 * d.h() || d.q > 0)) return Alone(d);
  if (std::abs(d.w() - d.stats().hanzi_width) <= 1 && d.s0() <= 50 && 8 * d.w() / 5 >= d.h()) return Alone(d);
  return kGoOn;
}

int AlnumBeforeDigit(Decision& d) {
  if (!(d.c0() >= DigitClass(0) && d.c0() <= kDashClass && d.s0() < 150 && MarkIsDigitNotOne(d.mark(1))))
    return kGoOn;
  if (d.mark(1) == '7' && (d.line_index() == 3 || d.line_index() == 4) && 5 * d.h() < 3 * d.hanzi_height())
    return kGoOn;
  if (d.w() >= d.alpha_width() + 10 && d.s0() >= 80 && d.w() >= 30) return kGoOn;
  return Alone(d);
}

int AlphaWidth(Decision& d) {
  if (d.alpha_width() >= 11 && std::abs(d.w() - d.alpha_width()) <= 3 && d.s0() <= 90 && d.c0() != DigitClass(1))
    return Alone(d);
  return kGoOn;
}

int DigitWidth(Decision& d) {
  if (!(std::abs(d.w() - 20) <= 3 && d.c0() != DigitClass(1) && d.h() > 25 && d.h() > d.hanzi_height() / 2 + 2))
    return kGoOn;
  const int li = d.line_index();
  if (d.c0() != DigitClass(7) && d.s0() < 90) return Alone(d);
  if (d.c0() == DigitClass(7) && d.s0() < 80 && li > 0 && (li < 3 || li > 5 || 5 * d.h() >= 3 * d.hanzi_height()))
    return Alone(d);
  const CharRecord* p = d.P(1);
  if (std::abs(d.w(1) - d.stats().hanzi_width) <= 1 && d.s0() < 120 && d.w(1) > 40 && d.w(1) < 80 && p &&
      IsAlnumMark(p->classes[0]))
    return Alone(d);
  return kGoOn;
}

int SpeckInside(Decision& d) {
  if (d.h(1) <= 8 && d.w(1) <= 6 && d.s0() < 120 && d.c0() != DigitClass(1) && d.T(1) - d.T() > 10 &&
      d.B() - d.B(1) > 10)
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
constexpr Rule kSingleRules[] = {GongOrOne, ConfidentHanzi, AlnumBeforeDigit, AlphaWidth,
                                 DigitWidth, SpeckInside, DateWords};

}  // namespace

int DecideSingleInContext(Decision& d) {
  for (Rule rule : kSingleRules)
    if (const int r = rule(d); r != kGoOn) return r;
  return 0;
}

}  // namespace mirrit::idcard
