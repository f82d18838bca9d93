// The travel-document engine's part of the model: hitking.dat, dragon.dat,
// catftr.dat, catleg.dat, legindex.dat and the travel sections of
// trained.dat. Trained: the Latin classes (prototypes, sub-prototypes, the
// projection, the second shapes), the Chinese shapes the Latin reader checks
// against, the class code index; the cluster tables, other hanzi
// sub-prototypes, priors, special and symbol prototypes and the pair lists
// are written valid but empty.
#pragma once

#include <string>

#include "tools/model_generator/model_generator.h"

namespace mirrit::modelgen {

bool GenerateTravelModel(const GeneratorOptions& options, ModelOutput& output, std::string* error);

}  // namespace mirrit::modelgen
