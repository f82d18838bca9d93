// mirrit_model_generator OUTPUT_FOLDER [--threads N] [--hanzi-limit N] [--places DIR]
// Writes a complete recognition data folder rendered from the system fonts,
// creating the folder when missing; each step is reported on stderr.
// --hanzi-limit N renders only the first N hanzi classes (the others get
// blank prototypes): a small model that takes every step in a fraction of
// the time, for checks of the generator itself. --places DIR reads the
// administrative divisions' CSV files from DIR instead of where
// scripts/install-deps.sh unpacks them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/model_generator/model_generator.h"

int main(int argc, char** argv) {
  mirrit::modelgen::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      options.threads = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--hanzi-limit") == 0 && i + 1 < argc) {
      options.hanzi_limit = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--places") == 0 && i + 1 < argc) {
      options.place_source = argv[++i];
    } else if (options.output_folder.empty()) {
      options.output_folder = argv[i];
    } else {
      options.output_folder.clear();
      break;
    }
  }
  if (options.output_folder.empty()) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--threads N] [--hanzi-limit N] [--places DIR]\n", argv[0]);
    return 2;
  }
  options.progress = [](const std::string& step) { std::fprintf(stderr, "%s\n", step.c_str()); };
  std::string error;
  if (!mirrit::modelgen::GenerateModel(options, &error)) {
    std::fprintf(stderr, "model generation failed: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
