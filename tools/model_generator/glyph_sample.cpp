#include "tools/model_generator/glyph_sample.h"

#include <algorithm>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/class_code_table.h"
#include "recognition/idcard/classifier/glyph_features.h"
#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/classifier/glyph_thickening.h"

namespace mirrit::modelgen {

std::optional<GlyphSample> SampleBitmap(const GreyBitmap& bitmap, int threshold) {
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
  idcard::Glyph glyph;
  const idcard::LabelView view{labels.data(), width, height};
  if (idcard::SampleGlyph(view, 0, 0, left, top, right, bottom, glyph) == 0) return std::nullopt;
  idcard::ThickenThinGlyph(glyph);
  GlyphSample sample;
  idcard::ExtractGlyphFeatures(glyph, sample.features);
  sample.box_width = right - left + 1;
  sample.box_height = bottom - top + 1;
  return sample;
}

char32_t CodepointOfClass(int cls) {
  const auto utf8 = korvan::text::GbkToUtf8(idcard::ClassText(cls));
  if (!utf8 || utf8->empty()) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8->data());
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0 && utf8->size() >= 2) return (s[0] & 0x1F) << 6 | (s[1] & 0x3F);
  if ((s[0] & 0xF0) == 0xE0 && utf8->size() >= 3)
    return (s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
  return 0;
}

}  // namespace mirrit::modelgen
