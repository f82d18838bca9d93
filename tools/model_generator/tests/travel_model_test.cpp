#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/travel_hanzi_measurement.h"
#include "tools/model_generator/travel_hanzi_tables.h"
#include "tools/model_generator/travel_latin_measurement.h"
#include "tools/model_generator/travel_latin_sources.h"

namespace mirrit::modelgen {
namespace {

using ::korvan::testing::MeetsAccuracyFloor;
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
      if (step.find("ClassifyLatinGlyph top-1") != std::string::npos) measured_ = step;
      if (step.find("RecogMixedCell top-1") != std::string::npos) mixed_ = step;
      if (step.find("other printers and soft scans") != std::string::npos) degraded_ = step;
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
  static std::string mixed_;
  static std::string degraded_;
};

TempDir* TravelModelTest::folder_ = nullptr;
bool TravelModelTest::generated_ = false;
std::string TravelModelTest::measured_;
std::string TravelModelTest::mixed_;
std::string TravelModelTest::degraded_;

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
  // Characters next to each other in place names and field words are
  // pairs; classes without pairs share the empty record.
  const auto after_xiang = travel::PairList(2980, false);  // 香
  EXPECT_NE(std::find(after_xiang.begin(), after_xiang.end(), 810), after_xiang.end());  // 港
  const auto before_gang = travel::PairList(810, true);
  EXPECT_NE(std::find(before_gang.begin(), before_gang.end(), 2980), before_gang.end());
  EXPECT_TRUE(travel::PairList(9003, true).empty());
  EXPECT_GT(t.pair_lists_bytes, 8u);
  EXPECT_LE(t.pair_lists_bytes, travel::kPairTableBytes);
  // Every hanzi class owns five sub-prototypes from 5c on.
  EXPECT_EQ(t.trained.hanzi_sub_start[100], 500u);
  EXPECT_EQ(t.trained.hanzi_sub_start[travel::kHanziStartEntries - 1], 5u * 6721);
  EXPECT_GT(t.trained.model_scale, travel::kModelScaleMin);
  // The most frequent character is favoured, Latin classes are not.
  EXPECT_EQ(t.trained.class_priors[505], 18);  // 的
  EXPECT_EQ(t.trained.class_priors[travel::kLatinClassBase + 20], 0);
  // Cluster starts ascend and every member is a drawn hanzi class.
  for (int k = 0; k + 1 < travel::kClusterStartEntries; ++k)
    EXPECT_LE(t.trained.cluster_start[k], t.trained.cluster_start[k + 1]) << k;
  const int members = t.trained.cluster_start[96];
  EXPECT_GT(members, 0);
  for (int m = 0; m < members; ++m) EXPECT_LT(t.trained.cluster_members[m], 6721) << m;
}

TEST_F(TravelModelTest, LatinClassifierReadsUnseenCodeLineGlyphs) {
  ASSERT_EQ(travel::LoadTravelTrainedTables(Path()), 0);
  ASSERT_EQ(travel::LoadClassifierTables(Path()), 0);
  const TravelMeasurement m = MeasureTravelLatin(TravelMeasurementVariants());
  EXPECT_GE(m.glyphs, 1700);
  korvan::testing::PrintFolderFingerprints("model", Path());
  // Measured on these drawings: 1776 of 1776 glyphs.
  EXPECT_TRUE(MeetsAccuracyFloor("unseen code-line glyphs, top 1", m.correct, m.glyphs, {1776, 1776}));
  EXPECT_NE(measured_.find("of " + std::to_string(m.glyphs) + " unseen glyphs"), std::string::npos) << measured_;
}

// Code-line glyphs as other printers and soft scans give them (blurred and
// taken at low and high thresholds, narrower and wider, heavier), in
// degradations the training never draws.
TEST_F(TravelModelTest, LatinClassifierReadsSoftAndOtherPrints) {
  ASSERT_EQ(travel::LoadTravelTrainedTables(Path()), 0);
  ASSERT_EQ(travel::LoadClassifierTables(Path()), 0);
  const TravelMeasurement m = MeasureTravelLatin(TravelDegradedMeasurementVariants());
  EXPECT_GE(m.glyphs, 400);
  // Measured on these drawings: 387 of 444 glyphs.
  EXPECT_TRUE(MeetsAccuracyFloor("soft and other prints, top 1", m.correct, m.glyphs, {387, 444}));
  EXPECT_NE(degraded_.find("of " + std::to_string(m.glyphs)), std::string::npos) << degraded_;
}

TEST_F(TravelModelTest, MixedReaderReadsUnseenHanziDigitsAndCapitals) {
  ASSERT_EQ(travel::LoadTravelTrainedTables(Path()), 0);
  ASSERT_EQ(travel::LoadClassifierTables(Path()), 0);
  const std::vector<int> classes = TravelHanziClasses(5);
  const MixedMeasurement m = MeasureMixedCells(classes, TravelHanziMeasurementVariants());
  EXPECT_GE(m.hanzi, static_cast<int>(classes.size()) * 5);
  korvan::testing::PrintFolderFingerprints("model", Path());
  // Measured on these drawings: 162 of 162 hanzi, 216 of 216 digits and
  // capitals.
  EXPECT_TRUE(MeetsAccuracyFloor("unseen hanzi cells, top 1", m.hanzi_correct, m.hanzi, {162, 162}));
  EXPECT_TRUE(MeetsAccuracyFloor("unseen digit and capital cells, top 1", m.latin_correct, m.latin, {216, 216}));
  EXPECT_NE(mixed_.find("of " + std::to_string(m.hanzi) + " unseen hanzi drawings"), std::string::npos) << mixed_;
}

}  // namespace
}  // namespace mirrit::modelgen
