/*
 * Makes turned or plain copies of 8-bit images in new buffers, and packs 24-bit images down to 8
 * bits inside their own buffer. The copying functions share one pattern: size the result with
 * ImageBytes, where 0 means a refused size, allocate, fill row by row, and set the out values only
 * when the buffer is complete, so a failure leaves them untouched. MakeLandscape hands portraits
 * to RotateQuarterTurn, and MakeLandscapeChecked puts a depth test in front of it.
 */
#include "recognition/image/image_ops.h"

#include <immintrin.h>

#include <cstring>

namespace mirrit {

int RotateQuarterTurn(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out) {
  // The sides trade places because the result is `height` wide: a 5 x 3 image becomes 5 rows of
  // stride 4, 20 bytes, while the source has 3 rows of stride 8, 24 bytes.
  const std::size_t bytes = ImageBytes(height, width, 8);
  if (pixels == nullptr || bytes == 0) return 1;
  uint8_t* turned = AllocateImage(bytes);
  if (turned == nullptr) return 1;
  const std::size_t old_stride = static_cast<std::size_t>(ImageStride(width, 8));
  const std::size_t new_stride = static_cast<std::size_t>(ImageStride(height, 8));
  for (int32_t i = 0; i < width; ++i) {
    uint8_t* row = turned + static_cast<std::size_t>(i) * new_stride;
    // Walks old column i from the last row up to the first. Only `height` bytes are written, so
    // the padding keeps what AllocateImage put there.
    for (int32_t j = 0; j < height; ++j) row[j] = pixels[static_cast<std::size_t>(height - 1 - j) * old_stride + i];
  }
  *out = turned;
  return 0;
}

int CopyHalfTurned(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out) {
  const std::size_t bytes = ImageBytes(width, height, 8);
  if (pixels == nullptr || bytes == 0) return 1;
  uint8_t* turned = AllocateImage(bytes);
  if (turned == nullptr) return 1;
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, 8));
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - i) * stride;
    uint8_t* row = turned + static_cast<std::size_t>(i) * stride;
    // Counts back from width - 1 rather than from the stride, so the source's padding is not
    // carried to the front of the row.
    for (int32_t j = 0; j < width; ++j) row[j] = source[width - 1 - j];
  }
  *out = turned;
  return 0;
}

int MakeLandscape(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out, int32_t* out_width,
                  int32_t* out_height) {
  // The comparison is strict: a square image is copied, not turned.
  if (width < height) {
    if (RotateQuarterTurn(pixels, width, height, out) != 0) return -17;
    *out_width = height;
    *out_height = width;
    return 0;
  }
  const std::size_t bytes = ImageBytes(width, height, 8);
  if (pixels == nullptr || bytes == 0) return -18;
  uint8_t* copy = AllocateImage(bytes);
  if (copy == nullptr) return -18;
  std::memcpy(copy, pixels, bytes);
  *out = copy;
  *out_width = width;
  *out_height = height;
  return 0;
}

int MakeLandscapeChecked(const uint8_t* pixels, int32_t width, int32_t height, int32_t depth, uint8_t** out,
                         int32_t* out_width, int32_t* out_height) {
  if (depth != 8) return -18;
  return MakeLandscape(pixels, width, height, out, out_width, out_height);
}

namespace {

// Byte 0 of 16 pixels at a time: the three 16-byte parts of their 48 bytes
// each give five or six of them. All 48 bytes are read before the 16 are
// written, and the next 48 start past them.
__attribute__((target("ssse3"))) int32_t KeepFirstChannelWide(const uint8_t* source, uint8_t* row, int32_t width) {
  // An index of -1 gives a zero byte, so the three results can be joined with OR. Pixel 5 starts
  // at byte 15, the last of the first part; pixel 6 at byte 18, which is byte 2 of the second;
  // pixel 11 at byte 33, byte 1 of the third.
  const __m128i from_first = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i from_second = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
  const __m128i from_third = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
  int32_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const uint8_t* in = source + 3 * static_cast<std::size_t>(x);
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
    const __m128i kept = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(first, from_first), _mm_shuffle_epi8(second, from_second)),
                                      _mm_shuffle_epi8(third, from_third));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), kept);
  }
  // The number of pixels done, a multiple of 16; the caller's loop takes the rest from here.
  return x;
}

}  // namespace

void KeepFirstChannel(uint8_t* pixels, int32_t width, int32_t height) {
  if (pixels == nullptr || ImageBytes(width, height, 24) == 0) return;
  const std::size_t stride24 = static_cast<std::size_t>(ImageStride(width, 24));
  const std::size_t stride8 = static_cast<std::size_t>(ImageStride(width, 8));
  // The wide version may run only on a processor with SSSE3; otherwise the plain loop does the
  // whole row.
  const bool wide = __builtin_cpu_supports("ssse3");
  // The 8-bit row never starts after the 24-bit row it comes from, and within
  // a row byte x is written after byte 3x was read, so one forward pass works.
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* source = pixels + static_cast<std::size_t>(r) * stride24;
    uint8_t* row = pixels + static_cast<std::size_t>(r) * stride8;
    for (int32_t x = wide ? KeepFirstChannelWide(source, row, width) : 0; x < width; ++x) row[x] = source[3 * x];
    // stride8 is at most stride24, so these zeros end before the next source row begins. At width
    // 3, byte 3 is cleared while row 1 is still to be read from byte 12.
    for (std::size_t x = static_cast<std::size_t>(width); x < stride8; ++x) row[x] = 0;
  }
}

}  // namespace mirrit
