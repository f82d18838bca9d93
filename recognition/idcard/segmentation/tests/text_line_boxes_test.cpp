#include "recognition/idcard/segmentation/text_line_boxes.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirrit::idcard::testing {
namespace {

struct Bitmap {
  Bitmap(int32_t w, int32_t h) : width(w), height(h), bits(static_cast<std::size_t>(BitmapStride(w)) * h, 0) {}
  void Fill(int32_t l, int32_t r, int32_t t, int32_t b) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x)
        bits[static_cast<std::size_t>(y) * BitmapStride(width) + x / 8] |= 0x80 >> (x % 8);
  }
  // A row of `count` character blocks 30 x 34 with 8-column gaps.
  void Line(int32_t left, int32_t top, int count) {
    for (int k = 0; k < count; ++k) Fill(left + 38 * k, left + 38 * k + 29, top, top + 33);
  }
  int32_t width, height;
  std::vector<uint8_t> bits;
};

TEST(FindTextLineBoxesTest, LinesOfCharactersBecomeOneBoxEach) {
  Bitmap b(700, 300);
  b.Line(60, 40, 8);
  b.Line(60, 110, 12);
  b.Line(60, 180, 5);
  auto boxes = FindTextLineBoxes(b.bits.data(), b.width, b.height);
  ASSERT_TRUE(boxes.has_value());
  ASSERT_EQ(boxes->size(), 3u);
  std::vector<int32_t> rights;
  for (const PixelWindow& box : *boxes) {
    EXPECT_EQ(box.left, 60);
    rights.push_back(box.right);
  }
  std::sort(rights.begin(), rights.end());
  EXPECT_EQ(rights, (std::vector<int32_t>{60 + 38 * 4 + 29, 60 + 38 * 7 + 29, 60 + 38 * 11 + 29}));
}

TEST(FindTextLineBoxesTest, EdgeCases) {
  {  // No ink: no boxes.
    Bitmap b(300, 200);
    auto boxes = FindTextLineBoxes(b.bits.data(), b.width, b.height);
    ASSERT_TRUE(boxes.has_value());
    EXPECT_TRUE(boxes->empty());
  }
  {  // A speck 9 pixels below a character joins its box.
    Bitmap b(300, 200);
    b.Line(60, 60, 3);
    b.Fill(70, 72, 102, 104);  // gap 102 - 93 = 9
    auto boxes = FindTextLineBoxes(b.bits.data(), b.width, b.height);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_EQ((*boxes)[0].bottom, 104);
  }
  {  // A thin rule over 150 rows tall is dropped; marks at the margin too.
    Bitmap b(400, 300);
    b.Line(60, 60, 3);
    b.Fill(300, 310, 40, 250);
    b.Fill(5, 14, 100, 109);
    auto boxes = FindTextLineBoxes(b.bits.data(), b.width, b.height);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_EQ((*boxes)[0].left, 60);
  }
  {  // Blocks on a diagonal share no rows and no columns, so none merge:
     // 100 boxes are returned, 101 make the finder fail.
    for (int count : {100, 101}) {
      Bitmap b(4100, 4100);
      for (int k = 0; k < count; ++k) b.Fill(40 + 40 * k, 40 + 40 * k + 29, 40 + 40 * k, 40 + 40 * k + 33);
      auto boxes = FindTextLineBoxes(b.bits.data(), b.width, b.height);
      EXPECT_EQ(boxes.has_value(), count == 100);
      if (boxes) {
        EXPECT_EQ(boxes->size(), 100u);
      }
    }
  }
}

TEST(MarkNonTextComponentsTest, MarksByTheFirstRuleThatApplies) {
  struct Case {
    InkComponent record;
    int32_t mark;
  };
  // Bitmap 600 x 400; records well inside the margins unless said.
  const Case cases[] = {
      {{100, 700, 100, 120, 10}, kMarkOutside},   // leaves the bitmap
      {{100, 220, 100, 230, 100}, kMarkOutside},  // over 100 x 115
      {{300, 300, 200, 200, 1}, kMarkSpeck},      // single pixel
      {{100, 400, 5, 15, 100}, kMarkBorder},      // flat bar at the top
      {{100, 300, 200, 210, 100}, kMarkBorder},   // wider than 200
      {{100, 300, 200, 240, 900}, kMarkBorder},   // as high as a line, sparse
      {{100, 300, 200, 240, 4000}, 100},          // a line's characters joined by spread ink
      {{100, 260, 200, 215, 2000}, kMarkBorder},  // dense but a bar's height
      {{100, 260, 200, 240, 3000}, 100},          // four characters joined
      {{300, 320, 30, 200, 100}, kMarkThinLine},  // thin and tall
      {{100, 130, 100, 140, 300}, 100},           // a character stays
      {{590, 598, 200, 230, 50}, kMarkSpeck},     // at the right margin
  };
  for (const Case& c : cases) {
    LineRecords records(12, InkComponent{200, 230, 250, 280, 400});  // bystanders
    records[0] = c.record;
    MarkNonTextComponents(records, 600, 400);
    EXPECT_EQ(records[0].left, c.mark) << c.record.left << "," << c.record.right;
  }
}

TEST(MergeAlongRowsTest, AThirdRecordReachingPastTheUnionBlocks) {
  LineRecords records = {{0, 30, 10, 40, 1}, {60, 90, 12, 42, 1}};
  MergeAlongRows(records, 40, false);
  EXPECT_EQ(records[0].right, 90);
  EXPECT_EQ(records[1].left, kMarkAbsorbed);
  LineRecords blocked = {{0, 30, 10, 40, 1}, {60, 90, 12, 42, 1}, {40, 50, 0, 60, 1}};
  MergeAlongRows(blocked, 40, false);
  EXPECT_EQ(blocked[0].right, 30);
  // Columns: the same with rows and columns exchanged.
  LineRecords columns = {{10, 40, 0, 30, 1}, {12, 42, 60, 90, 1}};
  MergeAlongColumns(columns, 40, false);
  EXPECT_EQ(columns[0].bottom, 90);
}

}  // namespace
}  // namespace mirrit::idcard::testing
