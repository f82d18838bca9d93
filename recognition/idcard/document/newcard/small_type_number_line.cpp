/*
 * Tests the group's size first, then each member's shape, and last the spacing of the sorted
 * centres, rejecting at the first failure; neither the group nor the components are changed.
 */
#include "recognition/idcard/document/newcard/small_type_number_line.h"

#include <algorithm>
#include <cstddef>

namespace mirrit::idcard {

bool IsSmallTypeNumberLine(const LineGroup& g, const std::vector<InkComponent>& components) {
  if (g.count != 18 || g.Width() < kSmallTypeLineMinWidth || g.Width() > kSmallTypeLineMaxWidth) return false;
  if (g.Height() < 21 || g.Height() > 54) return false;
  const double pitch = g.Width() / 18.0;
  std::vector<int32_t> doubled_centres;  // left + right, to stay in whole columns
  for (int k = 0; k < g.count; ++k) {
    const auto index = static_cast<std::size_t>(g.members[static_cast<std::size_t>(k)]);
    if (index >= components.size()) return false;
    const InkComponent& c = components[index];
    // Kept in whole numbers: at a line height of 26 a member needs 21 rows.
    if (5 * (c.bottom - c.top + 1) < 4 * g.Height()) return false;
    if (c.right - c.left + 1 > pitch * 1.1) return false;
    doubled_centres.push_back(c.left + c.right);
  }
  // Makes each step below the distance between neighbours, whatever order the members come in.
  std::sort(doubled_centres.begin(), doubled_centres.end());
  const double mean_step = (doubled_centres.back() - doubled_centres.front()) / 17.0;
  // Coinciding centres give zero steps, which the ratio test below would let through.
  if (mean_step <= 0.0) return false;
  for (std::size_t k = 1; k < doubled_centres.size(); ++k) {
    const double step = doubled_centres[k] - doubled_centres[k - 1];
    if (step < 0.6 * mean_step || step > 1.4 * mean_step) return false;
  }
  return true;
}

}  // namespace mirrit::idcard
