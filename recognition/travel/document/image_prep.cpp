#include "recognition/travel/document/image_prep.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "recognition/image/image_buffer.h"

namespace mirrit::travel {
namespace {

std::size_t GreyStride(int width) { return (static_cast<std::size_t>(width) + 3) / 4 * 4; }
std::size_t ColourStride(int width) { return (3 * static_cast<std::size_t>(width) + 3) / 4 * 4; }

bool Usable(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

template <typename T>
std::unique_ptr<T[]> CopyOf(const T* data, std::size_t count) {
  std::unique_ptr<T[]> copy(new (std::nothrow) T[count]);
  if (copy) std::memcpy(copy.get(), data, count * sizeof(T));
  return copy;
}

// Half turn of whole pixels of `pixel_bytes` bytes with the given stride.
void HalfTurn(uint8_t* pixels, int width, int height, std::size_t stride, int pixel_bytes) {
  if (!Usable(width, height)) return;
  const std::size_t total = stride * static_cast<std::size_t>(height);
  const std::unique_ptr<uint8_t[]> old = CopyOf(pixels, total);
  if (!old) return;
  std::memset(pixels, 0, total);
  for (int i = 0; i < height; ++i) {
    uint8_t* row = pixels + stride * static_cast<std::size_t>(i);
    const uint8_t* from = old.get() + stride * static_cast<std::size_t>(height - 1 - i);
    if (pixel_bytes == 1) {
      std::reverse_copy(from, from + width, row);
      continue;
    }
    if (pixel_bytes == 2) {  // label images: whole 16-bit values
      const auto* values = reinterpret_cast<const int16_t*>(from);
      std::reverse_copy(values, values + width, reinterpret_cast<int16_t*>(row));
      continue;
    }
    for (int j = 0; j < width; ++j) {
      std::memcpy(row + static_cast<std::size_t>(j) * pixel_bytes,
                  from + static_cast<std::size_t>(width - 1 - j) * pixel_bytes, pixel_bytes);
    }
  }
}

}  // namespace

int GreyFromColour(const uint8_t* colour, int width, int height, uint8_t** grey) {
  *grey = nullptr;
  if (!Usable(width, height)) return 1;
  const std::size_t out_stride = GreyStride(width);
  const std::size_t in_stride = ColourStride(width);
  uint8_t* out = AllocateImage(out_stride * static_cast<std::size_t>(height), 255);
  if (out == nullptr) return 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = colour + in_stride * static_cast<std::size_t>(y);
    uint8_t* row = out + out_stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = in + 3 * static_cast<std::size_t>(x);
      row[x] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
  }
  *grey = out;
  return 0;
}

void HalfTurnImage(uint8_t* pixels, int width, int height) { HalfTurn(pixels, width, height, GreyStride(width), 1); }

void HalfTurnLabelImage(int16_t* pixels, int width, int height) {
  HalfTurn(reinterpret_cast<uint8_t*>(pixels), width, height, static_cast<std::size_t>(width) * sizeof(int16_t),
           sizeof(int16_t));
}

void HalfTurnColourImage(uint8_t* pixels, int width, int height) {
  HalfTurn(pixels, width, height, ColourStride(width), 3);
}

int QuarterTurnLeft(const uint8_t* pixels, int width, int height, uint8_t** out) {
  *out = nullptr;
  if (!Usable(width, height)) return 1;
  const std::size_t in_stride = GreyStride(width);
  const std::size_t out_stride = GreyStride(height);  // the new width
  uint8_t* turned = AllocateImage(out_stride * static_cast<std::size_t>(width), 0);
  if (turned == nullptr) return 1;
  for (int i = 0; i < width; ++i) {
    uint8_t* row = turned + out_stride * static_cast<std::size_t>(width - 1 - i);
    for (int j = 0; j < height; ++j) row[j] = pixels[in_stride * static_cast<std::size_t>(j) + i];
  }
  *out = turned;
  return 0;
}

void SmoothImage(uint8_t* pixels, int width, int height) {
  if (!Usable(width, height)) return;
  const std::size_t stride = GreyStride(width);
  for (int y = 1; y + 1 < height; ++y) {
    uint8_t* row = pixels + stride * static_cast<std::size_t>(y);
    const uint8_t* up = row - stride;
    const uint8_t* down = row + stride;
    for (int x = 1; x + 1 < width; ++x) {
      const int sum = 4 * row[x] + 2 * (row[x - 1] + row[x + 1] + up[x] + down[x]) + up[x - 1] + up[x + 1] +
                      down[x - 1] + down[x + 1];
      row[x] = static_cast<uint8_t>(sum >> 4);
    }
  }
}

}  // namespace mirrit::travel
