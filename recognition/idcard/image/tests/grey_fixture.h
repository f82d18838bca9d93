// Small 8-bit engine images for the image-helper tests.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard::testing {

// Rows lie GreyStride(width) bytes apart, and padding bytes take the fill value too.
struct GreyFixture {
  GreyFixture(int32_t w, int32_t h, uint8_t fill) : width(w), height(h), pixels(GreyStride(w) * h, fill) {}
  // Callers keep x and y inside the image.
  uint8_t& At(int32_t x, int32_t y) { return pixels[static_cast<std::size_t>(y) * GreyStride(width) + x]; }
  // Bounds are inclusive: Fill(20, 22, 15, 64, v) writes 3 x 50 pixels.
  void Fill(int32_t left, int32_t right, int32_t top, int32_t bottom, uint8_t v) {
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = left; x <= right; ++x) At(x, y) = v;
  }
  int32_t width;
  int32_t height;
  std::vector<uint8_t> pixels;
};

// The leftmost pixel is the high bit: x = 10 reads byte 1 with mask 0x20.
inline bool BitSet(const std::vector<uint8_t>& bitmap, int32_t width, int32_t x, int32_t y) {
  return (bitmap[static_cast<std::size_t>(y) * BitmapStride(width) + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

}  // namespace mirrit::idcard::testing
