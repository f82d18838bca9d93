/*
 * Sizes, allocates, copies and releases pixel buffers; a bad depth or side becomes a size of 0,
 * which the allocating functions answer with null, so callers can test once for both a bad size
 * and lack of memory.
 */
#include "recognition/image/image_buffer.h"

#include <cstdlib>
#include <cstring>

namespace mirrit {

int32_t ImageStride(int32_t width, int32_t depth) {
  if (width < 1 || width > kMaxImageSide) return 0;
  switch (depth) {
    // Rounds up to whole 4-byte words: 33 pixels give 64 / 32 * 4 = 8 bytes.
    case 1: return (width + 31) / 32 * 4;
    case 8: return (width + 3) / 4 * 4;
    case 24: return (3 * width + 3) / 4 * 4;
    default: return 0;
  }
}

std::size_t ImageBytes(int32_t width, int32_t height, int32_t depth) {
  const int32_t stride = ImageStride(width, depth);
  if (stride == 0 || height < 1 || height > kMaxImageSide) return 0;
  return static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
}

bool ImageSizeReadable(int64_t width, int64_t height) {
  // Both sides are bounded before they are multiplied, so the product cannot overflow.
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

uint8_t* AllocateImage(std::size_t bytes, uint8_t fill) {
  if (bytes == 0) return nullptr;
  auto* pixels = static_cast<uint8_t*>(fill == 0 ? std::calloc(bytes, 1) : std::malloc(bytes));
  if (pixels != nullptr && fill != 0) std::memset(pixels, fill, bytes);
  return pixels;
}

uint8_t* CopyImage(const uint8_t* pixels, std::size_t bytes) {
  if (bytes == 0 || pixels == nullptr) return nullptr;
  auto* copy = static_cast<uint8_t*>(std::malloc(bytes));
  if (copy != nullptr) std::memcpy(copy, pixels, bytes);
  return copy;
}

void FreeBuffer(void* pixels) {
  if (pixels != nullptr) std::free(pixels);
}

}  // namespace mirrit
