// Straightening a card image by a small angle.
#include <cmath>
#include <cstring>
#include <vector>

#include "recognition/image/image_ops.h"
#include "recognition/image/turned_rows.h"

namespace mirrit {
namespace {

// The small limit belongs to the band, the outer ones do not: exactly 0.08 or -0.06 means no turn.
// A NaN angle fails the comparisons and also ends in a plain copy.
bool InsideTurningBand(double angle, int32_t mode) {
  const double lowest = mode == 2 ? kMinNegativeAngleMode2 : kMinNegativeAngle;
  return std::fabs(angle) >= kMinTurnAngle && angle > lowest && angle < kMaxTurnAngle;
}

// Copies padding along with the pixels. The size must have been accepted by the caller, since it
// is not checked again here.
uint8_t* CopyOf(const uint8_t* pixels, int32_t width, int32_t height, int32_t* out_width, int32_t* out_height) {
  const std::size_t bytes = ImageBytes(width, height, 8);
  uint8_t* copy = AllocateImage(bytes);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, pixels, bytes);
  *out_width = width;
  *out_height = height;
  return copy;
}

}  // namespace

uint8_t* RotateByAngle(const uint8_t* pixels, int32_t width, int32_t height, double angle, int32_t* out_width,
                       int32_t* out_height, int32_t mode) {
  if (pixels == nullptr || ImageBytes(width, height, 8) == 0) return nullptr;
  // The unturned answer is a new buffer too, so the caller releases the result the same way in
  // both cases.
  if (!InsideTurningBand(angle, mode)) return CopyOf(pixels, width, height, out_width, out_height);

  const double s = std::sin(angle);
  const double c = std::cos(angle);
  // Size of the upright box around the turned image, rounded to nearest: 100 x 60 at 0.05 radians
  // gives 103.37 and 65.42 with the 0.5 added, so 103 x 65.
  const int32_t new_width = static_cast<int32_t>(std::fabs(c) * width + std::fabs(s) * height + 0.5);
  const int32_t new_height = static_cast<int32_t>(std::fabs(s) * width + std::fabs(c) * height + 0.5);
  const std::size_t bytes = ImageBytes(new_width, new_height, 8);
  uint8_t* turned = AllocateImage(bytes, 255);
  if (turned == nullptr) return nullptr;

  const int32_t w2 = width / 2, h2 = height / 2;
  const int32_t new_w2 = new_width / 2, new_h2 = new_height / 2;
  // Each row's first point is the one above it moved by a running sum.
  std::vector<double> starts_x(static_cast<std::size_t>(new_height)), starts_y(static_cast<std::size_t>(new_height));
  // Source point of the new top-left pixel: from the old centre, back new_w2 steps of (c, s) and
  // new_h2 steps of (-s, c). New pixel (new_w2, new_h2) thus falls on (w2, h2), and the added 0.5
  // makes cutting off the fraction round to nearest.
  double row_x = w2 - new_w2 * c + new_h2 * s + 0.5;
  double row_y = h2 - new_w2 * s - new_h2 * c + 0.5;
  for (std::size_t r = 0; r < starts_x.size(); ++r) {
    starts_x[r] = row_x;
    starts_y[r] = row_y;
    // One row down moves the source point by (-s, c), at right angles to the step (c, s) along a
    // row.
    row_x -= s;
    row_y += c;
  }
  SampleTurnedRows({.source = pixels,
                    .width = width,
                    .height = height,
                    .source_stride = static_cast<std::size_t>(ImageStride(width, 8)),
                    .starts_x = starts_x,
                    .starts_y = starts_y,
                    .step_x = c,
                    .step_y = s,
                    .target = turned,
                    .target_width = new_width,
                    .target_stride = static_cast<std::size_t>(ImageStride(new_width, 8))});
  *out_width = new_width;
  *out_height = new_height;
  return turned;
}

}  // namespace mirrit
