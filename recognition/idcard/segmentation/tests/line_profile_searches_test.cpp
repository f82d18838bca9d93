/*
 * Checks the searches that pick a cutting column from the top and bottom gap profiles of a line,
 * and the search that finds such a column straight from a label image. The profile tests write the
 * gaps column by column, so an expected answer can be read off the lists. Ties, range ends and the
 * value returned when nothing is found are pinned as well, because those are plain column numbers
 * too.
 */
#include "recognition/idcard/segmentation/line_profile_searches.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirrit::idcard::testing {
namespace {

// Copies without a length check, so neither list may be longer than the profile arrays.
LineProfiles Profiles(const std::vector<int16_t>& top, const std::vector<int16_t>& bottom) {
  LineProfiles p;
  std::copy(top.begin(), top.end(), p.top_gap.begin());
  std::copy(bottom.begin(), bottom.end(), p.bottom_gap.begin());
  return p;
}

TEST(LineProfileSearchesTest, DeepestGapsFirstAndLast) {
  //                        0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19
  const LineProfiles p = Profiles({0, 9, 9, 0, 0, 3, 7, 2, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                  {0, 0, 0, 5, 1, 5, 2, 5, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Columns 5 to 8 hold 3, 7, 2, 7: the depth 7 occurs twice and the last one, 8, wins. The 9s at
  // columns 1 and 2 are deeper but lie outside the searched columns.
  EXPECT_EQ(DeepestTopGapLast(p, 0, 17), 8);   // columns 5..8
  EXPECT_EQ(DeepestTopGapFirst(p, 0, 17), 6);  // columns 5..9
  EXPECT_EQ(DeepestBottomGapLast(p, 0, 11), 7);
  // The 9 at column 10 counts for this range, while the search above ends before it and settles on
  // the last of the 5s.
  EXPECT_EQ(DeepestBottomGapFirst(p, 0, 13), 10);
  // Empty ranges answer 0.
  EXPECT_EQ(DeepestTopGapLast(p, 0, 10), 0);
  EXPECT_EQ(DeepestBottomGapFirst(p, 5, 6), 0);
}

TEST(LineProfileSearchesTest, BumpsJumpsStepsAndDrops) {
  //                        0  1  2  3   4   5  6  7  8  9
  const LineProfiles p = Profiles({20, 2, 1, 3, 16, 16, 2, 0, 0, 0}, {0, 1, 1, 4, 6, 2, 1, 14, 14, 0});
  // The answer is the last column of the bump, one before the fall.
  EXPECT_EQ(BottomBumpEnd(p, 0, 9), 4);  // rises at 3, falls at 5
  EXPECT_EQ(TopBumpEnd(p, 0, 9), 5);     // column 2 against 0; rises at 3, falls at 6
  EXPECT_EQ(TopJumpColumn(p, 0, 9), 4);
  // Column 4, where the gap goes from 3 to 16, is now too near the end, so the answer falls back
  // to end - 2 = 3.
  EXPECT_EQ(TopJumpColumn(p, 0, 5), 3);  // none below end - 2
  // The bottom gap goes from 1 to 14 at column 7. With 30 in place of 10 no column qualifies and
  // the answer is 0.
  EXPECT_EQ(BottomStepColumn(p, 0, 9, 10, 14), 7);
  EXPECT_EQ(BottomStepColumn(p, 0, 9, 30, 14), 0);
  EXPECT_EQ(TopDropColumn(p, 0, 9), 6);
  // Columns 2 to 5 hold 1, 3, 16, 16 and never fall, so the start of the range comes back.
  EXPECT_EQ(TopDropColumn(p, 2, 5), 2);
}

TEST(GapProfileSplitTest, FindsTheNeckBetweenTwoParts) {
  // Component 1: two blobs joined by a thin bridge at the bottom rows.
  const int32_t w = 20, h = 10;
  std::vector<int16_t> labels(static_cast<std::size_t>(w) * h, 0);
  auto fill = [&](int32_t l, int32_t r, int32_t t, int32_t b) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x) labels[static_cast<std::size_t>(y) * w + x] = 1;
  };
  fill(0, 7, 0, 9);
  fill(8, 11, 8, 9);
  fill(12, 19, 0, 9);
  // The bridge covers columns 8 to 11, and the answer is its last column, just before the second
  // blob. Asking for label 2, which no pixel carries, gives 0.
  EXPECT_EQ(GapProfileSplit(labels.data(), w, 0, 0, 19, 9, 1), 11);
  EXPECT_EQ(GapProfileSplit(labels.data(), w, 0, 0, 19, 9, 2), 0);
  std::vector<int16_t> wide(600 * 2, 1);
  EXPECT_EQ(GapProfileSplit(wide.data(), 600, 0, 0, 599, 1, 1), 0);
}

}  // namespace
}  // namespace mirrit::idcard::testing
