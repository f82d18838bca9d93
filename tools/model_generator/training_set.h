// Renders the characters of the model in every variant and keeps their
// features, one sample list per character.
#pragma once

#include <optional>
#include <vector>

#include "recognition/shared/glyph_types.h"
#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

// A character to render and the fonts to draw it from.
struct CharacterSource {
  char32_t codepoint;
  std::vector<FontSpec> fonts;
};

struct CharacterSamples {
  char32_t codepoint;
  // One entry per drawing that could be sampled, fonts in source order,
  // variants in order within each font.
  std::vector<shared::FeatureBlock> features;
  std::vector<int> widths;
  std::vector<int> font_of;     // index into the source's fonts
  std::vector<int> variant_of;  // index into the variants
};

// Turns one binarised drawing into features (an engine's own sampling and
// feature code); nullopt when it cannot be sampled.
using Sampler = std::optional<GlyphSample> (*)(const GreyBitmap& bitmap, int threshold);

// Renders every source in every variant on up to `threads` threads. The
// result does not depend on the thread count. Returns an empty vector when
// a font cannot be opened.
std::vector<CharacterSamples> RenderCharacters(const std::vector<CharacterSource>& sources,
                                               const std::vector<Variant>& variants, int threads,
                                               Sampler sampler = SampleBitmap);

}  // namespace mirrit::modelgen
