// The production classifier operations of the character decision code and
// the model scale they apply.
#pragma once

#include <cstdint>

#include "recognition/travel/model/classifier_ops.h"

namespace mirrit::travel {

// Binds the engine's Latin, mixed and glyph classifiers. Until they are
// built every box is rejected: the Latin classification answers 0, a Latin
// cell reads nothing (best score 100, classes 0), a mixed cell is rejected
// (500), and neither stacked split nor holes are found.
extern const ClassifierOps kProductionClassifierOps;

// The table in use: the engine state's, or the production table when none
// is installed.
const ClassifierOps& ActiveClassifierOps();

// The model scale k in thousandths (trained.dat), 1000 while not loaded.
uint32_t ModelScale();

// A distance of the model in decision units: raw × k, rounded to nearest
// and saturated to 0..32767.
int16_t ScaleModelDistance(int raw, uint32_t scale_thousandths);

// Scales the n distances of a candidate list in place, except the reject
// marks: 500, and 100 when every class is 0.
void ScaleCandidateDistances(const int16_t* classes, int16_t* distances, int n, uint32_t scale_thousandths);

}  // namespace mirrit::travel
