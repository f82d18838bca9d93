// The travel-document engine's part of the model: hitking.dat, dragon.dat,
// catftr.dat, catleg.dat, legindex.dat and the travel sections of
// trained.dat. Trained: one projection over the Latin and hanzi classes, the
// Latin prototypes, sub-prototypes and second shapes, the hanzi
// sub-prototypes, cluster centres and cluster prototypes with their members,
// the special and symbol shapes, the class code index, the class priors
// (from a word-frequency list) and the character-pair lists (from place
// names, surnames and field words).
#pragma once

#include <string>

#include "tools/model_generator/model_generator.h"

namespace mirrit::modelgen {

bool GenerateTravelModel(const GeneratorOptions& options, ModelOutput& output, std::string* error);

}  // namespace mirrit::modelgen
