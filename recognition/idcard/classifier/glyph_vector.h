// The feature steps after sampling, in the engine's order: thicken, contour
// and density features, projection.
#pragma once

#include "recognition/idcard/classifier/feature_projection.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// Thickens `glyph` in place when thin, then fills `features` and `vector`
// with the given weights.
void GlyphToVectorWith(ProjectionWeightBytes weights, Glyph& glyph, FeatureBlock& features, GlyphVector& vector);

// The same with the loaded weights.
void GlyphToVector(Glyph& glyph, GlyphVector& vector);

}  // namespace mirrit::idcard
