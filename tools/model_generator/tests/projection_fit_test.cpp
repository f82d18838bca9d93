#include "tools/model_generator/projection_fit.h"

#include <gtest/gtest.h>

#include <Eigen/Core>
#include <random>

#include "recognition/idcard/classifier/feature_projection.h"

namespace mirrit::modelgen {
namespace {

// The generator's batch projection must give the engine's bytes exactly,
// clamping included.
TEST(ProjectAllTest, MatchesTheEngineProjection) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> weights(idcard::kProjectionWeightsSize);
  for (auto& b : weights) b = static_cast<std::uint8_t>(rng());
  std::vector<shared::FeatureBlock> features(50);
  for (auto& f : features)
    for (auto& x : f) x = static_cast<std::uint8_t>(rng() % 33);
  features[0].fill(0);
  features[1].fill(32);
  const auto batch = ProjectAll(weights, features);
  ASSERT_EQ(batch.size(), features.size());
  int clamped = 0;
  for (std::size_t i = 0; i < features.size(); ++i) {
    shared::GlyphVector engine;
    idcard::ProjectFeaturesWith(idcard::ProjectionWeightBytes(weights.data(), weights.size()), features[i], engine);
    EXPECT_EQ(batch[i], engine) << i;
    for (auto v : engine) clamped += v == 0 || v == 255;
  }
  EXPECT_GT(clamped, 0);  // the random weights do reach the clamps
}

// A toy problem: two characters that differ in one feature. The fitted
// projection separates them and maps their common mean to 128.
TEST(FitProjectionTest, SeparatesCharactersAroundTheMiddle) {
  std::vector<CharacterSamples> chars(70);
  std::mt19937 rng(5);
  for (std::size_t c = 0; c < chars.size(); ++c) {
    for (int s = 0; s < 6; ++s) {
      shared::FeatureBlock f;
      for (std::size_t m = 0; m < f.size(); ++m)
        f[m] = static_cast<std::uint8_t>(8 + (m % 70 == c ? 12 : 0) + rng() % 3);
      chars[c].features.push_back(f);
      chars[c].font_of.push_back(0);
      chars[c].variant_of.push_back(s);
      chars[c].widths.push_back(30);
    }
  }
  const ProjectionFitResult fit = FitProjection(chars, 6);
  ASSERT_EQ(fit.weight_bytes.size(), idcard::kProjectionWeightsSize);
  // Nearest class mean in the projected space recovers each sample's class.
  std::vector<std::vector<shared::GlyphVector>> projected;
  for (const auto& c : chars) projected.push_back(ProjectAll(fit.weight_bytes, c.features));
  int correct = 0, total = 0;
  for (std::size_t c = 0; c < chars.size(); ++c)
    for (const auto& v : projected[c]) {
      std::size_t best = 0;
      long best_d = -1;
      for (std::size_t k = 0; k < chars.size(); ++k) {
        long d = 0;
        for (std::size_t s = 0; s < projected[k].size(); ++s)
          for (int i = 0; i < 64; ++i) d += (v[i] - projected[k][s][i]) * (v[i] - projected[k][s][i]);
        if (best_d < 0 || d < best_d) best_d = d, best = k;
      }
      correct += best == c;
      ++total;
      for (auto b : v) {
        EXPECT_GT(b, 0);
        EXPECT_LT(b, 255);
      }
    }
  EXPECT_EQ(correct, total);
}

// Eigen blocks long products by the processor's cache sizes, and float sums
// split into other blocks round differently. The fit must give the same
// bytes whatever caches the machine reports.
TEST(FitProjectionTest, SameWeightsWhateverCachesTheMachineReports) {
  std::vector<CharacterSamples> chars(120);
  std::mt19937 rng(17);
  for (std::size_t c = 0; c < chars.size(); ++c) {
    for (int s = 0; s < 60; ++s) {
      shared::FeatureBlock f;
      for (std::size_t m = 0; m < f.size(); ++m) f[m] = static_cast<std::uint8_t>((m * 7 + c * 13) % 23 + rng() % 9);
      chars[c].features.push_back(f);
      chars[c].font_of.push_back(0);
      chars[c].variant_of.push_back(s);
      chars[c].widths.push_back(30);
    }
  }
  std::ptrdiff_t l1 = 0, l2 = 0, l3 = 0;
  Eigen::internal::manage_caching_sizes(Eigen::GetAction, &l1, &l2, &l3);
  const std::vector<std::uint8_t> reported = FitProjection(chars, 60).weight_bytes;
  Eigen::setCpuCacheSizes(4096, 16384, 1 << 20);
  const std::vector<std::uint8_t> small = FitProjection(chars, 60).weight_bytes;
  Eigen::setCpuCacheSizes(l1, l2, l3);
  EXPECT_EQ(reported, small);
}

}  // namespace
}  // namespace mirrit::modelgen
