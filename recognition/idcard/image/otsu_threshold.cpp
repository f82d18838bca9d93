/*
 * Builds the grey histogram of one box, then tries values in rising order as the top of the dark
 * class and returns the best split, scored by the squared difference of the class means times both
 * class sizes.
 */
#include "recognition/idcard/image/otsu_threshold.h"

namespace mirrit::idcard {

int OtsuThreshold(const uint8_t* image, int32_t width, int32_t height, const PixelWindow& box) {
  if (image == nullptr || box.left < 0 || box.top < 0 || box.right >= width || box.bottom >= height ||
      box.right < box.left || box.bottom < box.top)
    return 0;
  const int32_t stride = GreyStride(width);
  int64_t hist[256] = {};
  for (int32_t y = box.top; y <= box.bottom; ++y) {
    const uint8_t* row = image + static_cast<int64_t>(y) * stride;
    for (int32_t x = box.left; x <= box.right; ++x) ++hist[row[x]];
  }
  int64_t total = 0, sum = 0;
  for (int i = 0; i < 256; ++i) {
    total += hist[i];
    sum += static_cast<int64_t>(i) * hist[i];
  }
  const int64_t limit = static_cast<int64_t>(0.8 * static_cast<double>(total));
  int64_t lower = 0, lower_sum = 0;
  double best = -1.0;
  int threshold = 0;
  for (int i = 0; i < 256; ++i) {
    lower += hist[i];
    if (lower > limit) break;
    lower_sum += static_cast<int64_t>(i) * hist[i];
    if (lower <= 0 || lower >= total) continue;
    const double upper = static_cast<double>(total - lower);
    const double diff =
        static_cast<double>(lower_sum) / static_cast<double>(lower) - static_cast<double>(sum - lower_sum) / upper;
    const double v = diff * diff * static_cast<double>(lower) * upper;
    // Of equal scores the lowest value wins. With 7 pixels of 40 and 3 of 200, the splits from 40
    // to 199 all score 160 x 160 x 7 x 3, so the answer is 40.
    if (v > best) {
      best = v;
      threshold = i;
    }
  }
  return threshold;
}

}  // namespace mirrit::idcard
