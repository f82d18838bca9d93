// Fallback rules of the hub: a segment no decision took is skipped when it
// looks like a stray mark beside the text, else appended alone. A rule that
// needs a record or segment that does not exist does not apply.
#include <cstdlib>

#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;

namespace {

using D = const Decision&;

// Reads the record without a null test, so a rule must have tested d.P(1) first, directly or
// through AlnumAfterAlnum.
int P1Bottom(D d) { return d.P(1)->top + d.P(1)->height; }
bool AlnumAfterAlnum(D d) { return IsAlnumOrAbove(d.c0()) && d.P(1) && IsAlnumOrAbove(d.P(1)->classes[0]); }

// With the earlier record at top 10, height 40, its bottom is 50: a segment at T 12, B 30 ends 20
// higher, and B(2) must lie within 47 to 53.
bool HighMarkBesideDigits(D d) {
  return AlnumAfterAlnum(d) && std::abs(d.T() - d.P(1)->top) <= 3 && d.Exists(2) && (d.g() < 20 || d.g(1) < 30) &&
         P1Bottom(d) - d.B() > 15 && std::abs(P1Bottom(d) - d.B(2)) <= 3;
}
bool SliverInsideNextDigit(D d) {
  return AlnumAfterAlnum(d) && d.Exists(1) && d.T() - d.T(1) > 4 && d.B(1) - d.B() > 4 && d.w() <= 5 && d.s0() > 150 &&
         std::abs(d.T(1) - d.P(1)->top) <= 1 && std::abs(d.h(1) - d.P(1)->height) <= 1;
}
// Shared by the three rules below, which rely on its Exists(1) test. The ratio is cut to an
// integer: beside h(1) 30 a height of 18 passes; from h(1) 37 up, the cap of 21 decides.
bool PoorShortOne(D d) {
  return d.c0() == DigitClass(1) && d.s0() > 170 && d.Exists(1) && d.h() <= 3 * d.h(1) / 5 && d.h() < 22;
}
bool ShortOneAboveNeighbour(D d) {
  return PoorShortOne(d) && d.B(1) - d.B() > 10 && d.T() - d.T(1) > 3 && (d.g() < 70 || d.g(1) < 70 || d.q > d.s - 2);
}
bool ShortOneHighBetweenTall(D d) {
  // d.q > 0 must come before B(-1), since the first segment has none before it.
  return PoorShortOne(d) && d.q > 0 && d.B(1) - d.B() > 40 && d.T() - d.T(1) > 10 && d.B(-1) - d.B() > 30;
}
bool ShortOneLowDown(D d) {
  return PoorShortOne(d) && (d.g() < 70 || d.g(1) < 70) && d.T() - d.T(1) > 20 && d.h() <= 15;
}
bool PoorTallSliver(D d) {
  return d.c0() == DigitClass(1) && d.sc(0) > 100 && d.h() >= d.hanzi_height() + 15 && d.w() <= 8 &&
         d.hanzi_height() > 40 && d.alpha_height() < 40 && d.s0() > 170 && d.P(1) &&
         d.B() - d.P(1)->top - d.P(1)->height > 15;
}
// Needs no neighbour, so it can also apply to a line's only segment.
bool PoorVeryTallOne(D d) { return d.c0() == DigitClass(1) && d.s0() > 100 && d.h() > 70; }
bool ShortMarkAboveHanzi(D d) {
  return d.P(1) && IsHanziClass(d.P(1)->classes[0]) && d.stats().hanzi_width > 30 && d.h() < 15 && d.Exists(2) &&
         P1Bottom(d) - d.B(2) > 30;
}
// The floor on hanzi_height matters: at a height of zero, 21 rows would already count as tall.
bool PoorTallNarrowAlnum(D d) {
  return d.h() > d.hanzi_height() + 20 && d.hanzi_height() > 30 && d.w() <= 17 && d.c0() > DigitClass(0) &&
         d.s0() > 150;
}
bool ShortHighMark(D d) { return d.B() < d.label_height() - 50 && d.hanzi_height() > 30 && d.h() < 15; }

// Each rule only reads the decision, so their order does not change the answer.
constexpr bool (*kFallbackRules[])(D) = {
    HighMarkBesideDigits, SliverInsideNextDigit, ShortOneAboveNeighbour, ShortOneHighBetweenTall, ShortOneLowDown,
    PoorTallSliver,       PoorVeryTallOne,       ShortMarkAboveHanzi,    PoorTallNarrowAlnum,     ShortHighMark,
};
static_assert(std::size(kFallbackRules) == 10);

}  // namespace

bool FallbackSkips(const Decision& d) {
  for (auto rule : kFallbackRules)
    if (rule(d)) return true;
  return false;
}

}  // namespace mirrit::idcard
