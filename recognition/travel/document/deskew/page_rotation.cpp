#include <cmath>
#include <cstddef>
#include <cstring>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {
namespace {

inline constexpr double kLeastTurn = 0.0034906585;  // 0.2 degree
inline constexpr double kRestrictedNegativeTurn = -0.05;

uint8_t* CopyOf(const uint8_t* grey, int width, int height, int* out_width, int* out_height) {
  const std::size_t bytes = ImageBytes(width, height, 8);
  uint8_t* copy = AllocateImage(bytes, 255);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, grey, bytes);
  *out_width = width;
  *out_height = height;
  return copy;
}

}  // namespace

uint8_t* RotateImage(const uint8_t* grey, int width, int height, double angle, int* out_width, int* out_height,
                     int restrict_turn) {
  if (std::fabs(angle) < kLeastTurn || (restrict_turn == 1 && angle < kRestrictedNegativeTurn))
    return CopyOf(grey, width, height, out_width, out_height);
  const double s = std::sin(angle), c = std::cos(angle);
  const int new_width = static_cast<int>(width * std::fabs(c) + height * std::fabs(s) + 0.5);
  const int new_height = static_cast<int>(height * std::fabs(c) + width * std::fabs(s) + 0.5);
  const std::size_t bytes = ImageBytes(new_width, new_height, 8);
  uint8_t* turned = AllocateImage(bytes, 255);
  if (turned == nullptr) return nullptr;
  const std::size_t stride = ImageStride(width, 8);
  const std::size_t new_stride = ImageStride(new_width, 8);
  const int cx = width / 2, cy = height / 2, cX = new_width / 2, cY = new_height / 2;
  for (int Y = 0; Y < new_height; ++Y) {
    uint8_t* row = turned + new_stride * static_cast<std::size_t>(Y);
    // The row's share of both source coordinates, once per row.
    const double x_row = cx - s * (Y - cY) + 0.5;
    const double y_row = cy + c * (Y - cY) + 0.5;
    for (int X = 0; X < new_width; ++X) {
      const double x = x_row + c * (X - cX);
      const double y = y_row + s * (X - cX);
      const int xi = static_cast<int>(x), yi = static_cast<int>(y);
      if (xi <= 0 || xi >= width - 1 || yi <= 0 || yi >= height - 1) continue;
      const double fx = x - xi, fy = y - yi;
      const uint8_t* p = grey + stride * static_cast<std::size_t>(yi) + xi;
      const uint8_t* q = p + stride;
      const double value = p[0] * (1 - fx) * (1 - fy) + p[1] * fx * (1 - fy) + q[0] * (1 - fx) * fy + q[1] * fx * fy;
      row[X] = static_cast<uint8_t>(value);
    }
  }
  *out_width = new_width;
  *out_height = new_height;
  return turned;
}

}  // namespace mirrit::travel
