#include "tools/model_generator/model_generator.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "recognition/shared/file_bytes.h"
#include "tools/model_generator/idcard_model_part.h"
#include "tools/model_generator/travel_model_part.h"

namespace mirrit::modelgen {
using shared::JoinPath;
using shared::kTrainedFileName;

namespace {

// The engines' parts, in the order they run.
constexpr ModelPart kParts[] = {
    {.name = "idcard", .generate = GenerateIdCardModel},
    {.name = "travel", .generate = GenerateTravelModel},
};

}  // namespace

bool GenerateModel(const GeneratorOptions& options, std::string* error) {
  // The work takes a while: a folder that cannot take the files is refused
  // before it starts.
  const std::string& folder = options.output_folder;
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure || !std::filesystem::is_directory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot create or write to the folder " + folder + (failure ? ": " + failure.message() : "");
    return false;
  }
  ModelOutput output{folder, {}};
  for (const ModelPart& part : kParts) {
    if (!part.generate(options, output, error)) {
      *error = std::string(part.name) + ": " + *error;
      return false;
    }
  }
  if (!output.trained.Write(JoinPath(folder, kTrainedFileName))) {
    *error = "cannot write trained.dat";
    return false;
  }
  ReportProgress(options, std::string(kTrainedFileName) + " written");
  return true;
}

}  // namespace mirrit::modelgen
