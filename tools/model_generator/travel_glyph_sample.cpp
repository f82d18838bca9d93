#include "tools/model_generator/travel_glyph_sample.h"

#include <algorithm>
#include <vector>

#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::modelgen {

std::optional<GlyphSample> SampleTravelBitmap(const GreyBitmap& bitmap, int threshold) {
  const int width = bitmap.width + 2, height = bitmap.height + 2;
  std::vector<std::int16_t> labels(static_cast<std::size_t>(width) * height, 0);
  int left = width, right = -1, top = height, bottom = -1;
  for (int r = 0; r < bitmap.height; ++r)
    for (int c = 0; c < bitmap.width; ++c) {
      if (bitmap.pixels[static_cast<std::size_t>(r) * bitmap.width + c] < threshold) continue;
      labels[static_cast<std::size_t>(r + 1) * width + c + 1] = 1;
      left = std::min(left, c + 1);
      right = std::max(right, c + 1);
      top = std::min(top, r + 1);
      bottom = std::max(bottom, r + 1);
    }
  if (right < 0) return std::nullopt;
  std::uint8_t glyph[travel::kGlyphBytes];
  GlyphSample sample;
  const travel::LabelImage image{labels.data(), width, height};
  if (!travel::NormaliseGlyph64(image, glyph, 0, 0, left, top, right, bottom, &sample.box_width, &sample.box_height))
    return std::nullopt;
  travel::ThickenLatinGlyph(glyph);
  travel::LatinFeatureBlock(glyph, sample.features.data());
  return sample;
}

}  // namespace mirrit::modelgen
