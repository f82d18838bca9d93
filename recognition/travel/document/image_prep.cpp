#include "recognition/travel/document/image_prep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// A colour pixel, moved whole.
struct ColourPixel {
  uint8_t bgr[3];
};

// Half turn in place of pixels of type T with the given stride: row i
// trades places with row height - 1 - i, each read backwards. The bytes
// after a row's pixels are cleared.
template <typename T>
void HalfTurn(uint8_t* pixels, int width, int height, std::size_t stride) {
  static_assert(alignof(T) <= alignof(int16_t));
  if (!Usable(width, height)) return;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(T);
  for (int i = 0, j = height - 1; i <= j; ++i, --j) {
    uint8_t* first = pixels + stride * static_cast<std::size_t>(i);
    uint8_t* second = pixels + stride * static_cast<std::size_t>(j);
    T* a = reinterpret_cast<T*>(first);
    T* b = reinterpret_cast<T*>(second);
    if (i == j)
      std::reverse(a, a + width);
    else
      std::swap_ranges(a, a + width, std::reverse_iterator<T*>(b + width));
    std::memset(first + row_bytes, 0, stride - row_bytes);
    std::memset(second + row_bytes, 0, stride - row_bytes);
  }
}

// `n` bytes of `from` into `to` in reverse order, eight at a time.
void CopyReversed(const uint8_t* from, uint8_t* to, std::size_t n) {
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t word;
    std::memcpy(&word, from + n - k - 8, 8);
    word = __builtin_bswap64(word);
    std::memcpy(to + k, &word, 8);
  }
  for (; k < n; ++k) to[k] = from[n - 1 - k];
}

// The grey half turn, each row reversed eight pixels at a time through a
// spare row (a page is turned several times while it is read); byte by
// byte as above without memory for the spare row.
void HalfTurnGrey(uint8_t* pixels, int width, int height, std::size_t stride) {
  if (!Usable(width, height)) return;
  const auto row_bytes = static_cast<std::size_t>(width);
  const std::unique_ptr<uint8_t[]> spare(new (std::nothrow) uint8_t[row_bytes]);
  if (!spare) {
    HalfTurn<uint8_t>(pixels, width, height, stride);
    return;
  }
  for (int i = 0, j = height - 1; i <= j; ++i, --j) {
    uint8_t* first = pixels + stride * static_cast<std::size_t>(i);
    uint8_t* second = pixels + stride * static_cast<std::size_t>(j);
    CopyReversed(first, spare.get(), row_bytes);
    if (i != j) CopyReversed(second, first, row_bytes);
    std::memcpy(second, spare.get(), row_bytes);
    std::memset(first + row_bytes, 0, stride - row_bytes);
    std::memset(second + row_bytes, 0, stride - row_bytes);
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

void HalfTurnImage(uint8_t* pixels, int width, int height) { HalfTurnGrey(pixels, width, height, GreyStride(width)); }

void HalfTurnLabelImage(int16_t* pixels, int width, int height) {
  HalfTurn<int16_t>(reinterpret_cast<uint8_t*>(pixels), width, height,
                    static_cast<std::size_t>(width) * sizeof(int16_t));
}

void HalfTurnColourImage(uint8_t* pixels, int width, int height) {
  HalfTurn<ColourPixel>(pixels, width, height, ColourStride(width));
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

void SmoothImage(uint8_t* pixels, int width, int height) { SmoothImageRows(pixels, width, height, 1, height - 2); }

namespace {

// The part of a smoothed pixel that does not hang on its smoothed left
// neighbour, for columns 1..width-2 of a row: vectorised, while the left
// neighbour's chain is carried through the row after it.
// Columns a block at a time, a loop of a fixed count the compiler
// vectorises at the optimisation the project builds with.
void SmoothingTerms(const uint8_t* __restrict up, const uint8_t* __restrict row, const uint8_t* __restrict down,
                    int16_t* __restrict terms, int width) {
  constexpr int kBlock = 16;
  auto term = [&](int x) {
    terms[x] = static_cast<int16_t>(4 * row[x] + 2 * (row[x + 1] + up[x] + down[x]) + up[x - 1] + up[x + 1] +
                                    down[x - 1] + down[x + 1]);
  };
  int x = 1;
  for (; x + kBlock < width; x += kBlock)
    for (int k = 0; k < kBlock; ++k) term(x + k);
  for (; x + 1 < width; ++x) term(x);
}

}  // namespace

void SmoothImageRows(uint8_t* pixels, int width, int height, int first_row, int last_row) {
  if (!Usable(width, height) || width < 3) return;
  const std::size_t stride = GreyStride(width);
  std::unique_ptr<int16_t[]> terms(new (std::nothrow) int16_t[static_cast<std::size_t>(width)]);
  for (int y = std::max(first_row, 1); y + 1 < height && y <= last_row; ++y) {
    uint8_t* row = pixels + stride * static_cast<std::size_t>(y);
    const uint8_t* up = row - stride;
    const uint8_t* down = row + stride;
    int left = row[0];
    if (!terms) {  // out of memory: the same sum pixel by pixel
      for (int x = 1; x + 1 < width; ++x) {
        const int sum =
            4 * row[x] + 2 * (left + row[x + 1] + up[x] + down[x]) + up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1];
        left = sum >> 4;
        row[x] = static_cast<uint8_t>(left);
      }
      continue;
    }
    // Column x's terms read row[x + 1] before it is smoothed, as the sum
    // pixel by pixel does.
    SmoothingTerms(up, row, down, terms.get(), width);
    for (int x = 1; x + 1 < width; ++x) {
      left = (terms[x] + 2 * left) >> 4;
      row[x] = static_cast<uint8_t>(left);
    }
  }
}

}  // namespace mirrit::travel
