// Records shared by the ID-card engine's image helpers.
//
// Images are engine images (recognition/image/image_buffer.h): 8 bits a
// pixel, rows bottom first, row stride GreyStride(width); darker is smaller.
// Packed bitmaps hold one bit a pixel, most significant bit first, set bit =
// ink, row stride BitmapStride(width). Boxes have inclusive bounds in buffer
// columns and rows ("top" is the lower row number).
#pragma once

#include <cstdint>

namespace mirrit::idcard {

struct PixelWindow {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// An ink component: its box and the number of ink pixels in it.
struct InkComponent {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t ink = 0;
};

inline int32_t GreyStride(int32_t width) { return (width + 3) / 4 * 4; }
inline int32_t BitmapStride(int32_t width) { return (width + 31) / 32 * 4; }

}  // namespace mirrit::idcard
