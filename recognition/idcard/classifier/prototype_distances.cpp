#include "recognition/idcard/classifier/prototype_distances.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include "recognition/shared/vector_distance.h"
#endif

namespace mirrit::idcard {

void HeadDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride, int count,
                   int* out) {
#if defined(__SSE2__)
  // The vector's head is widened once; per prototype the 16 differences are
  // squared and summed in integers, as VectorDistance does.
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vector));
  const __m128i v_low = _mm_unpacklo_epi8(v, zero);
  const __m128i v_high = _mm_unpackhi_epi8(v, zero);
  for (int i = 0; i < count; ++i) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prototypes + static_cast<std::size_t>(i) * stride));
    const __m128i low = _mm_sub_epi16(v_low, _mm_unpacklo_epi8(p, zero));
    const __m128i high = _mm_sub_epi16(v_high, _mm_unpackhi_epi8(p, zero));
    __m128i acc = _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    out[i] = _mm_cvtsi128_si32(acc);
  }
#else
  for (int i = 0; i < count; ++i) out[i] = VectorDistance(vector, prototypes + static_cast<std::size_t>(i) * stride, 16);
#endif
}

}  // namespace mirrit::idcard
