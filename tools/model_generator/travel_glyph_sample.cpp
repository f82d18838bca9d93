/*
 * Thresholds a rendered bitmap into labelled ink, normalises the ink box into a glyph, thickens
 * that glyph in place and extracts features from it; the box size kept in the sample is filled in
 * by the normalisation step.
 */
#include "tools/model_generator/travel_glyph_sample.h"

#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::modelgen {

std::optional<GlyphSample> SampleTravelBitmap(const GreyBitmap& bitmap, int threshold) {
  std::optional<InkLabels> ink = LabelInk(bitmap, threshold);
  if (!ink) return std::nullopt;
  std::uint8_t glyph[travel::kGlyphBytes];
  GlyphSample sample;
  const travel::LabelImage image{ink->labels.data(), ink->width, ink->height};
  if (!travel::NormaliseGlyph64(image, glyph, 0, 0, ink->left, ink->top, ink->right, ink->bottom, &sample.box_width,
                                &sample.box_height))
    return std::nullopt;
  travel::ThickenLatinGlyph(glyph);
  travel::LatinFeatureBlock(glyph, sample.features.data());
  return sample;
}

}  // namespace mirrit::modelgen
