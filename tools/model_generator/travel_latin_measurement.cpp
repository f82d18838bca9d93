/*
 * Renders each code-line character from one font, optionally degrades the print, and runs it
 * through the engine's normalisation, feature extraction and Latin classifier. MeasureTravelLatin
 * counts the right readings and collects their best scores, which ScoreQuantile later reads by
 * position. The classifier uses the engine's shared tables, so a model must be loaded first.
 */
#include "tools/model_generator/travel_latin_measurement.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/latin_classifier.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "tools/model_generator/travel_latin_sources.h"

namespace mirrit::modelgen {

int TravelMeasurement::ScoreQuantile(double share) const {
  if (correct_scores.empty()) return 0;
  // Needs ascending scores and a share from 0 to 1. The index is rounded down: 100 scores at a
  // share of 0.999 give 98.9, so index 98, the second highest.
  const auto i = static_cast<std::size_t>(share * static_cast<double>(correct_scores.size() - 1));
  return correct_scores[i];
}

TravelMeasurement MeasureTravelLatin(const std::vector<Variant>& variants, const FontSpec& spec) {
  TravelMeasurement m;
  auto face = FontFace::Open(spec.path, spec.index);
  if (!face) return m;
  for (int c = 0; c < travel::kLatinClassCount; ++c) {
    if (!IsCodeLineClass(c)) continue;
    // Only the character is taken from the class's source; its font list is ignored and spec is
    // drawn instead.
    const char32_t cp = TravelLatinSource(c).codepoint;
    for (const Variant& v : variants) {
      auto bitmap = face->Render(cp, v.style);
      if (!bitmap) continue;
      if (!v.print.Neutral()) bitmap = DegradePrint(*bitmap, v.print, v.style.pixel_size);
      // Measured after any degrading, so the label image fits the bitmap that is thresholded; the
      // extra 2 leaves a one-pixel border of background.
      const int width = bitmap->width + 2, height = bitmap->height + 2;
      std::vector<std::int16_t> labels(static_cast<std::size_t>(width) * height, 0);
      int left = width, right = -1, top = height, bottom = -1;
      for (int r = 0; r < bitmap->height; ++r)
        for (int x = 0; x < bitmap->width; ++x) {
          if (bitmap->pixels[static_cast<std::size_t>(r) * bitmap->width + x] < v.threshold) continue;
          labels[static_cast<std::size_t>(r + 1) * width + x + 1] = 1;
          left = std::min(left, x + 1);
          right = std::max(right, x + 1);
          top = std::min(top, r + 1);
          bottom = std::max(bottom, r + 1);
        }
      if (right < 0) continue;
      std::uint8_t glyph[travel::kGlyphBytes];
      int w = 0, h = 0;
      const travel::LabelImage image{labels.data(), width, height};
      travel::NormaliseGlyph64(image, glyph, 0, 0, left, top, right, bottom, &w, &h);
      std::uint8_t vector[travel::kLatinVectorSize];
      travel::ExtractGlyphFeatures(glyph, vector);
      std::int16_t classes[travel::kCandidateCount];
      std::int16_t scores[travel::kCandidateCount];
      travel::ClassifyLatinGlyph(vector, classes, scores, w, h, 0);
      ++m.glyphs;
      // "O" and "0" are one character of the classifier (their codes match).
      if (travel::LatinClassCode(classes[0] - travel::kLatinClassBase) == travel::LatinClassCode(c)) {
        ++m.correct;
        m.correct_scores.push_back(scores[0]);
      }
    }
  }
  // ScoreQuantile picks by position and depends on this order.
  std::sort(m.correct_scores.begin(), m.correct_scores.end());
  return m;
}

}  // namespace mirrit::modelgen
