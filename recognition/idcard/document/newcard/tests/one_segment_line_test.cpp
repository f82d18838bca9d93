// An address line whose characters all touch, one segment, cut into cells
// at the columns of least ink near the line's even pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/idcard/document/newcard/one_segment_line.h"

namespace mirrit::idcard {
namespace {

// A bordered label image of one segment (label 1): `cells` square blocks
// `side` high, each followed by `gap` columns bridged by a thin stroke two
// rows high, from column 1 on.
struct JoinedLine {
  int32_t width = 0, height = 0;
  std::vector<int16_t> labels;
  std::vector<int32_t> block_lefts;
  int32_t side = 0, gap = 0;

  JoinedLine(int cells, int32_t side_, int32_t gap_) : side(side_), gap(gap_) {
    width = 2 + cells * side + (cells - 1) * gap;
    height = side + 2;
    labels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int k = 0; k < cells; ++k) {
      const int32_t left = 1 + k * (side + gap);
      block_lefts.push_back(left);
      for (int32_t y = 1; y <= side; ++y)
        for (int32_t x = left; x < left + side; ++x) At(x, y) = 1;
      if (k + 1 < cells)
        for (int32_t x = left + side; x < left + side + gap; ++x) At(x, side / 2) = At(x, side / 2 + 1) = 1;
    }
  }
  int16_t& At(int32_t x, int32_t y) { return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x]; }
  SegmentTable OneSegment() const {
    SegmentTable t;
    t.left[0] = 1;
    t.right[0] = static_cast<int16_t>(width - 2);
    t.top[0] = 1;
    t.bottom[0] = static_cast<int16_t>(side);
    return t;
  }
};

TEST(OneSegmentLineTest, TouchingHanziAreCutAtTheirJoins) {
  struct Case {
    const char* what;
    int cells;
    int32_t side, gap;
  } cases[] = {
      {"eleven hanzi 38 high, joined at one column (428 columns)", 11, 38, 1},
      {"five hanzi 40 high, joined over two columns (208 columns)", 5, 40, 2},
  };
  for (const Case& c : cases) {
    JoinedLine line(c.cells, c.side, c.gap);
    SegmentTable t = line.OneSegment();
    ASSERT_EQ(CutLineOfOneSegment(line.labels.data(), line.width, line.height, t), c.cells) << c.what;
    for (int k = 0; k < c.cells; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Each cell holds its block whole and reaches no further than the
      // joins on either side.
      EXPECT_LE(t.left[i], line.block_lefts[i]) << c.what << " cell " << k;
      EXPECT_GE(t.right[i], line.block_lefts[i] + c.side - 1) << c.what << " cell " << k;
      if (k > 0) {
        EXPECT_GE(t.left[i], line.block_lefts[i] - c.gap) << c.what << " cell " << k;
      }
      EXPECT_EQ(t.top[i], 1) << c.what << " cell " << k;
      EXPECT_EQ(t.bottom[i], c.side) << c.what << " cell " << k;
      // The block's ink carries the cell's label.
      EXPECT_EQ(line.At(line.block_lefts[i], 1), k + 1) << c.what << " cell " << k;
      EXPECT_EQ(line.At(line.block_lefts[i] + c.side - 1, c.side), k + 1) << c.what << " cell " << k;
    }
    // No ink is left with another cell's label or none.
    for (int32_t y = 0; y < line.height; ++y)
      for (int32_t x = 0; x < line.width; ++x) {
        const int16_t v = line.At(x, y);
        if (v == 0) continue;
        ASSERT_GE(v, 1) << c.what;
        ASSERT_LE(v, c.cells) << c.what;
        const auto i = static_cast<std::size_t>(v - 1);
        ASSERT_GE(x, t.left[i]) << c.what;
        ASSERT_LE(x, t.right[i]) << c.what;
      }
  }
}

TEST(OneSegmentLineTest, SegmentsTheHubReadsAreLeftWhole) {
  struct Case {
    const char* what;
    int cells;
    int32_t side, gap;
  } cases[] = {
      // Narrower than 200 columns: the hub's rules for a few characters.
      {"four hanzi 40 high (166 columns)", 4, 40, 2},
      // Narrower than three heights: a name or a wrapped end.
      {"two hanzi 110 high (222 columns)", 2, 110, 2},
  };
  for (const Case& c : cases) {
    JoinedLine line(c.cells, c.side, c.gap);
    const std::vector<int16_t> before = line.labels;
    SegmentTable t = line.OneSegment();
    EXPECT_EQ(CutLineOfOneSegment(line.labels.data(), line.width, line.height, t), 1) << c.what;
    EXPECT_EQ(line.labels, before) << c.what;
    EXPECT_EQ(t.right[0], line.width - 2) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard
