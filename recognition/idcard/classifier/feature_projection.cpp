#include "recognition/idcard/classifier/feature_projection.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/idcard/classifier/idcard_model.h"

namespace mirrit::idcard {
using shared::FeatureBlock;
using shared::GlyphVector;
using shared::kFeatureCount;

namespace {

constexpr int kShift = 13;
constexpr int kOutputBias = 128;
constexpr std::size_t kPlaneSize = kProjectionWeightsSize / 2;

// Sum over the features of feature[m] x (w[k][m] - 32768) for row k. With
// features of at most 32 every partial sum fits in 32 bits, so the order of
// the additions does not change the result.
int RowSum(const std::uint8_t* low, const std::uint8_t* high, const FeatureBlock& features) {
  std::size_t m = 0;
  int sum = 0;
#if defined(__SSE2__)
  // The two byte planes interleave into the 16-bit weight; flipping its top
  // bit turns w into the signed factor w - 32768; pairs of products are
  // summed into 32-bit lanes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i acc = zero;
  for (; m + 16 <= kFeatureCount; m += 16) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(features.data() + m));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + m));
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + m));
    const __m128i w0 = _mm_xor_si128(_mm_unpacklo_epi8(l, h), sign);
    const __m128i w1 = _mm_xor_si128(_mm_unpackhi_epi8(l, h), sign);
    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(f, zero), w0));
    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpackhi_epi8(f, zero), w1));
  }
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
  acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
  sum = _mm_cvtsi128_si32(acc);
#endif
  for (; m < kFeatureCount; ++m) sum += features[m] * ((high[m] << 8 | low[m]) - 32768);
  return sum;
}

}  // namespace

void ProjectFeaturesWith(ProjectionWeightBytes weights, const FeatureBlock& features, GlyphVector& vector) {
  for (std::size_t k = 0; k < vector.size(); ++k) {
    const std::uint8_t* low = weights.data() + k * kFeatureCount;
    const int v = (RowSum(low, low + kPlaneSize, features) >> kShift) + kOutputBias;
    vector[k] = static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v);
  }
}

void ProjectFeatures(const FeatureBlock& features, GlyphVector& vector) {
  ProjectFeaturesWith(ProjectionWeightBytes(LoadedIdCardModel().projection_weights), features, vector);
}

}  // namespace mirrit::idcard
