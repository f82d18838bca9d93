/*
 * Turns a grey image about its centre by walking the target row by row and working out where in
 * the source each row starts and how far one column moves. The target begins white, and the shared
 * row sampler fills it from those starts and steps.
 */
#include "recognition/idcard/image/turn_about_centre.h"

#include <cmath>

#include "recognition/idcard/image/image_types.h"
#include "recognition/image/turned_rows.h"

namespace mirrit::idcard {

std::vector<uint8_t> TurnedAboutCentre(const uint8_t* pixels, int32_t width, int32_t height, double angle) {
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 20000 || height > 20000) return {};
  const std::size_t stride = static_cast<std::size_t>(GreyStride(width));
  std::vector<uint8_t> out(stride * static_cast<std::size_t>(height), 255);
  const double s = std::sin(angle), c = std::cos(angle);
  const int32_t w2 = width / 2, h2 = height / 2;
  std::vector<double> starts_x(static_cast<std::size_t>(height)), starts_y(static_cast<std::size_t>(height));
  for (int32_t r = 0; r < height; ++r) {
    // Source position of column 0. On row h2, adding w2 steps of (c, s) gives (w2 + 0.5, h2 +
    // 0.5), so the centre maps to itself; the half makes truncation round to nearest.
    starts_x[static_cast<std::size_t>(r)] = w2 - w2 * c - (r - h2) * s + 0.5;
    starts_y[static_cast<std::size_t>(r)] = h2 - w2 * s + (r - h2) * c + 0.5;
  }
  SampleTurnedRows({.source = pixels,
                    .width = width,
                    .height = height,
                    .source_stride = stride,
                    .starts_x = starts_x,
                    .starts_y = starts_y,
                    .step_x = c,
                    .step_y = s,
                    .target = out.data(),
                    .target_width = width,
                    .target_stride = stride});
  return out;
}

}  // namespace mirrit::idcard
