#include "recognition/idcard/segmentation/seeded_labelling.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace mirrit::idcard::testing {
namespace {

int Label(std::vector<int16_t>& img, int32_t w, int32_t h) {
  std::vector<int16_t> runs(img.size());
  RowRunLengthsRight(img.data(), w, h, runs.data());
  return LabelRunsSeeded(img.data(), w, h, runs.data());
}

TEST(RowRunLengthsRightTest, RunsCountToTheirRightEnd) {
  const std::vector<int16_t> src = {1, 1, 1, 0, 1, 0, 1, 1};
  std::vector<int16_t> out(8);
  RowRunLengthsRight(src.data(), 8, 1, out.data());
  EXPECT_EQ(out, (std::vector<int16_t>{3, 2, 1, 0, 1, 0, 2, 1}));
}

TEST(LabelRunsSeededTest, TouchingInkSharesOneLabel) {
  // Two blobs; the right one is a V whose arms meet only at the bottom
  // (diagonally touching runs on the right join in the final merge).
  std::vector<int16_t> img = {1, 1, 0, 0, 1, 0, 0, 1,  //
                              1, 0, 0, 0, 0, 1, 1, 0,  //
                              0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_GE(Label(img, 8, 3), 3);
  EXPECT_EQ(img[0], img[1]);
  EXPECT_EQ(img[0], img[8]);
  EXPECT_EQ(img[4], img[13]);
  EXPECT_EQ(img[4], img[14]);
  EXPECT_EQ(img[4], img[7]);
  EXPECT_NE(img[0], img[4]);
  EXPECT_GT(img[0], 1);
  std::vector<int16_t> blank(12, 0);
  EXPECT_EQ(Label(blank, 4, 3), 1);
}

TEST(LabelRunsSeededTest, LabelsNeverWrapOnNoise) {
  // 40 000 separate pixels: more than a 16-bit label can number.
  const int32_t w = 400, h = 400;
  std::vector<int16_t> img(static_cast<std::size_t>(w) * h, 0);
  for (int32_t y = 0; y < h; y += 2)
    for (int32_t x = 0; x < w; x += 2) img[static_cast<std::size_t>(y) * w + x] = 1;
  const int highest = Label(img, w, h);
  EXPECT_LE(highest, kMaxSeededLabel);
  std::set<int16_t> seen;
  for (int16_t v : img) {
    EXPECT_GE(v, 0);
    EXPECT_NE(v, 1);
    if (v > 1) {
      EXPECT_TRUE(seen.insert(v).second);
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
