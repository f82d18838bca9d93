// Turns a rendered character into the engine's glyph features, through the
// engine's own sampling, thickening and feature code.
#pragma once

#include <optional>

#include "recognition/idcard/classifier/glyph_types.h"
#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

struct GlyphSample {
  idcard::FeatureBlock features;
  int box_width;   // the ink box, as the engine's width argument
  int box_height;
};

// Binarises `bitmap` (ink where coverage >= threshold) into a one-component
// label image with a one-pixel border, samples the ink box, thickens and
// extracts the features. nullopt when the ink is too small to sample.
std::optional<GlyphSample> SampleBitmap(const GreyBitmap& bitmap, int threshold);

// The Unicode code point of a class (its GBK text converted), 0 for an empty
// class.
char32_t CodepointOfClass(int cls);

}  // namespace mirrit::modelgen
