// Measures the loaded ID-card model: renders the classes the classifiers can
// propose at drawing variants the generator did not use and counts how often
// the best candidate has the right text.
#pragma once

#include <string>
#include <vector>

#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {

struct MeasurementResult {
  int glyphs = 0;
  int correct = 0;
  int unsampled = 0;                // drawings too small to sample (not counted)
  int median_best_score = 0;        // over all measured glyphs
  std::vector<std::string> misses;  // "expected>got" in UTF-8, the first 40
  double TopOne() const { return glyphs ? static_cast<double>(correct) / glyphs : 0; }
};

// Classes measured: every hanzi class that is not excluded (one class per
// character; not 3799, which the classifier always reports as 3399), with
// the merged classifier; the digits and C in alphanumeric
// mode 0 and X in mode 1, from both fonts; 樑 and 赟 with the hanzi
// classifier. Uses the model already loaded into the engine.
MeasurementResult MeasureLoadedModel(const std::vector<Variant>& variants, int threads);

}  // namespace mirrit::modelgen
