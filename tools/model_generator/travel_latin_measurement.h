// Measures the travel engine's Latin classifier as loaded: renders the
// code-line characters (digits, capitals, "<") from OCR-B (or another face)
// at sizes and weights the generator never trained on and counts how often
// the best class of ClassifyLatinGlyph in code mode reads the right
// character.
#pragma once

#include <vector>

#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

struct TravelMeasurement {
  int glyphs = 0;
  int correct = 0;
  std::vector<int> correct_scores;  // best scores of the right readings, ascending
  double TopOne() const { return glyphs ? static_cast<double>(correct) / glyphs : 0; }
  // The best score below which the given share of right readings lies.
  int ScoreQuantile(double share) const;
};

TravelMeasurement MeasureTravelLatin(const std::vector<Variant>& variants, const FontSpec& face = DigitFont());

}  // namespace mirrit::modelgen
