/*
 * Builds boxes along tilted text lines and checks that the angle search recovers the tilt, first
 * in one-degree steps over 40 degrees and then in fine steps around the coarse answer. It also
 * covers input for which the search answers nothing.
 */
#include "recognition/idcard/image/projection_angle_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mirrit::idcard::testing {
namespace {

constexpr double kDegree = 0.0174532925;

std::vector<InkComponent> Lines(double angle, int lines) {
  std::vector<InkComponent> out;
  for (int l = 0; l < lines; ++l)
    for (int x = 100; x < 900; x += 40) {
      // Twenty boxes a line, 40 columns apart, on rows rounded to whole pixels: at 1.3 degrees the
      // box at x = 860 lies 20 rows below its untilted place.
      const int y = 100 + 80 * l + static_cast<int>(std::lround(std::tan(angle) * x));
      out.push_back({x - 15, x + 15, y - 15, y + 15, 500});
    }
  return out;
}

TEST(ProjectionAngleSearchTest, FindsTheTiltOfTextLines) {
  for (double degrees : {0.0, -2.0, 1.3, 2.9}) {
    const double angle = degrees * kDegree;
    const auto comps = Lines(angle, 4);
    const auto coarse = ProjectionAngleSearch(comps, -20 * kDegree, 20 * kDegree, kDegree, 2);
    ASSERT_TRUE(coarse.has_value());
    // The coarse answer must lie within two degrees of the truth, or this range misses it.
    const auto fine = ProjectionAngleSearch(comps, *coarse - 2 * kDegree, *coarse + 2 * kDegree, 0.05 * kDegree, 2);
    ASSERT_TRUE(fine.has_value());
    EXPECT_NEAR(*fine / kDegree, degrees, 0.1);
  }
  // Centres on one horizontal line: within half a step of 0.
  const auto flat = ProjectionAngleSearch(Lines(0.0, 1), -20 * kDegree, 20 * kDegree, kDegree, 2);
  ASSERT_TRUE(flat.has_value());
  EXPECT_LE(std::fabs(*flat), 0.5 * kDegree + 1e-9);
}

TEST(ProjectionAngleSearchTest, TooFewCentresOrAnEmptyRangeAnswerNothing) {
  const std::vector<InkComponent> four = {{0, 2, 0, 2, 1}, {10, 12, 0, 2, 1}, {20, 22, 0, 2, 1}, {30, 32, 0, 2, 1}};
  EXPECT_FALSE(ProjectionAngleSearch(four, -0.1, 0.1, 0.01, 2).has_value());
  EXPECT_FALSE(ProjectionAngleSearch({}, -0.1, 0.1, 0.01, 2).has_value());
  EXPECT_FALSE(ProjectionAngleSearch(Lines(0.0, 2), 0.1, -0.1, 0.01, 2).has_value());
}

}  // namespace
}  // namespace mirrit::idcard::testing
