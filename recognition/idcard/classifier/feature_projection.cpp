#include "recognition/idcard/classifier/feature_projection.h"

#include "recognition/idcard/classifier/idcard_model.h"

namespace mirrit::idcard {
namespace {

constexpr int kWeightBias = 32768;
constexpr int kShift = 13;
constexpr int kOutputBias = 128;
constexpr std::size_t kPlaneSize = kProjectionWeightsSize / 2;

}  // namespace

void ProjectFeaturesWith(ProjectionWeightBytes weights, const FeatureBlock& features, GlyphVector& vector) {
  int feature_sum = 0;
  for (std::uint8_t f : features) feature_sum += f;
  for (std::size_t k = 0; k < vector.size(); ++k) {
    const std::uint8_t* low = weights.data() + k * kFeatureCount;
    const std::uint8_t* high = low + kPlaneSize;
    // Features are at most 32, so every partial sum fits in 32 bits.
    int low_sum = 0, high_sum = 0;
    for (std::size_t m = 0; m < kFeatureCount; ++m) {
      low_sum += features[m] * low[m];
      high_sum += features[m] * high[m];
    }
    const int s = 256 * high_sum + low_sum - kWeightBias * feature_sum;
    const int v = (s >> kShift) + kOutputBias;
    vector[k] = static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v);
  }
}

void ProjectFeatures(const FeatureBlock& features, GlyphVector& vector) {
  ProjectFeaturesWith(ProjectionWeightBytes(LoadedIdCardModel().projection_weights), features, vector);
}

}  // namespace mirrit::idcard
