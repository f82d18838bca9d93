/*
 * Runs a sampled glyph through thickening, feature extraction and projection to get its vector.
 */
#include "recognition/idcard/classifier/glyph_vector.h"

#include "recognition/shared/glyph_features.h"
#include "recognition/idcard/classifier/glyph_thickening.h"
#include "recognition/idcard/classifier/idcard_model.h"

namespace mirrit::idcard {
using shared::ExtractGlyphFeatures;
using shared::FeatureBlock;
using shared::Glyph;
using shared::GlyphVector;

void GlyphToVectorWith(ProjectionWeightBytes weights, Glyph& glyph, FeatureBlock& features, GlyphVector& vector) {
  // Must come first, as the features are taken from the thickened strokes. It changes the caller's
  // glyph, so a memo key of the thin ink has to be made before this call.
  ThickenThinGlyph(glyph);
  ExtractGlyphFeatures(glyph, features);
  ProjectFeaturesWith(weights, features, vector);
}

void GlyphToVector(Glyph& glyph, GlyphVector& vector) {
  FeatureBlock features;
  GlyphToVectorWith(ProjectionWeightBytes(LoadedIdCardModel().projection_weights), glyph, features, vector);
}

}  // namespace mirrit::idcard
