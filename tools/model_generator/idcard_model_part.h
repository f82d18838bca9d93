// The ID-card engine's part of the model: idcdic.dat, Dst1.dat, Dst2.dat and
// the projection and extra prototype sections of trained.dat.
#pragma once

#include <string>

#include "tools/model_generator/model_generator.h"

namespace mirrit::modelgen {

bool GenerateIdCardModel(const GeneratorOptions& options, ModelOutput& output, std::string* error);

}  // namespace mirrit::modelgen
