// The hanzi side of the travel model: which classes are drawn and how, and
// the tables the two-stage hanzi classifier reads (sub-prototypes, cluster
// centres, cluster prototypes with their members, the second shapes of
// three classes).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/model_generator/prototype_fit.h"
#include "tools/model_generator/training_set.h"

namespace mirrit::modelgen {

using Bytes = std::vector<std::uint8_t>;

// The second hanzi font, whose drawings widen each class.
FontSpec HanziSecondFont();

// Hanzi classes 0..limit-1 (all 6,721 when limit <= 0) that have a
// character, plus the classes the Latin reader checks against and those
// with a second shape, ascending, with their sources (both hanzi fonts).
std::vector<int> TravelHanziClasses(int limit);
std::vector<CharacterSource> TravelHanziSources(const std::vector<int>& classes);

// Drawing variants of the hanzi, and the unseen ones the measurement uses.
std::vector<Variant> TravelHanziTrainingVariants();
std::vector<Variant> TravelHanziMeasurementVariants();

struct HanziTables {
  Bytes sub_prototypes;      // kHanziSubPrototypeCount vectors, class c at 5c..5c+4
  Bytes centres;             // 96 vectors
  Bytes cluster_prototypes;  // 31,480 vectors
  Bytes cluster_members;     // the ClusterMembers section
  Bytes special;             // second shapes of 清, 郎 and 州
};

// `projected[i]` are the projected drawings of classes[i].
HanziTables BuildHanziTables(const std::vector<int>& classes, const std::vector<std::vector<Prototype>>& projected);

}  // namespace mirrit::modelgen
