#include "tools/model_generator/model_measurement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "recognition/idcard/classifier/data_files.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::modelgen {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The whole model (the one the test run generates once, on two threads as
// on the CI machine), read back by the engine's loaders and measured at
// sizes, weights and placements the generator did not use.
TEST(ModelMeasurementTest, FullModelReadsUnseenDrawings) {
  std::string error;
  const std::string folder = ::mirrit::testing::GeneratedModelFolder(&error);
  ASSERT_FALSE(folder.empty()) << error;
  ASSERT_EQ(idcard::LoadIdcDictionary(folder.c_str()), 0);
  ASSERT_EQ(idcard::LoadPairDictionary(folder.c_str()), 0);

  const auto measure_start = std::chrono::steady_clock::now();
  const MeasurementResult r = MeasureLoadedModel(MeasurementVariants(), 2);
  const double measurement = SecondsSince(measure_start);

  std::printf("measurement %.1f s\n", measurement);
  std::printf("glyphs %d (unsampled %d), top-1 %.2f%%, median best score %d\n", r.glyphs, r.unsampled,
              100.0 * r.TopOne(), r.median_best_score);
  std::string misses;
  for (const std::string& m : r.misses) misses += m + " ";
  std::printf("first misses: %s\n", misses.c_str());
  EXPECT_GT(r.glyphs, 25000);
  korvan::testing::PrintFolderFingerprints("model", folder);
  korvan::testing::Fingerprint results;
  results.Add(std::to_string(r.correct) + " of " + std::to_string(r.glyphs));
  for (const std::string& m : r.misses) results.Add(m);
  results.Print("measurement results");
  // Measured on these drawings: 28764 of 29065.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("unseen drawings, top 1", r.correct, r.glyphs, {28764, 29065}));
}

}  // namespace
}  // namespace mirrit::modelgen
