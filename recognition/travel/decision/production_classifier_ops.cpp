/*
 * Selects the classifier table in use and converts model distances into decision units. The reject
 * marks pass through unscaled so that they can still be recognised afterwards. The scale
 * multiplies in place, so a candidate list must go through it once: a second pass would scale it
 * again.
 */
#include "recognition/travel/decision/production_classifier_ops.h"

#include <algorithm>
#include <cstdint>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {

const ClassifierOps& ActiveClassifierOps() {
  const ClassifierOps* ops = TravelEngine().classifier_ops;
  return ops != nullptr ? *ops : kProductionClassifierOps;
}

uint32_t ModelScale() {
  const uint32_t scale = Tables().trained.model_scale;
  return scale == 0 ? kModelScaleUnit : scale;
}

int16_t ScaleModelDistance(int raw, uint32_t scale_thousandths) {
  const int64_t product = static_cast<int64_t>(raw) * scale_thousandths;
  // Half is rounded away from zero: 33 at scale 1500 gives 49.5 and so 50. Negative results then
  // clamp to 0.
  const int64_t rounded = product >= 0 ? (product + kModelScaleUnit / 2) / kModelScaleUnit
                                       : -((-product + kModelScaleUnit / 2) / kModelScaleUnit);
  return static_cast<int16_t>(std::clamp<int64_t>(rounded, 0, INT16_MAX));
}

void ScaleCandidateDistances(const int16_t* classes, int16_t* distances, int n, uint32_t scale_thousandths) {
  const bool all_zero = std::all_of(classes, classes + n, [](int16_t c) { return c == 0; });
  for (int k = 0; k < n; ++k) {
    if (distances[k] == kMixedRejectScore) continue;
    // A 100 beside a nonzero class is a real distance and is scaled.
    if (distances[k] == kLatinRejectScore && all_zero) continue;
    distances[k] = ScaleModelDistance(distances[k], scale_thousandths);
  }
}

}  // namespace mirrit::travel
