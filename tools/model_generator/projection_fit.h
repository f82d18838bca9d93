// Fits the engine's projection from 768 glyph features to 64 bytes: linear
// discriminant analysis (between-character over within-character scatter)
// restricted to directions orthogonal to the mean feature block, so the
// mean glyph lands on 128 in every output without a bias term; scaled so
// that no training sample is clipped; quantised to the engine's 16-bit
// weights.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/model_generator/training_set.h"

namespace mirrit::modelgen {

struct ProjectionFitResult {
  std::vector<std::uint8_t> weight_bytes;  // kProjectionWeightsSize, engine layout
  double scale = 0;                        // byte units per whitened unit in the widest output
};

// Fits over `characters` (each one class). Within-character scatter uses at
// most `within_samples` samples per character, spread over its variants.
// `weights`, when given, weighs each character's part of the
// between-character scatter (1 each otherwise).
ProjectionFitResult FitProjection(const std::vector<CharacterSamples>& characters, int within_samples,
                                  const std::vector<double>& weights = {});

// The weights with every signed factor multiplied by `factor`: distances
// between projected glyphs change by about factor squared.
std::vector<std::uint8_t> ScaledWeights(const std::vector<std::uint8_t>& weight_bytes, double factor);

// Projects feature blocks exactly as the engine's ProjectFeaturesWith does
// (the same integer sums, arithmetic shift and clamp), many at a time.
std::vector<shared::GlyphVector> ProjectAll(const std::vector<std::uint8_t>& weight_bytes,
                                            const std::vector<shared::FeatureBlock>& features);

}  // namespace mirrit::modelgen
