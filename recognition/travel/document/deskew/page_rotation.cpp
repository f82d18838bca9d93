#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
// Four bytes from `at` on as four doubles.
__attribute__((target("avx2"))) inline __m256d FourBytes(const uint8_t* at) {
  int32_t bytes;
  std::memcpy(&bytes, at, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

// Four pixels of a row at a time from `X` on, with the same double
// operations in the same order as the single steps of RotateImage, so the
// same values; answers the column where it stopped. Pixels whose source
// lies outside are left as they are.
__attribute__((target("avx2"))) int RotateRowFour(const uint8_t* grey, int width, int height, std::size_t stride,
                                                  double x_row, double y_row, double c, double s, int cX, uint8_t* row,
                                                  int new_width) {
  const __m256d vc = _mm256_set1_pd(c), vs = _mm256_set1_pd(s);
  const __m256d vx_row = _mm256_set1_pd(x_row), vy_row = _mm256_set1_pd(y_row);
  const __m256d one = _mm256_set1_pd(1.0), four = _mm256_set1_pd(4.0);
  const __m128i low = _mm_setzero_si128();
  const __m128i x_high = _mm_set1_epi32(width - 1), y_high = _mm_set1_epi32(height - 1);
  // Gathers take 32-bit offsets: images whose every byte has one.
  const bool gather = stride * static_cast<std::size_t>(height) <= static_cast<std::size_t>(INT32_MAX);
  const __m128i row_step = _mm_set1_epi32(static_cast<int>(gather ? stride : 0));
  // X - cX of the four pixels.
  __m256d offset = _mm256_set_pd(3.0 - cX, 2.0 - cX, 1.0 - cX, static_cast<double>(-cX));
  int X = 0;
  for (; X + 4 <= new_width; X += 4, offset = _mm256_add_pd(offset, four)) {
    const __m256d x = _mm256_add_pd(vx_row, _mm256_mul_pd(vc, offset));
    const __m256d y = _mm256_add_pd(vy_row, _mm256_mul_pd(vs, offset));
    const __m128i xi = _mm256_cvttpd_epi32(x), yi = _mm256_cvttpd_epi32(y);
    const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(xi, low), _mm_cmplt_epi32(xi, x_high)),
                                         _mm_and_si128(_mm_cmpgt_epi32(yi, low), _mm_cmplt_epi32(yi, y_high)));
    const int mask = _mm_movemask_ps(_mm_castsi128_ps(inside));
    if (mask == 0) continue;
    const __m256d fx = _mm256_sub_pd(x, _mm256_cvtepi32_pd(xi)), fy = _mm256_sub_pd(y, _mm256_cvtepi32_pd(yi));
    const __m256d gx = _mm256_sub_pd(one, fx), gy = _mm256_sub_pd(one, fy);
    alignas(16) int32_t xs[4], ys[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), xi);
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), yi);
    if (mask == 0xF) {
      // All four inside (most of the page).
      __m256d va, vb, vd, ve;
      // Turned by a little, the four sources mostly lie side by side in one
      // row: the pixels of their pairs are then the row's five bytes from
      // the first and the five below them, read as four runs of four
      // bytes. A pixel inside has a column after it, so the fifth byte is
      // the row's.
      const __m128i first_x = _mm_shuffle_epi32(xi, 0), first_y = _mm_shuffle_epi32(yi, 0);
      const __m128i side_by_side = _mm_and_si128(_mm_cmpeq_epi32(xi, _mm_add_epi32(first_x, _mm_setr_epi32(0, 1, 2, 3))),
                                                 _mm_cmpeq_epi32(yi, first_y));
      if (_mm_movemask_ps(_mm_castsi128_ps(side_by_side)) == 0xF) {
        const uint8_t* p = grey + stride * static_cast<std::size_t>(ys[0]) + xs[0];
        va = FourBytes(p);
        vb = FourBytes(p + 1);
        vd = FourBytes(p + stride);
        ve = FourBytes(p + stride + 1);
      } else {
        // Each source pair read as one 16-bit word.
        __m128i upper, lower;
        if (gather) {
          // The four pairs of a row gathered at once, each as the top half of
          // the 32-bit word ending with it: a pixel inside has a row and a
          // column before it, so no word starts before the image, and none
          // reaches past the pair.
          const __m128i two = _mm_set1_epi32(2);
          const __m128i at = _mm_sub_epi32(_mm_add_epi32(_mm_mullo_epi32(yi, row_step), xi), two);
          const auto* base = reinterpret_cast<const int*>(grey);
          upper = _mm_srli_epi32(_mm_i32gather_epi32(base, at, 1), 16);
          lower = _mm_srli_epi32(_mm_i32gather_epi32(base, _mm_add_epi32(at, row_step), 1), 16);
        } else {
          uint16_t top[4], bottom[4];
          for (int k = 0; k < 4; ++k) {
            const uint8_t* p = grey + stride * static_cast<std::size_t>(ys[k]) + xs[k];
            std::memcpy(&top[k], p, 2);
            std::memcpy(&bottom[k], p + stride, 2);
          }
          upper = _mm_set_epi32(top[3], top[2], top[1], top[0]);
          lower = _mm_set_epi32(bottom[3], bottom[2], bottom[1], bottom[0]);
        }
        const __m128i byte = _mm_set1_epi32(0xFF);
        va = _mm256_cvtepi32_pd(_mm_and_si128(upper, byte));
        vb = _mm256_cvtepi32_pd(_mm_srli_epi32(upper, 8));
        vd = _mm256_cvtepi32_pd(_mm_and_si128(lower, byte));
        ve = _mm256_cvtepi32_pd(_mm_srli_epi32(lower, 8));
      }
      __m256d value = _mm256_mul_pd(_mm256_mul_pd(va, gx), gy);
      value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(vb, fx), gy));
      value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(vd, gx), fy));
      value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(ve, fx), fy));
      // Mixes of bytes lie within 0-255: packing keeps them as they are.
      __m128i values = _mm256_cvttpd_epi32(value);
      values = _mm_packus_epi16(_mm_packus_epi32(values, values), values);
      const auto four_bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(values));
      std::memcpy(row + X, &four_bytes, 4);
      continue;
    }
    // An outside pixel reads the first inside one's source and is not stored.
    const int first = __builtin_ctz(static_cast<unsigned>(mask));
    alignas(16) int32_t a[4], b[4], d[4], e[4];
    for (int k = 0; k < 4; ++k) {
      const int from = (mask >> k) & 1 ? k : first;
      const uint8_t* p = grey + stride * static_cast<std::size_t>(ys[from]) + xs[from];
      const uint8_t* q = p + stride;
      a[k] = p[0];
      b[k] = p[1];
      d[k] = q[0];
      e[k] = q[1];
    }
    const __m256d va = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256d vb = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(b)));
    const __m256d vd = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(d)));
    const __m256d ve = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(e)));
    __m256d value = _mm256_mul_pd(_mm256_mul_pd(va, gx), gy);
    value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(vb, fx), gy));
    value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(vd, gx), fy));
    value = _mm256_add_pd(value, _mm256_mul_pd(_mm256_mul_pd(ve, fx), fy));
    alignas(16) int32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), _mm256_cvttpd_epi32(value));
    for (int k = 0; k < 4; ++k)
      if ((mask >> k) & 1) row[X + k] = static_cast<uint8_t>(values[k]);
  }
  return X;
}
#endif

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
#if defined(__x86_64__) || defined(__i386__)
  const bool wide = __builtin_cpu_supports("avx2");
#endif
  for (int Y = 0; Y < new_height; ++Y) {
    uint8_t* row = turned + new_stride * static_cast<std::size_t>(Y);
    // The row's share of both source coordinates, once per row.
    const double x_row = cx - s * (Y - cY) + 0.5;
    const double y_row = cy + c * (Y - cY) + 0.5;
    int X = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (wide) X = RotateRowFour(grey, width, height, stride, x_row, y_row, c, s, cX, row, new_width);
#endif
#if defined(__SSE2__)
    // Two pixels at a time with the same double operations in the same
    // order as the single steps below, so the same values.
    const __m128d vc = _mm_set1_pd(c), vs = _mm_set1_pd(s);
    const __m128d vx_row = _mm_set1_pd(x_row), vy_row = _mm_set1_pd(y_row);
    const __m128d one = _mm_set1_pd(1.0), two = _mm_set1_pd(2.0);
    __m128d offset = _mm_set_pd(1.0 + X - cX, static_cast<double>(X - cX));  // X - cX of both pixels
    for (; X + 2 <= new_width; X += 2, offset = _mm_add_pd(offset, two)) {
      const __m128d x = _mm_add_pd(vx_row, _mm_mul_pd(vc, offset));
      const __m128d y = _mm_add_pd(vy_row, _mm_mul_pd(vs, offset));
      const __m128i xi = _mm_cvttpd_epi32(x), yi = _mm_cvttpd_epi32(y);
      alignas(16) int32_t xs[4], ys[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(xs), xi);
      _mm_store_si128(reinterpret_cast<__m128i*>(ys), yi);
      const bool inside0 = xs[0] > 0 && xs[0] < width - 1 && ys[0] > 0 && ys[0] < height - 1;
      const bool inside1 = xs[1] > 0 && xs[1] < width - 1 && ys[1] > 0 && ys[1] < height - 1;
      if (!inside0 && !inside1) continue;
      const __m128d fx = _mm_sub_pd(x, _mm_cvtepi32_pd(xi)), fy = _mm_sub_pd(y, _mm_cvtepi32_pd(yi));
      // An outside pixel reads the first inside one's source and is not stored.
      const int k0 = inside0 ? 0 : 1, k1 = inside1 ? 1 : 0;
      const uint8_t* p0 = grey + stride * static_cast<std::size_t>(ys[k0]) + xs[k0];
      const uint8_t* p1 = grey + stride * static_cast<std::size_t>(ys[k1]) + xs[k1];
      const uint8_t* q0 = p0 + stride;
      const uint8_t* q1 = p1 + stride;
      const __m128d a = _mm_set_pd(p1[0], p0[0]), b = _mm_set_pd(p1[1], p0[1]);
      const __m128d d = _mm_set_pd(q1[0], q0[0]), e = _mm_set_pd(q1[1], q0[1]);
      const __m128d gx = _mm_sub_pd(one, fx), gy = _mm_sub_pd(one, fy);
      __m128d value = _mm_mul_pd(_mm_mul_pd(a, gx), gy);
      value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(b, fx), gy));
      value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(d, gx), fy));
      value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(e, fx), fy));
      alignas(16) int32_t values[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(values), _mm_cvttpd_epi32(value));
      if (inside0) row[X] = static_cast<uint8_t>(values[0]);
      if (inside1) row[X + 1] = static_cast<uint8_t>(values[1]);
    }
#endif
    for (; X < new_width; ++X) {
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
