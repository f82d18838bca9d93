/*
 * Measures one glyph vector against prototypes by summing squared byte differences.
 * CoarseDistances sweeps a whole table over the first 16 bytes and fills distances, class numbers
 * and bucket counts. AddPartialDistances adds further byte ranges onto such distances for a list
 * of classes, so its entries must already hold a valid sum. NearestOfConsecutive works alone on
 * full 64-byte prototypes. AVX2 is chosen at run time, SSE2 at compile time, and VectorDistance
 * covers the rest; the sums are exact integers, so the choice does not alter a result.
 */
#include "recognition/idcard/classifier/prototype_distances.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIRRIT_AVX2_COARSE 1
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
  // Widening to 16 bits first keeps the sign of differences in -255..255. madd then squares them
  // and adds neighbours as 32-bit values: a lane collects four squares, at most 4 x 65,025 =
  // 260,100 per call.
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
  const __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
  return _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high));
}

// Folds the upper two lanes onto the lower two, then neighbour onto neighbour, so lane 0 ends with
// the total: 1 2 3 4 becomes 4 6 4 6, then 10 in every lane.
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

#if defined(MIRRIT_AVX2_COARSE)
// The squared differences of the heads at `first` and `first + stride` from
// the vector's head (widened to 16 bits, low and high eight bytes), summed
// into four lanes each: the first head's in the low half.
__attribute__((target("avx2"))) inline __m256i PairSquares(const std::uint8_t* first, std::size_t stride,
                                                           __m256i vector_low, __m256i vector_high) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i p =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + stride)), 1);
  // Unpacking works inside each 128-bit half, so the two heads stay apart; vector_low and
  // vector_high must therefore hold the vector's head in both halves.
  const __m256i low = _mm256_sub_epi16(_mm256_unpacklo_epi8(p, zero), vector_low);
  const __m256i high = _mm256_sub_epi16(_mm256_unpackhi_epi8(p, zero), vector_high);
  return _mm256_add_epi32(_mm256_madd_epi16(low, low), _mm256_madd_epi16(high, high));
}

// Eight prototypes at a time: two to a register, their squared differences
// summed pairwise into one register of eight distances. The same integer
// sums, so the same distances, blocks and bucket counts as one at a time.
// Answers the number of prototypes done (a multiple of eight).
__attribute__((target("avx2"))) int CoarseDistancesWide(const std::uint8_t* vector, const std::uint8_t* prototypes,
                                                        std::size_t stride, int count, const std::int8_t* priors,
                                                        std::uint8_t excluded, int blocked, int shift, int* distances,
                                                        int* classes, int (*parts)[kDistanceBucketCount]) {
  const __m256i zero = _mm256_setzero_si256();
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vector));
  const __m256i both = _mm256_broadcastsi128_si256(head);
  const __m256i vector_low = _mm256_unpacklo_epi8(both, zero), vector_high = _mm256_unpackhi_epi8(both, zero);
  const __m256i excluded_prior = _mm256_set1_epi32(excluded), blocked_distance = _mm256_set1_epi32(blocked);
  const __m256i last_bucket = _mm256_set1_epi32(kDistanceBucketCount - 1);
  const __m128i bucket_shift = _mm_cvtsi32_si128(shift);
  // hadd leaves the eight sums in the order 0 2 4 6 1 3 5 7.
  const __m256i in_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i eight = _mm256_set1_epi32(8);
  int i = 0;
  // Stops before a block would read past the table or the priors: with count 203 it does 200 and
  // leaves 200..202 to the caller's loop.
  for (; i + 8 <= count; i += 8) {
    const std::uint8_t* p = prototypes + static_cast<std::size_t>(i) * stride;
    const __m256i s01 = PairSquares(p, stride, vector_low, vector_high);
    const __m256i s23 = PairSquares(p + 2 * stride, stride, vector_low, vector_high);
    const __m256i s45 = PairSquares(p + 4 * stride, stride, vector_low, vector_high);
    const __m256i s67 = PairSquares(p + 6 * stride, stride, vector_low, vector_high);
    const __m256i sums = _mm256_hadd_epi32(_mm256_hadd_epi32(s01, s23), _mm256_hadd_epi32(s45, s67));
    const __m256i distance = _mm256_permutevar8x32_epi32(sums, in_order);
    // Zero extension turns a prior byte of -100 into 156, the unsigned form in which excluded is
    // given.
    const __m256i prior = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(priors + i)));
    const __m256i d = _mm256_blendv_epi8(distance, blocked_distance, _mm256_cmpeq_epi32(prior, excluded_prior));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(distances + i), d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(classes + i), index);
    index = _mm256_add_epi32(index, eight);
    alignas(32) int buckets[8];
    // With shift 9 a distance of 5000 falls in bucket 9, while a blocked 1,000,000 gives 1953 and
    // is cut to the last bucket. Only the upper end is clamped, so blocked must not be negative.
    _mm256_store_si256(reinterpret_cast<__m256i*>(buckets), _mm256_min_epi32(_mm256_sra_epi32(d, bucket_shift), last_bucket));
    for (int k = 0; k < 8; ++k) ++parts[k & 3][buckets[k]];
  }
  return i;
}

// Must be asked before the wide way is entered: its instructions would fault on a processor
// without AVX2.
bool HasWideWay() { return __builtin_cpu_supports("avx2"); }
#endif

}  // namespace

void CoarseDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride, int count,
                     const std::int8_t* priors, std::uint8_t excluded, int blocked, int shift, int* distances,
                     int* classes, int counts[kDistanceBucketCount]) {
  // Four part counts in turn, so that runs of one bucket do not wait on
  // each other.
  int parts[4][kDistanceBucketCount] = {};
  int i = 0;
#if defined(MIRRIT_AVX2_COARSE)
  if (HasWideWay())
    i = CoarseDistancesWide(vector, prototypes, stride, count, priors, excluded, blocked, shift, distances, classes,
                            parts);
#endif
  // Takes what the wide way left, or the whole table when it did not run; i carries over, so the
  // class numbers continue unbroken.
  for (; i < count; ++i) {
    const std::uint8_t* p = prototypes + static_cast<std::size_t>(i) * stride;
#if defined(__SSE2__)
    const int distance = LaneSum(SquaredDifferences(vector, p));
#else
    const int distance = VectorDistance(vector, p, 16);
#endif
    // The cast matters: a prior of -100 compared as a signed value would never equal 156, and
    // excluded classes would get through with their real distance.
    const int d = static_cast<std::uint8_t>(priors[i]) == excluded ? blocked : distance;
    distances[i] = d;
    classes[i] = i;
    ++parts[i & 3][DistanceBucket(d, shift)];
  }
  // Assigns rather than adds, so the caller need not clear counts beforehand.
  for (int b = 0; b < kDistanceBucketCount; ++b) counts[b] = parts[0][b] + parts[1][b] + parts[2][b] + parts[3][b];
}

// Entry i of distances belongs to classes[i], not to class i, so a narrowed or reordered list
// works as long as both arrays were moved together. from must not exceed to, because the remaining
// length is unsigned.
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
    // Adds the bytes after the last whole block of sixteen: for the range [3, 38) the blocks cover
    // 3..34 and this covers 35..37.
    distances[i] += sum + VectorDistance(vector + k, p + k, to - k);
  }
}

// Reads the first prototype unconditionally, so count must be at least 1. Only the distance comes
// back, so it does not matter which of two equally near prototypes gave it.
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
