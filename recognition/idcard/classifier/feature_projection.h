// ProjectFeatures: the linear map from the 768 features to the 64-byte glyph
// vector, with the trained ProjectionWeights.
#pragma once

#include <cstdint>
#include <span>

#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"

namespace mirrit::idcard {

// Weights as stored: the low bytes of the 64 x 768 16-bit weights, row by
// row, then their high bytes. Weight w stands for the factor w - 32768.
using ProjectionWeightBytes = std::span<const std::uint8_t, kProjectionWeightsSize>;

// Output k = clamp((sum of feature[m] x (w[k][m] - 32768)) >> 13 + 128) to
// 0..255, the shift arithmetic.
void ProjectFeaturesWith(ProjectionWeightBytes weights, const shared::FeatureBlock& features,
                         shared::GlyphVector& vector);

// The same with the loaded weights (zero weights before loading).
void ProjectFeatures(const shared::FeatureBlock& features, shared::GlyphVector& vector);

}  // namespace mirrit::idcard
