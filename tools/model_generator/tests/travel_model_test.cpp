#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/testing/temp_dir.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/travel_latin_measurement.h"
#include "tools/model_generator/travel_latin_sources.h"

namespace mirrit::modelgen {
namespace {

using ::korvan::testing::TempDir;

// One generated folder for the tests of this file.
class TravelModelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    GeneratorOptions options;
    options.output_folder = folder_->path().string();
    options.threads = 2;
    options.hanzi_limit = 5;
    options.progress = [](const std::string& step) {
      if (step.find("top-1") != std::string::npos) measured_ = step;
    };
    std::string error;
    generated_ = GenerateModel(options, &error);
  }
  static void TearDownTestSuite() {
    delete folder_;
    std::memset(&travel::MutableOcrTables(), 0, sizeof(travel::OcrTables));
  }
  void SetUp() override {
    ASSERT_TRUE(generated_);
    std::memset(&travel::MutableOcrTables(), 0, sizeof(travel::OcrTables));
  }
  static const char* Path() { return folder_->path().c_str(); }

  static TempDir* folder_;
  static bool generated_;
  static std::string measured_;
};

TempDir* TravelModelTest::folder_ = nullptr;
bool TravelModelTest::generated_ = false;
std::string TravelModelTest::measured_;

TEST_F(TravelModelTest, EveryTravelFileLoads) {
  EXPECT_EQ(travel::LoadTravelTrainedTables(Path()), 0);
  EXPECT_EQ(travel::LoadClassifierTables(Path()), 0);
  EXPECT_EQ(travel::LoadCategoryTables(Path()), 0);
  EXPECT_EQ(travel::LoadLegIndex(Path()), 0);
  const travel::OcrTables& t = travel::Tables();
  // The code index unscrambles to the class codes.
  EXPECT_EQ(t.code_index[travel::kLatinClassBase + 27], '<');
  EXPECT_EQ(t.code_index[travel::kLatinClassBase + 98], travel::LatinClassCode(98));
  EXPECT_EQ(t.code_index[0], 0xA1B0);  // the first hanzi class
  // Every class shares the one empty pair record.
  EXPECT_TRUE(travel::PairList(100, false).empty());
  EXPECT_TRUE(travel::PairList(9003, true).empty());
  EXPECT_EQ(t.pair_lists_bytes, 8u);
  // The look-alike hanzi own five sub-prototypes each from 5c on.
  EXPECT_EQ(t.trained.hanzi_sub_start[100], 500u);
  EXPECT_GT(t.trained.model_scale, travel::kModelScaleMin);
}

TEST_F(TravelModelTest, LatinClassifierReadsUnseenCodeLineGlyphs) {
  ASSERT_EQ(travel::LoadTravelTrainedTables(Path()), 0);
  ASSERT_EQ(travel::LoadClassifierTables(Path()), 0);
  const TravelMeasurement m = MeasureTravelLatin(TravelMeasurementVariants());
  EXPECT_GE(m.glyphs, 1700);
  EXPECT_GE(m.TopOne(), 0.999) << m.correct << " of " << m.glyphs;
  EXPECT_NE(measured_.find("of " + std::to_string(m.glyphs) + " unseen glyphs"), std::string::npos) << measured_;
}

}  // namespace
}  // namespace mirrit::modelgen
