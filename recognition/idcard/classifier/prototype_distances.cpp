#include "recognition/idcard/classifier/prototype_distances.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/shared/vector_distance.h"

namespace mirrit::idcard {
using shared::DistanceBucket;
using shared::kDistanceBucketCount;
using shared::VectorDistance;

namespace {

#if defined(__SSE2__)
// Squares of the differences of sixteen bytes, summed into four lanes.
__m128i SquaredDifferences(const std::uint8_t* a, const std::uint8_t* b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
  const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
  return _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high));
}

int LaneSum(__m128i acc) {
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(acc);
}

int Distance64(const std::uint8_t* a, const std::uint8_t* b) {
  return LaneSum(_mm_add_epi32(_mm_add_epi32(SquaredDifferences(a, b), SquaredDifferences(a + 16, b + 16)),
                               _mm_add_epi32(SquaredDifferences(a + 32, b + 32), SquaredDifferences(a + 48, b + 48))));
}
#else
int Distance64(const std::uint8_t* a, const std::uint8_t* b) { return VectorDistance(a, b, 64); }
#endif

}  // namespace

void CoarseDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride, int count,
                     const std::int8_t* priors, std::uint8_t excluded, int blocked, int shift, int* distances,
                     int* classes, int counts[kDistanceBucketCount]) {
  // Four part counts in turn, so that runs of one bucket do not wait on
  // each other.
  int parts[4][kDistanceBucketCount] = {};
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = prototypes + static_cast<std::size_t>(i) * stride;
#if defined(__SSE2__)
    const int distance = LaneSum(SquaredDifferences(vector, p));
#else
    const int distance = VectorDistance(vector, p, 16);
#endif
    const int d = static_cast<std::uint8_t>(priors[i]) == excluded ? blocked : distance;
    distances[i] = d;
    classes[i] = i;
    ++parts[i & 3][DistanceBucket(d, shift)];
  }
  for (int b = 0; b < kDistanceBucketCount; ++b) counts[b] = parts[0][b] + parts[1][b] + parts[2][b] + parts[3][b];
}

void AddPartialDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride,
                         const int* classes, int n, std::size_t from, std::size_t to, int* distances) {
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = prototypes + static_cast<std::size_t>(classes[i]) * stride;
    std::size_t k = from;
    int sum = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; k + 16 <= to; k += 16) acc = _mm_add_epi32(acc, SquaredDifferences(vector + k, p + k));
    sum = LaneSum(acc);
#endif
    distances[i] += sum + VectorDistance(vector + k, p + k, to - k);
  }
}

int NearestOfConsecutive(const std::uint8_t* vector, const std::uint8_t* prototypes, int count) {
  int best = Distance64(vector, prototypes);
  for (int k = 1; k < count; ++k) {
    const std::uint8_t* p = prototypes + 64 * k;
#if defined(__SSE2__)
    // A sum that has reached the best over the first half cannot end below
    // it: the second half is not needed.
    const __m128i half = _mm_add_epi32(SquaredDifferences(vector, p), SquaredDifferences(vector + 16, p + 16));
    const int first_half = LaneSum(half);
    if (first_half >= best) continue;
    best = std::min(best, first_half + LaneSum(_mm_add_epi32(SquaredDifferences(vector + 32, p + 32),
                                                             SquaredDifferences(vector + 48, p + 48))));
#else
    best = std::min(best, Distance64(vector, p));
#endif
  }
  return best;
}

}  // namespace mirrit::idcard
