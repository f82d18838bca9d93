#include "recognition/idcard/segmentation/line_box_cleanup.h"

#include <gtest/gtest.h>

namespace mirrit::idcard::testing {
namespace {

TEST(MergeLineBoxesTest, MarksAndMerges) {
  // Two pieces of one line 20 columns apart; a box inside another's
  // columns; a box inside another; a box over 200 rows tall stays out.
  std::vector<PixelWindow> boxes = {{100, 300, 50, 90},   {320, 500, 52, 91},   {100, 600, 200, 240},
                                    {200, 260, 220, 250}, {400, 420, 210, 230}, {700, 760, 10, 400}};
  MergeLineBoxes(boxes);
  EXPECT_EQ(boxes[0].right, 500);
  EXPECT_EQ(boxes[1].right, 0);
  EXPECT_EQ(boxes[2].bottom, 250);
  EXPECT_EQ(boxes[3].right, 0);
  EXPECT_EQ(boxes[4].right, 0);
  EXPECT_EQ(boxes[5].right, 760);
}

TEST(ClearBottomMarksTest, SmallBitmapsStayAsTheyAre) {
  const int32_t w = 399, h = 600;
  std::vector<uint8_t> bits(static_cast<std::size_t>(BitmapStride(w)) * h, 0xFF);
  ClearBottomMarks(bits.data(), w, h);
  for (uint8_t b : bits) ASSERT_EQ(b, 0xFF);
}

TEST(ClearBottomMarksTest, ClearsTheBarWithTheMarksAboveIt) {
  // A bar of 160 ink pixels in the last 50 rows: with 20 or more inked
  // rows above it, everything from the bar on is cleared; with a blank
  // row right above it, only the last 20 rows.
  const int32_t w = 640, h = 520;
  const int32_t n = BitmapStride(w);
  for (int32_t marks_end : {489, 480}) {
    std::vector<uint8_t> bits(static_cast<std::size_t>(n) * h, 0);
    auto row = [&](int32_t y) { return bits.data() + static_cast<std::size_t>(y) * n; };
    for (int32_t y = 100; y < 460; ++y) std::fill(row(y) + 12, row(y) + 40, 0x18);         // text
    for (int32_t y = 465; y <= marks_end; ++y) std::fill(row(y) + 12, row(y) + 40, 0x18);  // marks
    std::fill(row(490) + 5, row(490) + 40, 0xFF);                                          // the bar
    ClearBottomMarks(bits.data(), w, h);
    EXPECT_EQ(row(490)[20], marks_end == 489 ? 0 : 0xFF) << marks_end;
    EXPECT_EQ(row(200)[20], 0x18);
    EXPECT_EQ(row(450)[n - 25 + 10], 0);
  }
}

TEST(TrimLineRightEndTest, DropsASpeckAfterALongGap) {
  const int32_t w = 400, h = 40;
  const int32_t n = BitmapStride(w);
  std::vector<uint8_t> bits(static_cast<std::size_t>(n) * h, 0);
  for (int32_t y = 5; y < 35; ++y) std::fill(bits.begin() + y * n + 2, bits.begin() + y * n + 20, 0xFF);
  for (int32_t y = 18; y < 22; ++y) bits[static_cast<std::size_t>(y) * n + 30] = 0x3C;  // a speck 7 columns on
  PixelWindow box = {16, 247, 5, 34};
  TrimLineRightEnd(bits.data(), w, box);
  EXPECT_EQ(box.right, 20 * 8);  // the gap's first column
  PixelWindow speck_box = {16, 247, 5, 34};
  TrimLineRightSpeck(bits.data(), w, speck_box);
  EXPECT_EQ(speck_box.right, 19 * 8 + 8);
}

}  // namespace
}  // namespace mirrit::idcard::testing
