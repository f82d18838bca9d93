// Digits of a validity line joined side by side are cut apart where they
// join, not inside a round digit, and only runs wider than a digit are cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/idcard/document/newcard/date_digit_cutting.h"

namespace mirrit::idcard {
namespace {

constexpr int32_t kWidth = 90, kHeight = 24;
constexpr int32_t kRing = 16, kPitch = 17;  // a ring's width; one column of bridge to the next

// A label image holding `count` rings ("0"s) 16 columns wide (walls of 3)
// and 20 rows high from column `left` on, each joined to the next by a
// bridge one column wide and 4 rows high at mid-height, as spread ink joins
// two digits set close. The middle columns of a ring hold less ink than
// the bridge's neighbours: only the place of the cut keeps it out.
std::vector<int16_t> Rings(int32_t left, int count) {
  std::vector<int16_t> labels(static_cast<std::size_t>(kWidth) * kHeight, 0);
  const auto ink = [&](int32_t x, int32_t y) { labels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = 1; };
  for (int r = 0; r < count; ++r) {
    const int32_t x0 = left + kPitch * r;
    for (int32_t y = 2; y < 22; ++y)
      for (int32_t x = x0; x < x0 + kRing; ++x)
        if (x - x0 < 3 || x - x0 >= kRing - 3 || y < 5 || y >= 19) ink(x, y);
    if (r + 1 < count)
      for (int32_t y = 10; y < 14; ++y) ink(x0 + kRing, y);
  }
  return labels;
}

bool ColumnInked(const std::vector<int16_t>& labels, int32_t x) {
  for (int32_t y = 0; y < kHeight; ++y)
    if (labels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] != 0) return true;
  return false;
}

TEST(DateDigitCuttingTest, JoinedDigitsAreCutWhereTheyJoin) {
  struct Case {
    const char* what;
    int rings;
    int32_t digit;  // the line's digit width
    int cuts;
  } cases[] = {
      {"two joined 0s", 2, kRing, 1},
      {"four joined 0s (a year)", 4, kRing, 3},
      {"one 0, no wider than a digit", 1, kRing, 0},
      {"no digit width measured", 2, 0, 0},
  };
  for (const Case& c : cases) {
    constexpr int32_t kLeft = 5;
    std::vector<int16_t> labels = Rings(kLeft, c.rings);
    const int32_t right = kLeft + kPitch * c.rings - 2;
    const int cuts = CutTouchingDigits(labels.data(), kWidth, kHeight, {{kLeft, right}}, c.digit);
    EXPECT_EQ(cuts, c.cuts) << c.what;
    for (int r = 0; r < c.rings; ++r) {
      // Each ring keeps its inner wall columns and its middle; where two
      // rings join, a column between them is cleared.
      const int32_t x0 = kLeft + kPitch * r;
      for (int32_t x = x0 + 1; x < x0 + kRing - 1; ++x)
        EXPECT_TRUE(ColumnInked(labels, x)) << c.what << " ring " << r << " column " << x;
      if (r > 0 && c.cuts > 0) {
        bool parted = false;
        for (int32_t x = x0 - 2; x <= x0; ++x) parted |= !ColumnInked(labels, x);
        EXPECT_TRUE(parted) << c.what << " join " << r;
      }
    }
  }
}

TEST(DateDigitCuttingTest, DigitWidthIsTheMedianOfThreeOrMore) {
  EXPECT_EQ(DigitWidthOf({}), 0);
  EXPECT_EQ(DigitWidthOf({19, 20}), 0);
  EXPECT_EQ(DigitWidthOf({21, 18, 19}), 19);
  EXPECT_EQ(DigitWidthOf({30, 18, 19, 20, 19}), 19);
}

}  // namespace
}  // namespace mirrit::idcard
