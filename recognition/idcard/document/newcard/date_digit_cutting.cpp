/*
 * Parts joined digits by counting the ink in each column, choosing the thinnest neighbouring pair
 * near each expected boundary, and blanking both in the caller's label image. The digit width
 * comes first, from the cells already read; a width of 0 leaves the image untouched.
 */
#include "recognition/idcard/document/newcard/date_digit_cutting.h"

#include <algorithm>
#include <cstddef>

namespace mirrit::idcard {
namespace {

int32_t InkOfColumn(const int16_t* labels, int32_t width, int32_t height, int32_t x) {
  int32_t ink = 0;
  for (int32_t y = 0; y < height; ++y)
    ink += labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  return ink;
}

void ClearColumn(int16_t* labels, int32_t width, int32_t height, int32_t x) {
  for (int32_t y = 0; y < height; ++y)
    labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 0;
}

}  // namespace

std::vector<int32_t> DigitCuts(const std::vector<int32_t>& ink, int32_t first, int32_t last, int32_t digit) {
  std::vector<int32_t> cuts;
  const int32_t w = last - first + 1;
  if (digit <= 0 || first < 0 || last >= static_cast<int32_t>(ink.size()) || 10 * w < 14 * digit) return cuts;
  // With digit 20, a run of 50 gives (50 + 10) / 20 = 3 pieces and a reach of 5. A run of 28
  // rounds to 1, so the minimum of 2 still cuts it.
  const int32_t pieces = std::max<int32_t>(2, (w + digit / 2) / digit), reach = std::max<int32_t>(2, digit / 4);
  const auto at = [&ink](int32_t x) { return ink[static_cast<std::size_t>(x)]; };
  for (int32_t k = 1; k < pieces; ++k) {
    const int32_t even = first + k * w / pieces;
    int32_t best = -1, least = 0;
    // These bounds keep the run's first and last columns out of every cut; on equal ink the
    // leftmost pair wins.
    for (int32_t x = std::max(first + 1, even - reach); x + 1 <= std::min(last - 1, even + reach); ++x)
      if (best < 0 || at(x) + at(x + 1) < least) {
        best = x;
        least = at(x) + at(x + 1);
      }
    if (best >= 0) cuts.push_back(best);
  }
  return cuts;
}

int32_t DigitWidthOf(std::vector<int32_t> widths) {
  if (widths.size() < 3) return 0;
  // An even count takes the upper middle: 18, 20, 22, 30 gives 22.
  const auto middle = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
  std::nth_element(widths.begin(), middle, widths.end());
  return *middle;
}

int CutTouchingDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans,
                      int32_t digit_width) {
  if (digit_width <= 0) return 0;
  std::vector<int32_t> ink(static_cast<std::size_t>(std::max<int32_t>(width, 0)));
  for (int32_t x = 0; x < width; ++x) ink[static_cast<std::size_t>(x)] = InkOfColumn(labels, width, height, x);
  int cuts = 0;
  for (const ColumnSpan& s : spans) {
    // A span wholly outside the image ends up with last before first, which DigitCuts rejects as
    // too narrow.
    const int32_t first = std::max<int32_t>(s.first, 0), last = std::min<int32_t>(s.last, width - 1);
    for (int32_t x : DigitCuts(ink, first, last, digit_width)) {
      ClearColumn(labels, width, height, x);
      ClearColumn(labels, width, height, x + 1);
      ++cuts;
    }
  }
  return cuts;
}

}  // namespace mirrit::idcard
