#include "recognition/shared/vector_distance.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIRRIT_AVX2_DISTANCE 1
#endif

namespace mirrit::shared {
namespace {

#if defined(MIRRIT_AVX2_DISTANCE)
// Thirty-two bytes at a time on processors that have the wider registers:
// the same integer sums, so the same distance.
__attribute__((target("avx2"))) int WideDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  __m256i acc = _mm256_setzero_si256();
  for (; i + 16 <= n; i += 16) {
    const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
    const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    const __m256i d = _mm256_sub_epi16(va, vb);
    acc = _mm256_add_epi32(acc, _mm256_madd_epi16(d, d));
  }
  __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  int total = _mm_cvtsi128_si32(sum);
  for (; i < n; ++i) {
    const int d = a[i] - b[i];
    total += d * d;
  }
  return total;
}

// Glyph vectors of 64 bytes against many rows: the vector widened once
// into four registers, each row's squares summed in the same integers.
__attribute__((target("avx2"))) void WideDistances64(const std::uint8_t* a, const std::uint8_t* rows, std::size_t count,
                                                     int* out) {
  __m256i va[4];
  for (int q = 0; q < 4; ++q)
    va[q] = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * q)));
  for (std::size_t r = 0; r < count; ++r) {
    const std::uint8_t* b = rows + 64 * r;
    __m256i acc = _mm256_setzero_si256();
    for (int q = 0; q < 4; ++q) {
      const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * q)));
      const __m256i d = _mm256_sub_epi16(va[q], vb);
      acc = _mm256_add_epi32(acc, _mm256_madd_epi16(d, d));
    }
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    out[r] = _mm_cvtsi128_si32(sum);
  }
}
#endif

}  // namespace

void VectorDistances(const std::uint8_t* a, const std::uint8_t* rows, std::size_t count, std::size_t n, int* out) {
#if defined(MIRRIT_AVX2_DISTANCE)
  if (n == 64 && __builtin_cpu_supports("avx2")) {
    WideDistances64(a, rows, count, out);
    return;
  }
#endif
  for (std::size_t r = 0; r < count; ++r) out[r] = VectorDistance(a, rows + n * r, n);
}

int VectorDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
#if defined(MIRRIT_AVX2_DISTANCE)
  if (__builtin_cpu_supports("avx2")) return WideDistance(a, b, n);
#endif
  std::size_t i = 0;
  int sum = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the differences widened to 16 bits, squared and
  // summed in pairs into 32-bit lanes. Integer arithmetic throughout, so the
  // sum equals the byte-by-byte one.
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  for (; i + 16 <= n; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
    const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
    acc = _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high)));
  }
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
  sum = _mm_cvtsi128_si32(acc);
#endif
  for (; i < n; ++i) {
    const int d = a[i] - b[i];
    sum += d * d;
  }
  return sum;
}

}  // namespace mirrit::shared
