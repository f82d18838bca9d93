/*
 * Checks the projection of 768 feature bytes onto 64 output bytes. Each output is the sum of
 * feature times signed factor, divided by 8192 rounding down, plus 128, clamped to 0..255. One
 * test sets a single factor to probe rounding and the ends of the range; the other compares random
 * input with a directly written sum.
 */
#include "recognition/idcard/classifier/feature_projection.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace mirrit::idcard {
using shared::FeatureBlock;
using shared::GlyphVector;

namespace {

struct Weights {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kProjectionWeightsSize);
  // A stored weight is its factor plus 32768, so this start makes every factor zero and every
  // output 128.
  Weights() {
    for (int k = 0; k < 64; ++k)
      for (int m = 0; m < 768; ++m) Set(k, m, 32768);
  }
  void Set(int k, int m, int w) {
    bytes[k * 768 + m] = static_cast<std::uint8_t>(w & 0xFF);
    // The low bytes of all weights come first and the high bytes fill the second half.
    bytes[kProjectionWeightsSize / 2 + k * 768 + m] = static_cast<std::uint8_t>(w >> 8);
  }
  ProjectionWeightBytes View() const { return ProjectionWeightBytes(bytes.data(), bytes.size()); }
};

TEST(ProjectFeaturesTest, ClampsAndShiftsAsSpecified) {
  const struct {
    int feature;
    int factor;
    int expected;
  } cases[] = {
      {0, 30000, 128},  {1, 8192, 129},  {1, 8191, 128},   {1, -1, 127},
      {1, -8192, 127},  {1, -8193, 126}, {32, 32512, 255},  // shifted value 127
      {32, 32256, 254}, {32, -32768, 0}, {16, -32768, 64},
  };
  for (const auto& c : cases) {
    Weights w;
    w.Set(5, 700, 32768 + c.factor);
    FeatureBlock f{};
    f[700] = static_cast<std::uint8_t>(c.feature);
    GlyphVector v;
    ProjectFeaturesWith(w.View(), f, v);
    EXPECT_EQ(v[5], c.expected) << c.feature << " x " << c.factor;
    EXPECT_EQ(v[4], 128);
  }
}

// The two byte planes against a plain signed sum, over the whole weight range.
TEST(ProjectFeaturesTest, MatchesAPlainSum) {
  std::mt19937 rng(7);
  Weights w;
  std::vector<int> factors(64 * 768);
  for (int k = 0; k < 64; ++k)
    for (int m = 0; m < 768; ++m) {
      factors[k * 768 + m] = static_cast<int>(rng() % 65536) - 32768;
      w.Set(k, m, 32768 + factors[k * 768 + m]);
    }
  FeatureBlock f;
  for (auto& x : f) x = static_cast<std::uint8_t>(rng() % 33);
  GlyphVector v;
  ProjectFeaturesWith(w.View(), f, v);
  for (int k = 0; k < 64; ++k) {
    long long s = 0;
    for (int m = 0; m < 768; ++m) s += static_cast<long long>(f[m]) * factors[k * 768 + m];
    // Integer division truncates toward zero, so negative sums are rounded down by hand: -8193
    // gives -(16384 / 8192) = -2, hence output 126.
    long long q = s >= 0 ? s / 8192 : -((-s + 8191) / 8192);  // floor
    const long long expected = std::min(255LL, std::max(0LL, q + 128));
    EXPECT_EQ(v[k], expected) << k;
  }
}

}  // namespace
}  // namespace mirrit::idcard
