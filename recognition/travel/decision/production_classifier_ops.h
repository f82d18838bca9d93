// The production classifier operations of the character decision code and
// the model scale they apply.
#pragma once

#include <cstdint>

#include "recognition/travel/model/classifier_ops.h"

namespace mirrit::travel {

// Binds the engine's Latin classifier, Latin cell reader, mixed cell reader
// and glyph measurements, with their distances brought into decision units.
// Defined with those readers (production_classifier_table.cpp there), so
// that the decision never includes a reader.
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
