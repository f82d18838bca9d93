/*
 * Checks, on two small images, the searches for the first and last row or column that holds a
 * cell's label or any ink. Each fixture owns a row-major image whose width is also the stride
 * passed to the searches. A search that finds nothing answers the edge it starts from, so the
 * result alone does not tell a hit on that edge from a miss.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

// A 6 x 4 label image:
//   row 0: 0 0 0 0 0 0
//   row 1: 0 1 1 0 2 0
//   row 2: 0 1 0 0 2 2
//   row 3: 0 0 0 0 0 0
class LabelScanTest : public ::testing::Test {
 protected:
  static constexpr int kW = 6;
  std::vector<int16_t> image{0, 0, 0, 0, 0, 0,  //
                             0, 1, 1, 0, 2, 0,  //
                             0, 1, 0, 0, 2, 2,  //
                             0, 0, 0, 0, 0, 0};
};

// The numbers after the stride are left, top, right and bottom, then the first and last cell of a
// range, all inclusive.
TEST_F(LabelScanTest, ColumnAndRowScansFindTheLabelRange) {
  const int16_t* p = image.data();
  // Cell 0 owns label 1, cell 1 label 2.
  EXPECT_EQ(FirstLabelColumn(p, kW, 0, 0, 5, 3, 0, 0), 1);
  EXPECT_EQ(FirstLabelColumn(p, kW, 0, 0, 5, 3, 1, 1), 4);
  // Cells 0 to 1 accept labels 1 and 2 together, so the leftmost of both answers: column 1, not 4.
  EXPECT_EQ(FirstLabelColumn(p, kW, 0, 0, 5, 3, 0, 1), 1);
  EXPECT_EQ(LastLabelColumn(p, kW, 0, 0, 5, 3, 0, 0), 2);
  EXPECT_EQ(LastLabelColumn(p, kW, 0, 0, 5, 3, 1, 1), 5);
  EXPECT_EQ(FirstLabelRow(p, kW, 0, 0, 5, 3, 0, 0), 1);
  EXPECT_EQ(LastLabelRow(p, kW, 0, 0, 5, 3, 0, 0), 2);
  EXPECT_EQ(LastLabelRow(p, kW, 0, 0, 2, 3, 1, 1), 3);  // label 2 not in columns 0-2
}

TEST_F(LabelScanTest, ScansWithoutTheLabelAnswerTheirStart) {
  const int16_t* p = image.data();
  EXPECT_EQ(FirstLabelColumn(p, kW, 3, 0, 3, 3, 0, 5), 3);
  EXPECT_EQ(FirstLabelColumn(p, kW, 0, 0, 5, 3, 2, 4), 0);  // no label 3..5
  EXPECT_EQ(LastLabelColumn(p, kW, 0, 0, 5, 3, 2, 4), 5);
  EXPECT_EQ(FirstLabelRow(p, kW, 0, 0, 5, 0, 0, 1), 0);
  // Cells 7 to 9 stand for labels 8 to 10, which the image lacks, so the bottom row comes back.
  EXPECT_EQ(LastLabelRow(p, kW, 0, 0, 5, 3, 7, 9), 3);
}

}  // namespace
}  // namespace mirrit::travel

namespace mirrit::travel {
namespace {

// 5 x 5 image with ink at (1,1), (3,2) and (2,4); -1 counts as ink.
class InkEdgeTest : public ::testing::Test {
 protected:
  static constexpr int kW = 5;
  std::vector<int16_t> image{0, 0, 0, 0,  0,  //
                             0, 7, 0, 0,  0,  //
                             0, 0, 0, -1, 0,  //
                             0, 0, 0, 0,  0,  //
                             0, 0, 1, 0,  0};
};

TEST_F(InkEdgeTest, RowSearches) {
  const int16_t* p = image.data();
  // Left and right limit the columns looked at: from column 2 on, the ink at (1,1) is passed over
  // and row 2 is the first hit.
  const struct {
    int (*search)(const int16_t*, int, int, int, int, int);
    int left, first, right, last;
    int expected;
  } cases[] = {
      {FirstInkRow, 0, 0, 4, 4, 1}, {FirstInkRow, 2, 0, 4, 4, 2}, {FirstInkRow, 4, 0, 4, 4, 0},
      {LastInkRow, 0, 0, 4, 4, 4},  {LastInkRow, 0, 0, 1, 4, 1},  {LastInkRow, 4, 0, 4, 4, 4},
      {LastInkRow, 0, 1, 1, 4, 4},  // row 1 is the first row: never examined
      {LastInkRow, 0, 2, 4, 2, 2},  // first = last: nothing examined
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.search(p, kW, c.left, c.first, c.right, c.last), c.expected)
        << c.left << "," << c.first << "," << c.right << "," << c.last;
  }
}

TEST_F(InkEdgeTest, ColumnSearchesLookAtRowsUpToEndMinus2) {
  const int16_t* p = image.data();
  EXPECT_EQ(FirstInkColumn(p, kW, 0, 0, 4, 5), 1);
  EXPECT_EQ(FirstInkColumn(p, kW, 2, 0, 4, 5), 3);  // (2,4) lies in row 4 > end - 2
  // End 6 admits rows up to 4, the image's last, and so reaches the ink at (2,4).
  EXPECT_EQ(FirstInkColumn(p, kW, 2, 0, 4, 6), 2);
  EXPECT_EQ(FirstInkColumn(p, kW, 3, 0, 1, 5), 3);  // left > right
  EXPECT_EQ(LastInkColumn(p, kW, 0, 0, 4, 5), 3);
  EXPECT_EQ(LastInkColumn(p, kW, 1, 0, 2, 2), 2);  // only row 0: none
  // Rows 0 and 1 are in range and (1,1) holds ink, but the search stops short of its left edge, so
  // the right edge 2 is the answer.
  EXPECT_EQ(LastInkColumn(p, kW, 1, 0, 2, 3), 2);  // column 1 is not examined
}

}  // namespace
}  // namespace mirrit::travel
