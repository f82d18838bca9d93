#include "tools/model_generator/prototype_search.h"

#include <gtest/gtest.h>

#include <climits>

#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "tools/model_generator/needed_prints.h"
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

// A candidate prototype steals when it comes nearer to another character's
// vector than `percent` of that vector's distance to its own prototypes;
// the candidate's own character is never searched.
TEST(PrototypeSearchTest, StealsOthers) {
  const std::vector<CharacterFit> fits = {{Filled(10), {Filled(10)}}, {Filled(20), {Filled(20)}}};
  const std::vector<std::vector<Prototype>> vectors = {{Filled(12)}, {Filled(22)}};
  struct Case {
    int candidate, own, percent;
    bool steals;
  } cases[] = {
      {13, 1, 100, true},   // 1 against 12's own 4
      {16, 1, 100, false},  // 16 against 4
      {16, 1, 500, true},   // 16 against 5 times 4
      {13, 0, 100, false},  // class 0's own vector is not searched; 22 lies 81 away
      {21, 0, 100, true},   // 1 against 22's own 4
  };
  for (const Case& c : cases)
    EXPECT_EQ(StealsOthers(Filled(c.candidate), fits, vectors, c.own, 2, c.percent), c.steals)
        << c.candidate << " " << c.own << " " << c.percent;
}

TEST(PrototypeFitTest, LeastUsedPrototype) {
  EXPECT_EQ(LeastUsedPrototype({Filled(10), Filled(10), Filled(20)}, {Filled(10), Filled(20), Filled(30)}), 2u);
  EXPECT_EQ(LeastUsedPrototype({Filled(10), Filled(10), Filled(20)}, {Filled(10), Filled(20)}), 1u);
  EXPECT_EQ(LeastUsedPrototype({Filled(15)}, {Filled(10), Filled(20)}), 1u);  // the tie goes to the first
  EXPECT_EQ(LeastUsedPrototype({Filled(10)}, {}), 0u);
}

// A hanzi whose serif print reads nearer another hanzi trades its unused
// sub-prototype for the mean of its serif prints; the main prototype stays.
TEST(NeededPrintsTest, SerifPrintsReplaceTheLeastUsedSubPrototype) {
  std::vector<CharacterFit> fits = {{Filled(10), {Filled(10), Filled(11), Filled(12), Filled(30)}},
                                    {Filled(60), {Filled(55)}}};
  const std::vector<std::vector<Prototype>> trained = {{Filled(10), Filled(11), Filled(12)}, {Filled(60), Filled(58)}};
  const std::vector<std::vector<Prototype>> serif = {{Filled(50), Filled(52)}, {Filled(70)}};
  EXPECT_EQ(GiveSerifPrints({true, true}, trained, serif, 2, fits), 1);
  EXPECT_EQ(fits[0].mean, Filled(10));
  EXPECT_EQ(fits[0].subs[3], Filled(51));
  EXPECT_EQ(fits[0].subs[0], Filled(10));
  EXPECT_EQ(fits[1].subs, std::vector<Prototype>{Filled(55)});
}

// A serif prototype that would read another character's drawing nearly as
// well as its own prototypes do is refused.
TEST(NeededPrintsTest, SerifPrintsThatStealAreRefused) {
  std::vector<CharacterFit> fits = {{Filled(10), {Filled(10), Filled(10), Filled(10), Filled(10)}},
                                    {Filled(40), {Filled(40)}}};
  const std::vector<CharacterFit> before = fits;
  const std::vector<std::vector<Prototype>> trained = {{Filled(10)}, {Filled(40), Filled(44)}};
  const std::vector<std::vector<Prototype>> serif = {{Filled(45)}, {}};
  EXPECT_EQ(GiveSerifPrints({true, true}, trained, serif, 2, fits), 0);
  EXPECT_EQ(fits[0].subs, before[0].subs);
  EXPECT_EQ(NeededPrints({true, true}, fits, serif, 1)[0].size(), 1u);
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
