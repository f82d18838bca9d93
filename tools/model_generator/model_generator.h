// The model generator: renders the character classes from fonts and writes a
// complete recognition data folder. Each engine contributes one model part
// that writes its own files and adds its sections to trained.dat; the ID-card
// part writes idcdic.dat, Dst1.dat and Dst2.dat.
#pragma once

#include <functional>
#include <string>

#include "recognition/shared/trained_file.h"

namespace mirrit::modelgen {

struct GeneratorOptions {
  std::string output_folder;
  int threads = 2;
  // When positive, only the first hanzi_limit hanzi classes are rendered and
  // the others get blank prototypes: a small model for tests of the files.
  int hanzi_limit = 0;
  // The folder of the administrative divisions' CSV files the place list
  // is made from (empty: where scripts/install-deps.sh unpacks them).
  std::string place_source;
  // Told each step of the work as it is done (classes rendered, fits, files
  // written); may be empty.
  std::function<void(const std::string&)> progress;
};

inline void ReportProgress(const GeneratorOptions& options, const std::string& step) {
  if (options.progress) options.progress(step);
}

// What the parts write into.
struct ModelOutput {
  std::string folder;
  shared::TrainedFileWriter trained;
};

struct ModelPart {
  const char* name;
  // Writes the part's files and sections; false with *error set on failure.
  bool (*generate)(const GeneratorOptions& options, ModelOutput& output, std::string* error);
};

// Creates the output folder when missing (refusing at once a folder that
// cannot be made or written to), runs every part, then writes trained.dat.
bool GenerateModel(const GeneratorOptions& options, std::string* error);

}  // namespace mirrit::modelgen
