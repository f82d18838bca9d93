#include "tools/model_generator/prototype_search.h"

#include <gtest/gtest.h>

#include <climits>

#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "tools/model_generator/projection_fit.h"

namespace mirrit::modelgen {
namespace {

Prototype Filled(int v) {
  Prototype p;
  p.fill(static_cast<std::uint8_t>(v));
  return p;
}

TEST(PrototypeSearchTest, NthNearestDistance) {
  const std::vector<Prototype> means = {Filled(10), Filled(13), Filled(11), Filled(20)};
  const Prototype v = Filled(10);
  struct Case {
    int n;
    int distance;
  } cases[] = {{1, 0}, {2, 64}, {3, 9 * 64}, {4, 100 * 64}, {5, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(NthNearestDistance(v, means, c.n), c.distance) << c.n;
}

// The own character's nearest sub-prototype against the nearest of the
// others, the others searched only among the `keep` nearest means.
TEST(PrototypeSearchTest, OwnAndOtherDistance) {
  const std::vector<CharacterFit> fits = {
      {Filled(10), {Filled(12), Filled(30)}},
      {Filled(11), {Filled(14)}},
      {Filled(50), {Filled(10)}},  // a near sub-prototype behind a far mean
      {Filled(10), {}},            // no sub-prototypes: skipped
  };
  const Prototype v = Filled(10);
  EXPECT_EQ(OwnAndOtherDistance(v, fits, 0, 1), std::make_pair(4 * 64, 16 * 64));
  EXPECT_EQ(OwnAndOtherDistance(v, fits, 0, 3), std::make_pair(4 * 64, 0));
  EXPECT_EQ(OwnAndOtherDistance(v, fits, 1, 1), std::make_pair(16 * 64, 4 * 64));
  EXPECT_EQ(OwnAndOtherDistance(v, {fits[0]}, 0, 5), std::make_pair(4 * 64, INT_MAX));
}

TEST(ScaledWeightsTest, ScalesTheSignedFactors) {
  std::vector<std::uint8_t> weights(idcard::kProjectionWeightsSize);
  const std::size_t plane = weights.size() / 2;
  auto set = [&](std::size_t i, int factor) {
    const auto stored = static_cast<std::uint16_t>(factor + 32768);
    weights[i] = static_cast<std::uint8_t>(stored & 0xFF);
    weights[plane + i] = static_cast<std::uint8_t>(stored >> 8);
  };
  auto get = [&](const std::vector<std::uint8_t>& w, std::size_t i) { return (w[i] | w[plane + i] << 8) - 32768; };
  for (std::size_t i = 0; i < plane; ++i) set(i, 0);
  set(0, 1000);
  set(1, -1001);
  set(2, 32767);
  EXPECT_EQ(ScaledWeights(weights, 1.0), weights);
  const auto half = ScaledWeights(weights, 0.5);
  EXPECT_EQ(get(half, 0), 500);
  EXPECT_EQ(get(half, 1), -501);  // rounded away from zero
  EXPECT_EQ(get(half, 2), 16384);
  EXPECT_EQ(get(half, 3), 0);
}

}  // namespace
}  // namespace mirrit::modelgen
