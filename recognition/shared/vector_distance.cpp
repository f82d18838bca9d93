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
// How many rows ahead picked rows are asked for from memory.
constexpr std::size_t kPickedAhead = 16;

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

// The squares of one 64-byte row's differences from the widened vector `va`,
// summed pairwise into eight 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i RowSquares64(const __m256i* va, const std::uint8_t* b) {
  __m256i sq[4];
  for (int q = 0; q < 4; ++q) {
    const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * q)));
    const __m256i d = _mm256_sub_epi16(va[q], vb);
    sq[q] = _mm256_madd_epi16(d, d);
  }
  return _mm256_add_epi32(_mm256_add_epi32(sq[0], sq[1]), _mm256_add_epi32(sq[2], sq[3]));
}

// The eight lanes' total.
__attribute__((target("avx2"))) inline int LaneTotal(__m256i lanes) {
  __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(sum);
}

// Four rows' lane totals at once, in row order: the pairwise additions
// shared between the rows.
__attribute__((target("avx2"))) inline __m128i FourLaneTotals(__m256i s0, __m256i s1, __m256i s2, __m256i s3) {
  const __m256i h = _mm256_hadd_epi32(_mm256_hadd_epi32(s0, s1), _mm256_hadd_epi32(s2, s3));
  return _mm_add_epi32(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
}

// Glyph vectors of 64 bytes against many rows (row_at(r) the r-th): the
// vector widened once into four registers, four rows summed together. Each
// row's squares are summed in integers, so in any order to the same total.
//
// Picked rows lie anywhere in tables of megabytes, where waiting for each
// from memory costs more than measuring it: with `ahead`, the row that many
// places further on is asked for while this one is measured.
template <class RowAt>
__attribute__((target("avx2"))) inline void WideRows64(const std::uint8_t* a, RowAt row_at, std::size_t count,
                                                       int* out, std::size_t ahead = 0) {
  __m256i va[4];
  for (int q = 0; q < 4; ++q)
    va[q] = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * q)));
  std::size_t r = 0;
  for (; r + 4 <= count; r += 4) {
    // The last few rows go without: one test for all four.
    if (ahead != 0 && r + ahead + 4 <= count)
      for (std::size_t k = r + ahead; k < r + ahead + 4; ++k)
        _mm_prefetch(reinterpret_cast<const char*>(row_at(k)), _MM_HINT_T0);
    const __m128i totals = FourLaneTotals(RowSquares64(va, row_at(r)), RowSquares64(va, row_at(r + 1)),
                                          RowSquares64(va, row_at(r + 2)), RowSquares64(va, row_at(r + 3)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + r), totals);
  }
  for (; r < count; ++r) out[r] = LaneTotal(RowSquares64(va, row_at(r)));
}

__attribute__((target("avx2"))) void WideDistances64(const std::uint8_t* a, const std::uint8_t* rows, std::size_t count,
                                                     int* out) {
  WideRows64(a, [rows](std::size_t r) { return rows + 64 * r; }, count, out);
}

__attribute__((target("avx2"))) void WidePickedDistances64(const std::uint8_t* a, const std::uint8_t* rows,
                                                           const int* picked, std::size_t count, int* out) {
  WideRows64(a, [rows, picked](std::size_t r) { return rows + 64 * static_cast<std::size_t>(picked[r]); }, count,
             out, kPickedAhead);
}

__attribute__((target("avx2"))) int WideDistance64(const std::uint8_t* a, const std::uint8_t* b) {
  __m256i va[4];
  for (int q = 0; q < 4; ++q)
    va[q] = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * q)));
  return LaneTotal(RowSquares64(va, b));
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

void PickedGlyphDistances(const std::uint8_t* a, const std::uint8_t* rows, const int* picked, std::size_t count,
                          int* out) {
#if defined(MIRRIT_AVX2_DISTANCE)
  if (__builtin_cpu_supports("avx2")) {
    WidePickedDistances64(a, rows, picked, count, out);
    return;
  }
#endif
  for (std::size_t r = 0; r < count; ++r)
    out[r] = VectorDistance(a, rows + 64 * static_cast<std::size_t>(picked[r]), 64);
}

int VectorDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
#if defined(MIRRIT_AVX2_DISTANCE)
  if (__builtin_cpu_supports("avx2")) return n == 64 ? WideDistance64(a, b) : WideDistance(a, b, n);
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
