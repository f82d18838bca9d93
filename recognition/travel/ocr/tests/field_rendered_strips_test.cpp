// Field strips of names, places, dates and mixed text rendered at 300 dpi
// sizes and read through the field strip reader, its field decision and a
// freshly generated model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/tests/rendered_field_strips.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::travel::testing {
namespace {

// Reads the rendered strips with a small model that is generated once for the suite, because
// generation is shared work, while the engine state and tables are loaded afresh for each test.
class FieldDecisionRenderedStrips : public ::testing::Test {
 protected:
  // A failed generation is only recorded in ready_ here; SetUp then stops each test before it
  // tries to load from the folder.
  static void SetUpTestSuite() {
    folder_ = new korvan::testing::TempDir;
    modelgen::GeneratorOptions options;
    options.output_folder = folder_->path().string();
    // Limits the generated hanzi to the range the strip texts need; the test checks first that its
    // texts fit.
    options.hanzi_limit = kRenderedHanziLimit;
    std::string error;
    ready_ = modelgen::GenerateModel(options, &error);
  }
  static void TearDownTestSuite() {
    delete folder_;
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  }
  // The reset comes before the loads, so nothing an earlier test left in the engine state carries
  // over. Both loaders return 0 on success.
  void SetUp() override {
    ASSERT_TRUE(ready_);
    ResetTravelEngineState();
    ASSERT_EQ(LoadTravelTrainedTables(folder_->path().c_str()), 0);
    ASSERT_EQ(LoadClassifierTables(folder_->path().c_str()), 0);
  }
  static korvan::testing::TempDir* folder_;
  static bool ready_;
};

korvan::testing::TempDir* FieldDecisionRenderedStrips::folder_ = nullptr;
bool FieldDecisionRenderedStrips::ready_ = false;

TEST_F(FieldDecisionRenderedStrips, CleanStripsAreReadAlmostWhole) {
  ASSERT_TRUE(TextsFitTheModel(FieldTexts()));
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  int chars = 0;
  int errors = 0;
  // The rendered strips and the reading results are fingerprinted apart. If the results change
  // while the strips and the model print the same, the change lies in the reading and not in the
  // fonts or drawing.
  korvan::testing::Fingerprint rendered, results;
  for (const std::string& text : FieldTexts()) {
    for (int size : {34, 40, 46}) {
      // Three sizes and two weights give six strips per text, and each strip adds its own
      // characters to the totals, so long texts weigh more than short ones.
      for (int embolden : {0, 32}) {
        const RenderedStrip strip = RenderFieldStrip(*drawer, text, size, embolden);
        rendered.Add(strip.pixels.data(), strip.pixels.size() * sizeof(int16_t)).Add(strip.text);
        const std::vector<int> read = ReadRenderedStrip(strip);
        results.Add(read.data(), read.size() * sizeof(int));
        const int e = ReadingErrors(strip.truth, read);
        chars += static_cast<int>(strip.truth.size());
        errors += e;
        // Only strips with errors are listed, as size/weight: "at 34/32" is size 34 with embolden
        // 32.
        if (e != 0) std::printf("%s at %d/%d: %d wrong\n", text.c_str(), size, embolden, e);
      }
    }
  }
  const double accuracy = 1.0 - static_cast<double>(errors) / chars;
  std::printf("field strips: %d of %d characters right (%.1f %%)\n", chars - errors, chars, 100.0 * accuracy);
  korvan::testing::PrintFolderFingerprints("model", folder_->path());
  rendered.Print("field strips rendered");
  results.Print("field strips results");
  // Measured: 689 of 708 characters right.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("field strip characters", chars - errors, chars, {689, 708}));
}

// Any level-1 hanzi, through the full model the test run generates once.
TEST(FieldDecisionFullModelStrips, CleanStripsAreReadAlmostWhole) {
  std::string model_error;
  // An empty folder name signals failure, with the reason in model_error. The string must stay
  // alive and unchanged while folder points into it.
  const std::string model = ::mirrit::testing::GeneratedModelFolder(&model_error);
  ASSERT_FALSE(model.empty()) << model_error;
  const char* folder = model.c_str();
  // This test has no fixture, so it does the reset, both loads and the final clearing of the
  // tables itself.
  ResetTravelEngineState();
  ASSERT_EQ(LoadTravelTrainedTables(folder), 0);
  ASSERT_EQ(LoadClassifierTables(folder), 0);
  // The explicit limit replaces the default that the small-model test relies on, since these texts
  // may use hanzi beyond it.
  ASSERT_TRUE(TextsFitTheModel(FullModelTexts(), 3755));
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  int chars = 0;
  int errors = 0;
  korvan::testing::Fingerprint rendered, results;
  for (const std::string& text : FullModelTexts()) {
    for (int size : {34, 40, 46}) {
      for (int embolden : {0, 32}) {
        const RenderedStrip strip = RenderFieldStrip(*drawer, text, size, embolden);
        rendered.Add(strip.pixels.data(), strip.pixels.size() * sizeof(int16_t)).Add(strip.text);
        const std::vector<int> read = ReadRenderedStrip(strip);
        results.Add(read.data(), read.size() * sizeof(int));
        const int e = ReadingErrors(strip.truth, read);
        chars += static_cast<int>(strip.truth.size());
        errors += e;
        if (e != 0) std::printf("%s at %d/%d: %d wrong\n", text.c_str(), size, embolden, e);
      }
    }
  }
  const double accuracy = 1.0 - static_cast<double>(errors) / chars;
  std::printf("field strips, full model: %d of %d characters right (%.1f %%)\n", chars - errors, chars,
              100.0 * accuracy);
  // The tables are cleared only once every strip is read. The model fingerprint below is taken
  // from the folder, so it does not depend on them.
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  korvan::testing::PrintFolderFingerprints("model", model);
  rendered.Print("full-model field strips rendered");
  results.Print("full-model field strips results");
  // Measured: 709 of 714 characters right.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("full-model field strip characters", chars - errors, chars,
                                                  {709, 714}));
}

}  // namespace
}  // namespace mirrit::travel::testing
