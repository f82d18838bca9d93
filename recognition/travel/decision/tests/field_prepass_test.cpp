#include "recognition/travel/decision/field_prepass.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionPrepass, SmallMarkFilter) {
  struct Case {
    int w, h, ch, expected;
  } cases[] = {
      {5, 12, 'I', 'I'},  {16, 16, 'I', 0},   {10, 4, '.', '-'}, {3, 3, '.', '.'},   {10, 30, '=', ':'},
      {19, 15, '=', 0},   {14, 30, '=', '='}, {4, 20, 'x', 0},   {6, 20, 'x', 'x'},  {16, 16, 'e', 0},
      {16, 22, 'e', 'e'}, {3, 20, '(', '('},  {30, 20, ':', 0},  {6, 30, '4', 0},    {0, 0, 0, 0},
      {12, 8, '-', '-'},  {5, 12, '-', 0},    {13, 20, '|', 0},  {12, 30, 'J', 'J'}, {12, 7, 'J', 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterSmallLatinMark(c.w, c.h, c.ch), c.expected) << c.w << "x" << c.h << " " << char(c.ch);
  }
}

TEST(FieldDecisionPrepass, SmallCellsGetTheirMarksAndClasses) {
  // A 9 x 2 stroke and a 3 x 3 dot without a Latin reading, a small "m" 9
  // high in a 40-high strip, a "K" and a hanzi-sized cell that is not read.
  FieldHarness h(120, 40, {{2, 20, 10, 21}, {20, 20, 22, 22}, {30, 20, 38, 28}, {45, 10, 54, 29}, {60, 5, 89, 34}});
  h.LatinAt(2, 'm', {76});
  h.LatinAt(3, 'K', {42});
  FieldContext ctx = h.Context();
  MarkSmallLatinCells(ctx);
  const CharCell* c = h.art.cells.data();
  EXPECT_EQ(c[0].prepass_char, '-');
  EXPECT_EQ(c[0].prepass_class, 8843);
  EXPECT_EQ(c[1].prepass_char, '.');
  EXPECT_EQ(c[1].prepass_class, 8844);
  EXPECT_EQ(c[2].prepass_char, 0);
  EXPECT_EQ(c[2].prepass_class, 8831 + 76);
  EXPECT_EQ(c[3].prepass_char, 'K');
  EXPECT_EQ(c[4].prepass_char, 0);
  EXPECT_EQ(h.LatinCalls(), 4);
}

TEST(FieldDecisionPrepass, WidthEstimates) {
  {
    // Three cells 40, 44 and 10 wide: the mean of the two wide ones.
    FieldHarness h(160, 40, {{2, 2, 41, 37}, {50, 2, 93, 37}, {100, 2, 109, 37}});
    FieldContext ctx = h.Context();
    EstimateFieldCharWidth(ctx);
    EXPECT_EQ(h.state.estimated_width, 42);
  }
  {
    // Widths that never reach 20: the strip height.
    std::vector<CellRect> rects;
    for (int k = 0; k < 8; ++k) rects.push_back({k * 20, 5, k * 20 + 11, 34});
    FieldHarness h(170, 40, rects);
    FieldContext ctx = h.Context();
    EstimateFieldCharWidth(ctx);
    EXPECT_EQ(h.state.estimated_width, 40);
    EXPECT_EQ(h.state.largest_width, 40);
  }
  {
    // Many cells of one width: that width.
    std::vector<CellRect> rects;
    for (int k = 0; k < 10; ++k) rects.push_back({k * 35, 5, k * 35 + 29, 34});
    FieldHarness h(360, 40, rects);
    FieldContext ctx = h.Context();
    EstimateFieldCharWidth(ctx);
    MeasureFieldCellHeights(ctx);
    EXPECT_EQ(h.state.estimated_width, 30);
    EXPECT_EQ(h.state.mean_height, 30);
  }
}

TEST(FieldDecisionPrepass, MeanHeightLeavesOutLowCells) {
  FieldHarness h(200, 50, {{2, 5, 31, 34}, {40, 5, 69, 36}, {80, 30, 85, 33}, {90, 5, 119, 34}, {130, 5, 159, 34}});
  FieldContext ctx = h.Context();
  MeasureFieldCellHeights(ctx);
  // First mean over the cells higher than a third of 32: 30.5 rounds to 31;
  // the second adds those of at least two thirds of it to 31.
  EXPECT_EQ(h.state.mean_height, (31 + 30 + 32 + 30 + 30 + 2) / 5);
}

}  // namespace
}  // namespace mirrit::travel::testing
