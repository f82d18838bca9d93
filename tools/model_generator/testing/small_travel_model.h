// Test support: a small recognition data folder (only the first five hanzi
// classes) for the travel-document tests, generated once per process into a
// temporary folder, and a fixture base that loads it into the travel engine
// before every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/testing/temp_dir.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "tools/model_generator/model_generator.h"

namespace mirrit::testing {

// The folder, or "" with *error set when it cannot be generated. A failed
// generation is not retried.
inline std::string SmallTravelModelFolder(std::string* error) {
  static std::unique_ptr<korvan::testing::TempDir> own;
  static std::string folder;
  static std::string failure;
  static bool attempted = false;
  if (!attempted) {
    attempted = true;
    own = std::make_unique<korvan::testing::TempDir>("mirrit-small-travel-model");
    modelgen::GeneratorOptions options;
    options.output_folder = own->path().string();
    options.hanzi_limit = 5;
    if (modelgen::GenerateModel(options, &failure)) folder = options.output_folder;
  }
  if (folder.empty() && error != nullptr) *error = failure;
  return folder;
}

// Loads the small model's trained tables and classifier into a fresh travel
// engine before every test; the suite leaves the OCR tables cleared.
class SmallTravelModelTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { std::memset(&travel::MutableOcrTables(), 0, sizeof(travel::OcrTables)); }
  void SetUp() override {
    std::string error;
    const std::string folder = SmallTravelModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    travel::ResetTravelEngineState();
    ASSERT_EQ(travel::LoadTravelTrainedTables(folder.c_str()), 0);
    ASSERT_EQ(travel::LoadClassifierTables(folder.c_str()), 0);
  }
};

}  // namespace mirrit::testing
