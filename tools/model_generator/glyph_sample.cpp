/*
 * Turns a grey character bitmap into the feature vector and box size the classifier works with,
 * and maps class numbers to Unicode so that characters can be rendered. SampleBitmap labels the
 * ink through LabelInk, then samples, thickens and measures it using the engine's own functions.
 */
#include "tools/model_generator/glyph_sample.h"

#include <algorithm>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/glyph_features.h"
#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/classifier/glyph_thickening.h"

namespace mirrit::modelgen {
using shared::ClassText;
using shared::ExtractGlyphFeatures;
using shared::Glyph;

// Copies the ink into a label map with a blank border one pixel wide, so bitmap pixel (0, 0)
// becomes label (1, 1) and the box is in bordered coordinates. A pixel equal to the threshold
// counts as ink.
std::optional<InkLabels> LabelInk(const GreyBitmap& bitmap, int threshold) {
  InkLabels ink;
  ink.width = bitmap.width + 2;
  ink.height = bitmap.height + 2;
  ink.labels.assign(static_cast<std::size_t>(ink.width) * ink.height, 0);
  // Left and top start beyond the last column and row, so the first inked pixel always lowers
  // them.
  ink.left = ink.width;
  ink.top = ink.height;
  for (int r = 0; r < bitmap.height; ++r)
    for (int c = 0; c < bitmap.width; ++c) {
      if (bitmap.pixels[static_cast<std::size_t>(r) * bitmap.width + c] < threshold) continue;
      ink.labels[static_cast<std::size_t>(r + 1) * ink.width + c + 1] = 1;
      ink.left = std::min(ink.left, c + 1);
      ink.right = std::max(ink.right, c + 1);
      ink.top = std::min(ink.top, r + 1);
      ink.bottom = std::max(ink.bottom, r + 1);
    }
  if (ink.right < 0) return std::nullopt;
  return ink;
}

std::optional<GlyphSample> SampleBitmap(const GreyBitmap& bitmap, int threshold) {
  const std::optional<InkLabels> ink = LabelInk(bitmap, threshold);
  if (!ink) return std::nullopt;
  const int left = ink->left, right = ink->right, top = ink->top, bottom = ink->bottom;
  mirrit::shared::Glyph glyph;
  // The view points into ink->labels, so `ink` must live until sampling is done.
  const idcard::LabelView view{ink->labels.data(), ink->width, ink->height};
  if (idcard::SampleGlyph(view, 0, 0, left, top, right, bottom, glyph) == 0) return std::nullopt;
  // Changes the glyph in place, and so has to come before the features are extracted.
  idcard::ThickenThinGlyph(glyph);
  GlyphSample sample;
  mirrit::shared::ExtractGlyphFeatures(glyph, sample.features);
  // Both edges are inclusive: left 3 and right 12 make a width of 10.
  sample.box_width = right - left + 1;
  sample.box_height = bottom - top + 1;
  return sample;
}

// Decodes only the first character of the class text. Answers 0 when the conversion fails, the
// text is empty or the character needs four UTF-8 bytes; callers must treat 0 as no character.
char32_t CodepointOfClass(int cls) {
  const auto utf8 = korvan::text::GbkToUtf8(mirrit::shared::ClassText(cls));
  if (!utf8 || utf8->empty()) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8->data());
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0 && utf8->size() >= 2) return (s[0] & 0x1F) << 6 | (s[1] & 0x3F);
  if ((s[0] & 0xF0) == 0xE0 && utf8->size() >= 3) return (s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
  return 0;
}

}  // namespace mirrit::modelgen
