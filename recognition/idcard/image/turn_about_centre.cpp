#include "recognition/idcard/image/turn_about_centre.h"

#include <cmath>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

std::vector<uint8_t> TurnedAboutCentre(const uint8_t* pixels, int32_t width, int32_t height, double angle) {
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 20000 || height > 20000) return {};
  const std::size_t stride = static_cast<std::size_t>(GreyStride(width));
  std::vector<uint8_t> out(stride * static_cast<std::size_t>(height), 255);
  const double s = std::sin(angle), c = std::cos(angle);
  const int32_t w2 = width / 2, h2 = height / 2;
  for (int32_t r = 0; r < height; ++r) {
    double x = w2 - w2 * c - (r - h2) * s + 0.5;
    double y = h2 - w2 * s + (r - h2) * c + 0.5;
    uint8_t* target = out.data() + static_cast<std::size_t>(r) * stride;
    for (int32_t k = 0; k < width; ++k) {
      const int32_t column = static_cast<int32_t>(x), row = static_cast<int32_t>(y);
      if (column >= 0 && column < width && row >= 0 && row < height)
        target[k] = pixels[static_cast<std::size_t>(row) * stride + column];
      x += c;
      y += s;
    }
  }
  return out;
}

}  // namespace mirrit::idcard
