/*
 * Checks the steps that turn a line's ink into segments: labelling connected pixels, dropping
 * specks and date dots, grouping components, boxing segments, measuring the margins above and
 * below the ink, and copying a bordered window. The tests paint an image by hand, and the
 * labelling replaces its ink with component numbers in place. The speck and dot filters take that
 * same buffer with its boxes and count, so labelling must come first. Label n has its box at index
 * n - 1.
 */
#include "recognition/idcard/segmentation/line_segments.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirrit::idcard::testing {
namespace {

struct Line {
  Line(int32_t w, int32_t h) : width(w), height(h), px(static_cast<std::size_t>(w) * h, 0) {}
  int16_t& At(int32_t x, int32_t y) { return px[static_cast<std::size_t>(y) * width + x]; }
  // Both ends are inclusive: Fill(50, 51, 3, 4) paints 2 x 2 pixels. At checks no bounds, so the
  // rectangle must lie inside the image.
  void Fill(int32_t l, int32_t r, int32_t t, int32_t b) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x) At(x, y) = 1;
  }
  int32_t width, height;
  std::vector<int16_t> px;
};

TEST(LabelLineComponentsTest, NumbersFromTheLeftAndClearsSpecks) {
  Line line(60, 30);
  line.Fill(30, 40, 5, 25);  // second from the left
  line.Fill(3, 10, 8, 20);   // first
  line.Fill(50, 51, 3, 4);   // 2 x 2 speck: cleared
  line.At(55, 20) = 1;       // lone pixel: cleared
  LineComponentBoxes boxes;
  // The result is one more than the number of components kept: two characters give 3, with labels
  // 1 and 2. The character painted second gets label 1 because it lies further left.
  ASSERT_EQ(LabelLineComponents(line.px.data(), line.width, line.height, boxes), 3);
  EXPECT_EQ(boxes.left[0], 3);
  EXPECT_EQ(boxes.right[1], 40);
  EXPECT_EQ(line.At(5, 10), 1);
  EXPECT_EQ(line.At(35, 10), 2);
  EXPECT_EQ(line.At(50, 3), 0);
  EXPECT_EQ(line.At(55, 20), 0);
}

TEST(LabelLineComponentsTest, StopsAtAThousandAndClearsTheRest) {
  // 1200 components 4 x 4, four to a column band: every pixel past the
  // thousandth component is cleared, none keeps a seed label.
  Line line(2000, 40);
  // k / 4 picks the column band and k % 4 the row within it. Component k = 999 fills columns 1245
  // to 1248 and rows 28 to 31 and gets label 1000; k = 1000 starts band 250 at row 1 and is
  // cleared.
  for (int k = 0; k < 1200; ++k) line.Fill(5 * (k / 4), 5 * (k / 4) + 3, 1 + 9 * (k % 4), 4 + 9 * (k % 4));
  LineComponentBoxes boxes;
  ASSERT_EQ(LabelLineComponents(line.px.data(), line.width, line.height, boxes), 1001);
  for (int16_t v : line.px) ASSERT_TRUE(v >= 0 && v <= 1000);
  EXPECT_EQ(line.At(5 * 250, 2), 0);
  EXPECT_EQ(line.At(5 * 249, 29), 1000);
}

TEST(FilterTopComponentsTest, KindsDropDifferentSpecks) {
  // The limits depend on the kind: a speck 10 wide and 2 rows high goes under kind 1 but stays
  // under kind 2, which still drops one of 16 by 4.
  struct Case {
    int kind;
    int32_t width, rows;
    bool kept;
  };
  // A speck touching the top edge beside a character.
  const Case cases[] = {{1, 10, 2, false}, {2, 10, 2, true}, {2, 16, 4, false},
                        {1, 17, 2, true},  {0, 5, 4, false}, {0, 8, 4, true}};
  for (const Case& c : cases) {
    Line line(80, 40);
    line.Fill(2, 20, 5, 35);  // character
    line.Fill(40, 40 + c.width - 1, 0, c.rows - 1);
    LineComponentBoxes boxes;
    const int count = LabelLineComponents(line.px.data(), 80, 40, boxes);
    ASSERT_EQ(count, 3);
    const int kept = FilterTopComponents(line.px.data(), 80, 40, count, c.kind, boxes);
    EXPECT_EQ(kept, c.kept ? 3 : 2) << "kind " << c.kind << " width " << c.width;
    EXPECT_EQ(line.At(41, 0) != 0, c.kept);
    EXPECT_EQ(line.At(10, 10), 1);
  }
}

TEST(DropDateDotsTest, DropsOnlyALoneDotAtTheFootBetweenDigits) {
  // Digits 16 x 36 (rows 2-37) at 0, 24, 60 and 84, and a 5 x 5 mark in
  // the 20-column gap between the second and the third.
  struct Case {
    const char* name;
    int32_t mark_top;
    bool wide_right;  // the character right of the gap is a Chinese one
    bool roof;        // a stroke over the mark
    bool dropped;
  };
  const Case cases[] = {
      {"a dot at the foot between digits", 33, false, false, true},
      {"a mark at mid height", 18, false, false, false},
      {"a mark beside a Chinese character", 33, true, false, false},
      {"a mark under a stroke (the legs of 其)", 33, false, true, false},
  };
  for (const Case& c : cases) {
    Line line(110, 40);
    line.Fill(0, 15, 2, 37);
    line.Fill(24, 39, 2, 37);
    line.Fill(60, c.wide_right ? 95 : 75, 2, 37);
    if (!c.wide_right) line.Fill(84, 99, 2, 37);
    if (c.roof) line.Fill(46, 52, 10, 12);
    line.Fill(47, 51, c.mark_top, c.mark_top + 4);
    LineComponentBoxes boxes;
    const int count = LabelLineComponents(line.px.data(), line.width, line.height, boxes);
    const int kept = DropDateDots(line.px.data(), line.width, line.height, count, boxes);
    // The count is compared with the one before the call, since the roof adds a component of its
    // own in its case.
    EXPECT_EQ(kept, c.dropped ? count - 1 : count) << c.name;
    EXPECT_EQ(line.At(49, c.mark_top + 2) == 0, c.dropped) << c.name;
    EXPECT_NE(line.At(30, 20), 0) << c.name;
  }
}

TEST(GroupComponentsIntoSegmentsTest, GroupingRules) {
  struct Box {
    int16_t l, r, t, b;
  };
  struct Case {
    const char* name;
    Box first, second;
    int segments;
  };
  // Sharing columns does not settle the grouping: the dot shares columns 19 and 20 and joins,
  // while the tall box from column 18 shares three and stays apart.
  const Case cases[] = {
      {"empty column between: rule 1", {0, 20, 5, 35}, {22, 40, 5, 35}, 2},
      {"inside the group's columns: rule 2", {0, 20, 5, 35}, {5, 15, 38, 40}, 1},
      {"dot above overlapping two columns: rule 4", {0, 20, 10, 35}, {19, 25, 2, 8}, 1},
      {"first column on the group's last: rule 8", {0, 20, 5, 35}, {20, 40, 6, 34}, 2},
      {"tall neighbour: rule 9", {0, 20, 5, 35}, {18, 40, 5, 35}, 2},
  };
  for (const Case& c : cases) {
    LineComponentBoxes boxes;
    boxes.left[0] = c.first.l, boxes.right[0] = c.first.r, boxes.top[0] = c.first.t, boxes.bottom[0] = c.first.b;
    boxes.left[1] = c.second.l, boxes.right[1] = c.second.r, boxes.top[1] = c.second.t, boxes.bottom[1] = c.second.b;
    std::vector<int16_t> labels(50 * 50, 0);
    labels[0] = 1;
    labels[1] = 2;
    SegmentTable table;
    // Here 2 is the number of boxes itself and the result the number of segments, without the
    // extra one that LabelLineComponents adds.
    EXPECT_EQ(GroupComponentsIntoSegments(labels.data(), 50, 50, 2, boxes, table), c.segments) << c.name;
    if (c.segments == 1) {
      EXPECT_EQ(labels[1], 1) << c.name;
      EXPECT_EQ(table.right[0], std::max(c.first.r, c.second.r));
    } else {
      EXPECT_EQ(labels[1], 2) << c.name;
    }
  }
}

TEST(SegmentBoxesTest, TightAndUnionBoxes) {
  Line line(30, 20);
  line.Fill(3, 5, 4, 9);
  line.Fill(12, 14, 2, 6);
  line.At(12, 2) = 2;
  for (int32_t y = 2; y <= 6; ++y)
    for (int32_t x = 12; x <= 14; ++x) line.At(x, y) = 2;
  const SegmentBox both = TightSegmentBox(line.px.data(), 30, 20, 0, 0, 29, 19, 0, 1);
  EXPECT_EQ(both.left, 3);
  EXPECT_EQ(both.right, 14);
  EXPECT_EQ(both.top, 2);
  EXPECT_EQ(both.bottom, 9);
  // The window starts at column 20, past the last ink at column 14. An empty result comes back
  // inverted, with right before left and bottom before top.
  const SegmentBox none = TightSegmentBox(line.px.data(), 30, 20, 20, 0, 29, 19, 0, 1);
  EXPECT_LT(none.right, none.left);
  EXPECT_LT(none.bottom, none.top);
  SegmentTable table;
  table.left[2] = 10, table.right[2] = 20, table.top[2] = 3, table.bottom[2] = 30;
  table.left[3] = 25, table.right[3] = 40, table.top[3] = 1, table.bottom[3] = 28;
  const SegmentBox u = UnionSegmentBox(table, 2, 3);
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.right, 40);
  EXPECT_EQ(u.top, 1);
  EXPECT_EQ(u.bottom, 30);
}

TEST(FillLineProfilesTest, GapsAboveAndBelowAndClearedWhenTooLong) {
  Line line(10, 12);
  line.Fill(2, 2, 3, 8);
  LineProfiles p;
  // No column of this 12-row window can give 77, so the zero expected at column 5 shows that it
  // was cleared, not left alone.
  p.top_gap.fill(77);
  FillLineProfiles(line.px.data(), 10, 1, 0, 4, 11, p);
  EXPECT_EQ(p.top_gap[2], 3);
  EXPECT_EQ(p.bottom_gap[2], 3);
  EXPECT_EQ(p.top_gap[1], 12);     // empty: bottom row + 1
  EXPECT_EQ(p.bottom_gap[1], 12);  // empty: the window height
  EXPECT_EQ(p.top_gap[5], 0);      // outside the columns: cleared
  std::vector<int16_t> wide(1001 * 2, 1);
  FillLineProfiles(wide.data(), 1001, 0, 0, 1001, 1, p);
  EXPECT_EQ(p.top_gap[2], 0);
  EXPECT_EQ(p.bottom_gap[2], 0);
}

TEST(CopyWindowBorderedTest, CopiesWithAZeroBorder) {
  const std::vector<uint8_t> img = {1, 2, 3, 4,  //
                                    5, 6, 7, 8};
  std::vector<int16_t> out(4 * 4, 9);
  // The window ends are inclusive: columns 1 to 2 and rows 0 to 1. One cell of border on each side
  // makes the output 4 x 4, and the 9s it starts with would show a cell left unwritten.
  CopyWindowBordered(img.data(), out.data(), 4, 1, 0, 2, 1);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 0, 0, 0, 2, 3, 0, 0, 6, 7, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace mirrit::idcard::testing
