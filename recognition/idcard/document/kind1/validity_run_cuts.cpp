/*
 * Splits a column range greedily at its thinnest ink, returning the left column of each two-column
 * cut in ascending order.
 */
#include "recognition/idcard/document/kind1/validity_run_cuts.h"

#include <algorithm>
#include <cstddef>

namespace mirrit::idcard {

std::vector<int32_t> RunDigitCuts(const std::vector<int32_t>& ink, int32_t first, int32_t last, int32_t digit) {
  std::vector<int32_t> cuts;
  const int32_t w = last - first + 1;
  if (digit <= 0 || first < 0 || last >= static_cast<int32_t>(ink.size()) || 10 * w < 14 * digit) return cuts;
  // 40 columns at digit 28 pass the width test yet round to 1 piece, hence the floor of 2.
  const int32_t pieces = std::max<int32_t>(2, (w + digit / 2) / digit), reach = std::max<int32_t>(2, digit / 4);
  const auto at = [&ink](int32_t x) { return ink[static_cast<std::size_t>(x)]; };
  int32_t from = first;  // the left column of what is left of the run
  for (int32_t k = 1; k < pieces; ++k) {
    const int32_t left = pieces - k + 1;  // pieces left, this one included
    const int32_t even = from + (last + 1 - from) / left;
    int32_t best = -1, least = 0;
    for (int32_t x = std::max(from + 1, even - reach); x + 1 <= std::min(last - 1, even + reach); ++x)
      if (best < 0 || at(x) + at(x + 1) < least) {
        best = x;
        least = at(x) + at(x + 1);
      }
    // An empty search window ends the cutting, so fewer than pieces - 1 cuts may come back.
    if (best < 0) break;
    cuts.push_back(best);
    // Skips both cut columns: after a cut at 18, with last 99 and three pieces left, the next even
    // place is 20 + 80 / 3 = 46.
    from = best + 2;
  }
  return cuts;
}

}  // namespace mirrit::idcard
