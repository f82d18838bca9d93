#include "recognition/idcard/document/newcard/touching_number_line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mirrit::idcard {

int DigitsAtPitch(int32_t width, double pitch) {
  if (pitch <= 0.0) return 1;
  const long n = std::lround(width / pitch);
  return n < 1 ? 1 : static_cast<int>(n);
}

bool IsTouchingNumberLine(const LineGroup& g, const std::vector<InkComponent>& components) {
  if (g.Width() < kTouchingLineMinWidth || g.Width() > kTouchingLineMaxWidth) return false;
  return HoldsEighteenAtPitch(g, components);
}

bool HoldsEighteenAtPitch(const LineGroup& g, const std::vector<InkComponent>& components) {
  if (g.Height() < 29 || g.Height() > 54) return false;
  const double pitch = g.Width() / 18.0;
  int digits = 0;
  bool touching = false;
  std::vector<int32_t> single_widths;
  for (int k = 0; k < g.count; ++k) {
    const auto index = static_cast<std::size_t>(g.members[static_cast<std::size_t>(k)]);
    if (index >= components.size()) return false;
    const InkComponent& c = components[index];
    const int32_t w = c.right - c.left + 1;
    const int held = DigitsAtPitch(w, pitch);
    touching |= held >= 2;
    digits += held;
    if (held == 1) single_widths.push_back(w);
  }
  if (!touching || digits < 15 || digits > 20) return false;
  // As wide as the ordinary number line, the line's lone characters must
  // be digits, about as wide as its pitch: a line of hanzi, two of them
  // touching, counts as many characters but its hanzi stand a third wider
  // and more. Digits of spread ink stand up to a twentieth wider than the
  // line's width over 18 (30 columns at a pitch of 29.0-29.7), the line's
  // width being 17 pitches and one digit.
  if (g.Width() > kTouchingLineNarrowMaxWidth && !single_widths.empty()) {
    const auto middle = single_widths.begin() + static_cast<std::ptrdiff_t>(single_widths.size() / 2);
    std::nth_element(single_widths.begin(), middle, single_widths.end());
    if (*middle > pitch * kLoneDigitWidthOverPitch) return false;
  }
  return true;
}

}  // namespace mirrit::idcard
