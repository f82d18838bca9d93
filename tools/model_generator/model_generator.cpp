#include "tools/model_generator/model_generator.h"

#include "recognition/shared/file_bytes.h"
#include "tools/model_generator/idcard_model_part.h"

namespace mirrit::modelgen {
namespace {

// The engines' parts, in the order they run.
constexpr ModelPart kParts[] = {
    {.name = "idcard", .generate = GenerateIdCardModel},
};

}  // namespace

bool GenerateModel(const GeneratorOptions& options, std::string* error) {
  ModelOutput output{options.output_folder, {}};
  for (const ModelPart& part : kParts) {
    if (!part.generate(options, output, error)) {
      *error = std::string(part.name) + ": " + *error;
      return false;
    }
  }
  if (!output.trained.Write(JoinPath(options.output_folder, kTrainedFileName))) {
    *error = "cannot write trained.dat";
    return false;
  }
  return true;
}

}  // namespace mirrit::modelgen
