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

// Cuts columns first .. last (14 tenths of a digit wide and wider) into
// as many digits as their width holds, each cut at the column pair of
// least ink within a quarter digit of where the even division puts it (the
// middle of a 0 or an 8 holds little ink too, but lies half a digit from
// any such place). Answers the number of cuts.
int CutRun(int16_t* labels, int32_t width, int32_t height, int32_t first, int32_t last, int32_t digit) {
  const int32_t w = last - first + 1;
  if (10 * w < 14 * digit) return 0;
  const int32_t pieces = std::max<int32_t>(2, (w + digit / 2) / digit), reach = std::max<int32_t>(2, digit / 4);
  int cuts = 0;
  for (int32_t k = 1; k < pieces; ++k) {
    const int32_t at = first + k * w / pieces;
    int32_t best = -1, least = 0;
    for (int32_t x = std::max(first + 1, at - reach); x + 1 <= std::min(last - 1, at + reach); ++x) {
      const int32_t ink = InkOfColumn(labels, width, height, x) + InkOfColumn(labels, width, height, x + 1);
      if (best < 0 || ink < least) {
        best = x;
        least = ink;
      }
    }
    if (best < 0) continue;
    ClearColumn(labels, width, height, best);
    ClearColumn(labels, width, height, best + 1);
    ++cuts;
  }
  return cuts;
}

}  // namespace

int32_t DigitWidthOf(std::vector<int32_t> widths) {
  if (widths.size() < 3) return 0;
  const auto middle = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
  std::nth_element(widths.begin(), middle, widths.end());
  return *middle;
}

int CutTouchingDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans,
                      int32_t digit_width) {
  if (digit_width <= 0) return 0;
  int cuts = 0;
  for (const ColumnSpan& s : spans) {
    const int32_t first = std::max<int32_t>(s.first, 0), last = std::min<int32_t>(s.last, width - 1);
    if (first < last) cuts += CutRun(labels, width, height, first, last, digit_width);
  }
  return cuts;
}

}  // namespace mirrit::idcard
