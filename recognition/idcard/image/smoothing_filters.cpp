/*
 * Replaces the inner pixels of an 8-bit grey image, in place, by a plain or weighted 3 x 3 mean.
 * The public functions pick a kernel; Filter3x3 clips the area and walks its rows, saving original
 * values so that pixels already written never feed later ones; FilterRow computes one row, in
 * blocks where SSE2 or AVX2 allows and singly for the rest. The forms of a kernel must give equal
 * results, or the output would depend on the processor.
 */
#include "recognition/idcard/image/smoothing_filters.h"

#include <algorithm>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {
namespace {

// The two kernels over the 3 x 3 neighbourhood of a pixel: `a` points into
// the buffer row above it, `h` its own row, `b` the row below.
struct MeanKernel {
  static uint8_t At(const uint8_t* a, const uint8_t* h, const uint8_t* b) {
    const int sum = a[-1] + a[0] + a[1] + h[-1] + h[0] + h[1] + b[-1] + b[0] + b[1];
    // The 5 rounds up from a remainder of 4: a sum of 13 gives 18 / 9 = 2, a sum of 12 gives 17 /
    // 9 = 1. Nine pixels of 255 give 2300 / 9 = 255, so the result fits a byte.
    return static_cast<uint8_t>((sum + 5) / 9);
  }
#if defined(__SSE2__)
  // Sums of at most 2,300: the high half of x * 7282 is x / 9 rounded down.
  static __m128i Eight(__m128i a0, __m128i a1, __m128i a2, __m128i h0, __m128i h1, __m128i h2, __m128i b0, __m128i b1,
                       __m128i b2) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(a0, a1), _mm_add_epi16(a2, h0)),
                                      _mm_add_epi16(_mm_add_epi16(h1, h2), _mm_add_epi16(_mm_add_epi16(b0, b1), b2)));
    return _mm_mulhi_epu16(_mm_add_epi16(sum, _mm_set1_epi16(5)), _mm_set1_epi16(7282));
  }
  __attribute__((target("avx2"))) static __m256i Sixteen(__m256i a0, __m256i a1, __m256i a2, __m256i h0, __m256i h1,
                                                         __m256i h2, __m256i b0, __m256i b1, __m256i b2) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(a0, a1), _mm256_add_epi16(a2, h0)),
                         _mm256_add_epi16(_mm256_add_epi16(h1, h2), _mm256_add_epi16(_mm256_add_epi16(b0, b1), b2)));
    return _mm256_mulhi_epu16(_mm256_add_epi16(sum, _mm256_set1_epi16(5)), _mm256_set1_epi16(7282));
  }
#endif
};

// Weights 1-2-1 across and down, 16 in total, so the division is a shift that rounds down. A lone
// 255 among zeros becomes 1020 >> 4 = 63; the largest sum, 4080, fits a 16-bit lane.
struct SmoothKernel {
  static uint8_t At(const uint8_t* a, const uint8_t* h, const uint8_t* b) {
    const int sum = a[-1] + 2 * a[0] + a[1] + 2 * h[-1] + 4 * h[0] + 2 * h[1] + b[-1] + 2 * b[0] + b[1];
    return static_cast<uint8_t>(sum >> 4);
  }
#if defined(__SSE2__)
  static __m128i Eight(__m128i a0, __m128i a1, __m128i a2, __m128i h0, __m128i h1, __m128i h2, __m128i b0, __m128i b1,
                       __m128i b2) {
    // Inputs are grouped by weight, 1 for corners, 2 for sides and 4 for the centre, so that
    // shifts do the multiplying.
    const __m128i corners = _mm_add_epi16(_mm_add_epi16(a0, a2), _mm_add_epi16(b0, b2));
    const __m128i sides = _mm_add_epi16(_mm_add_epi16(a1, b1), _mm_add_epi16(h0, h2));
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(corners, _mm_slli_epi16(sides, 1)), _mm_slli_epi16(h1, 2));
    return _mm_srli_epi16(sum, 4);
  }
  __attribute__((target("avx2"))) static __m256i Sixteen(__m256i a0, __m256i a1, __m256i a2, __m256i h0, __m256i h1,
                                                         __m256i h2, __m256i b0, __m256i b1, __m256i b2) {
    const __m256i corners = _mm256_add_epi16(_mm256_add_epi16(a0, a2), _mm256_add_epi16(b0, b2));
    const __m256i sides = _mm256_add_epi16(_mm256_add_epi16(a1, b1), _mm256_add_epi16(h0, h2));
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(corners, _mm256_slli_epi16(sides, 1)), _mm256_slli_epi16(h1, 2));
    return _mm256_srli_epi16(sum, 4);
  }
#endif
};

#if defined(__SSE2__)
// Sixteen bytes from p widened to 16 bits.
__attribute__((target("avx2"))) inline __m256i WideLoad(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Sixteen pixels at a time while whole sixteens fit in columns
// 1..width-2; returns the first column left.
template <typename Kernel>
__attribute__((target("avx2"))) int32_t FilterRowWide(const uint8_t* above, const uint8_t* here, const uint8_t* below,
                                                      uint8_t* out, int32_t width) {
  int32_t x = 1;
  // The strict bound keeps the row's edges intact: the last pixel written is x + 15 <= width - 2,
  // and the loads from x + 1 end at x + 16 <= width - 1.
  for (; x + 16 < width; x += 16) {
    const __m256i v = Kernel::Sixteen(WideLoad(above + x - 1), WideLoad(above + x), WideLoad(above + x + 1),
                                      WideLoad(here + x - 1), WideLoad(here + x), WideLoad(here + x + 1),
                                      WideLoad(below + x - 1), WideLoad(below + x), WideLoad(below + x + 1));
    // The 256-bit pack works within each 128-bit half and would leave the pixels out of order, so
    // the halves are packed by the 128-bit instruction.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
  }
  return x;
}

bool HasWideWay() { return __builtin_cpu_supports("avx2"); }
#endif

// One output row from three source rows, columns 1..width-2.
template <typename Kernel>
void FilterRow(const uint8_t* above, const uint8_t* here, const uint8_t* below, uint8_t* out, int32_t width) {
  int32_t x = 1;
#if defined(__SSE2__)
  // AVX2 code may run only where the processor has it, so this is asked at run time; the static
  // keeps the first answer.
  static const bool wide = HasWideWay();
  if (wide) x = FilterRowWide<Kernel>(above, here, below, out, width);
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const uint8_t* p) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero); };
  // Takes over where the wide loop stopped. With AVX2 and width 30, that loop does columns 1-16,
  // this one 17-24 and the scalar loop 25-28.
  for (; x + 8 < width; x += 8) {
    const __m128i v = Kernel::Eight(load(above + x - 1), load(above + x), load(above + x + 1), load(here + x - 1),
                                    load(here + x), load(here + x + 1), load(below + x - 1), load(below + x),
                                    load(below + x + 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(v, zero));
  }
#endif
  for (; x + 1 < width; ++x) out[x] = Kernel::At(above + x, here + x, below + x);
}

// Every pixel of columns x0..x1 and rows y0..y1 (inner pixels only) is
// replaced by the kernel over the original values; two saved rows stand in
// for a copy of the image.
template <typename Kernel>
void Filter3x3(uint8_t* image, int32_t width, int32_t height, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  if (image == nullptr || width < 3 || height < 3) return;
  // The outermost rows and columns lack a full neighbourhood and keep their values; a window
  // reaching past the image is cut to the inner pixels.
  x0 = std::max(x0, 1);
  x1 = std::min(x1, width - 2);
  y0 = std::max(y0, 1);
  y1 = std::min(y1, height - 2);
  if (x0 > x1 || y0 > y1) return;
  const int32_t stride = GreyStride(width);
  // The saved rows hold columns x0 - 1 .. x1 + 1.
  const int32_t span = x1 - x0 + 3;
  std::vector<uint8_t> saved;
  try {
    saved.resize(2 * static_cast<std::size_t>(span));
  } catch (const std::bad_alloc&) {
    return;
  }
  uint8_t* previous = saved.data();    // original of row y - 1
  uint8_t* current = previous + span;  // original of row y
  std::copy_n(image + static_cast<int64_t>(y0 - 1) * stride + x0 - 1, span, previous);
  for (int32_t y = y0; y <= y1; ++y) {
    uint8_t* row = image + static_cast<int64_t>(y) * stride + x0 - 1;
    std::copy_n(row, span, current);
    // The row at row + stride is still original because rows are filtered in ascending order.
    // Columns 1..span-2 of the output are x0..x1 of the image; the margin column on each side is
    // only read.
    FilterRow<Kernel>(row + stride, current, previous, row, span);
    // The saved original of row y serves as the previous row for y + 1, and the next copy
    // overwrites the older one.
    std::swap(previous, current);
  }
}

template <typename Kernel>
void Filter3x3(uint8_t* image, int32_t width, int32_t height) {
  Filter3x3<Kernel>(image, width, height, 1, width - 2, 1, height - 2);
}

}  // namespace

void MeanFilter3x3(uint8_t* image, int32_t width, int32_t height) { Filter3x3<MeanKernel>(image, width, height); }

void MeanFilter3x3(uint8_t* image, int32_t width, int32_t height, const PixelWindow& window) {
  Filter3x3<MeanKernel>(image, width, height, window.left, window.right, window.top, window.bottom);
}

void SmoothFilter3x3(uint8_t* image, int32_t width, int32_t height) { Filter3x3<SmoothKernel>(image, width, height); }

}  // namespace mirrit::idcard
