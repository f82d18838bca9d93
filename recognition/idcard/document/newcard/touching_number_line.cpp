#include "recognition/idcard/document/newcard/touching_number_line.h"

#include <cmath>

namespace mirrit::idcard {

int DigitsAtPitch(int32_t width, double pitch) {
  if (pitch <= 0.0) return 1;
  const long n = std::lround(width / pitch);
  return n < 1 ? 1 : static_cast<int>(n);
}

bool IsTouchingNumberLine(const LineGroup& g, const std::vector<InkComponent>& components) {
  if (g.Height() < 29 || g.Height() > 54) return false;
  if (g.Width() < kTouchingLineMinWidth || g.Width() > kTouchingLineMaxWidth) return false;
  const double pitch = g.Width() / 18.0;
  int digits = 0;
  bool touching = false;
  for (int k = 0; k < g.count; ++k) {
    const auto index = static_cast<std::size_t>(g.members[static_cast<std::size_t>(k)]);
    if (index >= components.size()) return false;
    const InkComponent& c = components[index];
    const int held = DigitsAtPitch(c.right - c.left + 1, pitch);
    touching |= held >= 2;
    digits += held;
  }
  return touching && digits >= 15 && digits <= 20;
}

}  // namespace mirrit::idcard
