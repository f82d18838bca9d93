// Turns a rendered character into the engine's glyph features, through the
// engine's own sampling, thickening and feature code.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/shared/glyph_types.h"
#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

struct GlyphSample {
  shared::FeatureBlock features;
  int box_width;  // the ink box, as the engine's width argument
  int box_height;
};

// A bitmap's ink as a one-component label image (label 1) with a one-pixel
// border, and the ink box in label-image coordinates.
struct InkLabels {
  std::vector<std::int16_t> labels;
  int width = 0;
  int height = 0;
  int left = 0;
  int right = -1;
  int top = 0;
  int bottom = -1;
};

// Binarises `bitmap` (ink where coverage >= threshold); nullopt when nothing
// is inked.
std::optional<InkLabels> LabelInk(const GreyBitmap& bitmap, int threshold);

// Binarises `bitmap` (ink where coverage >= threshold) into a one-component
// label image with a one-pixel border, samples the ink box, thickens and
// extracts the features. nullopt when the ink is too small to sample.
std::optional<GlyphSample> SampleBitmap(const GreyBitmap& bitmap, int threshold);

// The Unicode code point of a class (its GBK text converted), 0 for an empty
// class.
char32_t CodepointOfClass(int cls);

}  // namespace mirrit::modelgen
