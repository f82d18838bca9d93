#include "recognition/idcard/segmentation/line_box_cleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A line whose hanzi's tops stand apart by a blank row (袁嘉: 土 and 士 above
// their 口s) came as a box of the rest and two low boxes of the tops, which
// were then dropped as no line: the tops are united with the line. A box
// farther off, as high as half the line or more, or past its columns is
// another thing and stays.
TEST(MergeLineBoxesTest, UnitesTheTopsOfHanziCutOffByABlankRow) {
  struct Case {
    const char* what;
    PixelWindow piece;
    bool united;
  } const cases[] = {
      {"sharing a row", {154, 199, 649, 663}, true},
      {"3 rows off", {154, 199, 652, 663}, true},
      {"past the right end by 8", {209, 261, 652, 664}, true},
      {"below the line", {154, 199, 603, 615}, true},
      {"4 rows off", {154, 199, 653, 663}, false},
      {"as high as half the line and more", {154, 199, 649, 666}, false},
      {"past the right end by 9", {209, 262, 652, 664}, false},
      {"left of the line", {60, 199, 649, 663}, false},
  };
  for (const Case& c : cases) {
    std::vector<PixelWindow> boxes = {{80, 200, 618, 647}, {208, 253, 618, 649}, c.piece};
    MergeLineBoxes(boxes);
    EXPECT_EQ(boxes[0].left, 80) << c.what;
    EXPECT_EQ(boxes[1].right, 0) << c.what;
    EXPECT_EQ(boxes[2].right == 0, c.united) << c.what;
    EXPECT_EQ(boxes[0].top, c.united ? std::min(618, c.piece.top) : 618) << c.what;
    EXPECT_EQ(boxes[0].bottom, c.united ? std::max(649, c.piece.bottom) : 649) << c.what;
  }
  // Both tops of the name.
  std::vector<PixelWindow> name = {
      {80, 200, 618, 647}, {208, 253, 618, 649}, {154, 199, 649, 663}, {209, 254, 652, 664}};
  MergeLineBoxes(name);
  EXPECT_EQ(name[0].right, 254);
  EXPECT_EQ(name[0].bottom, 664);
  EXPECT_EQ(name[2].right, 0);
  EXPECT_EQ(name[3].right, 0);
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
