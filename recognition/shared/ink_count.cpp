/*
 * Counts the positive pixels of an inclusive window row by row; zero and negative values are not
 * ink.
 */
#include "recognition/shared/ink_count.h"

#include <cstddef>

namespace mirrit::shared {

int CountInkInWindow(const int16_t* image, int stride, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    // Widened before multiplying, so a large row offset does not overflow int.
    const int16_t* row = image + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = left; x <= right; ++x) {
      if (row[x] > 0) ++count;
    }
  }
  return count;
}

}  // namespace mirrit::shared
