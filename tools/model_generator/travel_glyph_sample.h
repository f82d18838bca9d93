// Turns a rendered character into the travel engine's Latin glyph features
// and box, through the engine's own normalisation, thickening and feature
// code.
#pragma once

#include <optional>

#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

// Binarises `bitmap` (ink where coverage >= threshold), normalises its ink
// box into a 64 x 64 glyph, thickens it and extracts the 768 features.
// nullopt when nothing is inked.
std::optional<GlyphSample> SampleTravelBitmap(const GreyBitmap& bitmap, int threshold);

}  // namespace mirrit::modelgen
