// Measures the travel engine's mixed cell reader as loaded: renders hanzi
// classes, digits and capitals at sizes and weights the generator never
// trained on and counts how often RecogMixedCell's best class reads the
// right character.
#pragma once

#include <vector>

#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

struct MixedMeasurement {
  int hanzi = 0;
  int hanzi_correct = 0;
  int latin = 0;  // digits and capitals
  int latin_correct = 0;
  std::vector<int> missed;  // hanzi classes read wrong at least once
  double HanziTopOne() const { return hanzi ? static_cast<double>(hanzi_correct) / hanzi : 0; }
  double LatinTopOne() const { return latin ? static_cast<double>(latin_correct) / latin : 0; }
};

MixedMeasurement MeasureMixedCells(const std::vector<int>& hanzi_classes, const std::vector<Variant>& variants);

}  // namespace mirrit::modelgen
