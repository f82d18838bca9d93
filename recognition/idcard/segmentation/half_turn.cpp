/*
 * Rotates an image by 180 degrees without a second buffer, swapping each upper row with the
 * reversed row opposite it.
 */
#include "recognition/idcard/segmentation/half_turn.h"

#include <algorithm>
#include <utility>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

void TurnImageHalf(uint8_t* image, int32_t width, int32_t height) {
  if (image == nullptr || width <= 0 || height <= 0) return;
  const int32_t stride = GreyStride(width);
  for (int32_t y = 0; y < (height + 1) / 2; ++y) {
    uint8_t* low = image + static_cast<int64_t>(y) * stride;
    uint8_t* high = image + static_cast<int64_t>(height - 1 - y) * stride;
    // An odd height leaves a middle row paired with itself; the swap loop would exchange its
    // pixels twice and undo the turn.
    if (low == high) {
      std::reverse(low, low + width);
      break;
    }
    for (int32_t x = 0; x < width; ++x) std::swap(low[x], high[width - 1 - x]);
  }
}

}  // namespace mirrit::idcard
