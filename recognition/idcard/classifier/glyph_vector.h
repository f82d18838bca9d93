// The feature steps after sampling, in the engine's order: thicken, contour
// and density features, projection.
#pragma once

#include "recognition/idcard/classifier/feature_projection.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// Thickens `glyph` in place when thin, then fills `features` and `vector`
// with the given weights.
void GlyphToVectorWith(ProjectionWeightBytes weights, shared::Glyph& glyph, shared::FeatureBlock& features,
                       shared::GlyphVector& vector);

// The same with the loaded weights.
void GlyphToVector(shared::Glyph& glyph, shared::GlyphVector& vector);

}  // namespace mirrit::idcard
