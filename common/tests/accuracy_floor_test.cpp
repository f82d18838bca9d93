/*
 * Checks the Wilson interval first against tabulated values and then by its general properties,
 * such as range and behaviour on impossible counts. The later tests cover the accuracy floor,
 * which is the interval's lower bound for a reference pair of successes and trials. A new run is
 * compared with that bound and not with the reference rate itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/testing/accuracy_floor.h"
#include "common/testing/wilson_interval.h"

namespace korvan::testing {
namespace {

// Published 95 % Wilson intervals (Newcombe, Statistics in Medicine 1998,
// table I, method 3) and textbook values, to four decimals.
TEST(WilsonIntervalTest, MatchesPublishedIntervals) {
  struct Case {
    long k, n;
    double lower, upper;
  };
  const Case cases[] = {
      {81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0000, 0.1611}, {1, 29, 0.0061, 0.1718},
      {29, 29, 0.8830, 1.0000},  {5, 10, 0.2366, 0.7634},   {0, 10, 0.0000, 0.2775}, {10, 10, 0.7225, 1.0000},
  };
  for (const Case& c : cases) {
    const WilsonInterval w = Wilson95(c.k, c.n);
    // Half a unit of the fourth decimal: the tolerance covers the table's rounding and no more.
    EXPECT_NEAR(w.lower, c.lower, 5e-5) << c.k << "/" << c.n;
    EXPECT_NEAR(w.upper, c.upper, 5e-5) << c.k << "/" << c.n;
    EXPECT_DOUBLE_EQ(WilsonLower95(c.k, c.n), w.lower);
  }
}

TEST(WilsonIntervalTest, BoundsStayInRangeAndAroundTheRate) {
  for (long n : {1L, 2L, 7L, 350L, 100000L}) {
    // Small n are tried with every k. For n = 350 the step is 350 / 17 + 1 = 21, so k runs 0, 21,
    // ... 336, which is 17 values.
    for (long k = 0; k <= n; k += (n > 100 ? n / 17 + 1 : 1)) {
      const WilsonInterval w = Wilson95(k, n);
      const double rate = static_cast<double>(k) / static_cast<double>(n);
      EXPECT_GE(w.lower, 0.0);
      EXPECT_LE(w.upper, 1.0);
      // At k = 0 the rate is 0 and the lower bound must be exactly 0; a rounding error above it
      // would fail here.
      EXPECT_LE(w.lower, rate) << k << "/" << n;
      EXPECT_GE(w.upper, rate) << k << "/" << n;
      EXPECT_LT(w.lower, w.upper);
    }
  }
  // More trials at the same rate narrow the interval.
  EXPECT_GT(WilsonLower95(990, 1000), WilsonLower95(99, 100));
}

TEST(WilsonIntervalTest, NoTrialsOrImpossibleCountsClaimNothing) {
  for (auto [k, n] : {std::pair{0L, 0L}, {1L, 0L}, {-1L, 5L}, {6L, 5L}}) {
    const WilsonInterval w = Wilson95(k, n);
    EXPECT_EQ(w.lower, 0.0);
    EXPECT_EQ(w.upper, 1.0);
  }
}

TEST(AccuracyFloorTest, FloorIsTheLowerBoundNotTheFigure) {
  EXPECT_DOUBLE_EQ(AccuracyFloor({350, 350}), WilsonLower95(350, 350));
  EXPECT_LT(AccuracyFloor({350, 350}), 1.0);
  // All of 350 measured (floor 98.91 %): three misses stay above it, four
  // do not.
  EXPECT_TRUE(MeetsAccuracyFloor("all read", 350, 350, {350, 350}));
  EXPECT_TRUE(MeetsAccuracyFloor("all read", 347, 350, {350, 350}));
  // The floor is 350 / (350 + 3.84) = 0.9891; 347 of 350 is 0.9914 and 346 of 350 is 0.9886.
  EXPECT_FALSE(MeetsAccuracyFloor("all read", 346, 350, {350, 350}));
  // The floor is a rate: a run on a different number of cases compares too.
  EXPECT_TRUE(MeetsAccuracyFloor("half", 60, 100, {50, 100}));
  // The lower bound for 50 of 100 is about 0.404, so 0.60 passes and 0.30 fails.
  EXPECT_FALSE(MeetsAccuracyFloor("half", 30, 100, {50, 100}));
}

TEST(AccuracyFloorTest, NothingMeasuredFails) {
  EXPECT_FALSE(MeetsAccuracyFloor("empty", 0, 0, {0, 0}));
  // As a plain rate 5 of 4 would be 1.25 and clear the floor, so the counts themselves have to be
  // checked.
  EXPECT_FALSE(MeetsAccuracyFloor("broken count", 5, 4, {1, 4}));
}

TEST(AccuracyFloorTest, MessageCarriesFigureIntervalAndFloor) {
  // 345 of 350 lies above the bound of about 98.40 % for 349 of 350, so the message must be filled
  // on a pass as well.
  const std::string message = MeetsAccuracyFloor("fields", 345, 350, {349, 350}).message();
  EXPECT_NE(message.find("fields: measured 345/350 = 98.57 %"), std::string::npos) << message;
  EXPECT_NE(message.find("95 % interval ["), std::string::npos) << message;
  EXPECT_NE(message.find("floor "), std::string::npos) << message;
  EXPECT_NE(message.find("349/350"), std::string::npos) << message;
}

}  // namespace
}  // namespace korvan::testing
