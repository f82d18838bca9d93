#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

std::vector<std::string> Blank(int rows, int cols) { return std::vector<std::string>(rows, std::string(cols, '.')); }

void Fill(std::vector<std::string>& rows, char name, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) rows[y][x] = name;
  }
}

TEST(PunctuationRules, SpecksBetweenTallCells) {
  struct Case {
    const char* what;
    int speck_row;
    int answer;
    int ch;
  };
  const Case cases[] = {
      {"a speck low between the tops and high above the bottoms is dropped", 10, 1, 0},
      {"a tiny cell no drop case matches reads '.'", 15, 0, '.'},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = Blank(24, 11);
    Fill(rows, 'A', 0, 0, 3, 20);
    Fill(rows, 'B', 5, c.speck_row, 5, c.speck_row);
    Fill(rows, 'C', 7, 0, 10, 20);
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(1);
    ASSERT_EQ(ctx.current.ch, 0) << c.what;
    EXPECT_EQ(DropSpecksAndPeelWidePart(ctx, ctx.current), c.answer) << c.what;
    EXPECT_EQ(ctx.current.ch, c.ch) << c.what;
    EXPECT_EQ(h.result.count, 0) << c.what;
  }
}

TEST(PunctuationRules, HighDotBeforeAWideCell) {
  // With a cell before it the dot above that cell's top is dropped; as the
  // line's first cell there is nothing above which it could lie.
  for (const bool cell_before : {true, false}) {
    std::vector<std::string> rows = Blank(20, 23);
    if (cell_before) Fill(rows, 'A', 0, 8, 3, 19);
    Fill(rows, 'B', 8, 2, 9, 3);
    Fill(rows, 'C', 11, 8, 22, 19);
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(cell_before ? 1 : 0);
    if (!cell_before) h.cells[0].gap = 4;
    ctx.current.ch = '.';
    EXPECT_EQ(DropSpecksAndPeelWidePart(ctx, ctx.current), cell_before ? 1 : 0) << cell_before;
  }
}

TEST(PunctuationRules, PairReadAsYMustBeThisCells) {
  for (const bool valid : {false, true}) {
    std::vector<std::string> rows = Blank(12, 14);
    Fill(rows, 'A', 0, 0, 5, 9);
    Fill(rows, 'B', 7, 0, 12, 9);
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    // A "Y" left in the pair list; its flag says whether it was read for
    // this cell.
    h.result.pair.cls[0] = 56;
    h.result.pair.score[0] = 50;
    h.result.pair.extra[3] = valid ? 1 : 0;
    EXPECT_EQ(DropSpecksAndPeelWidePart(ctx, ctx.current), valid ? 1 : 0) << valid;
    EXPECT_EQ(h.Text(), valid ? "Y" : "") << valid;
    EXPECT_EQ(ctx.index, valid ? 1 : 0) << valid;
  }
}

TEST(PunctuationRules, IdeographicCommaReadsComma) {
  LineHarness h(40, 20, {{2, 2, 7, 9}});
  LineContext ctx = h.CellUnderWay(0);
  h.result.current.cls[0] = 141;
  h.result.current.score[0] = 60;
  ctx.current.ch = 0;
  EXPECT_EQ(DropSpecksAndPeelWidePart(ctx, ctx.current), 0);
  EXPECT_EQ(ctx.current.ch, ',');
}

TEST(PunctuationRules, ReadingWithoutTheBottomRows) {
  // Read without its two bottom rows the cell is an "a"; after an ascender
  // letter level with the cell before it that reading is distrusted, and
  // at the line's first cell there is no cell before to compare with.
  for (const bool cell_before : {false, true}) {
    std::vector<std::string> rows = Blank(16, 11);
    if (cell_before) Fill(rows, 'X', 0, 0, 3, 15);
    Fill(rows, 'A', 5, 0, 10, 15);
    LineHarness h(rows);
    h.ReadBox(h.CellOf('A'), h.CellOf('A'), 5, 0, 10, 13, "a", {30});
    LineContext ctx = h.CellUnderWay(h.CellOf('A'));
    h.result.text[0] = 'b';
    h.result.box[0] = CharBox{0, 0, 3, 15, 4, 16};
    h.result.count = 1;
    h.result.current.score[0] = 60;
    EXPECT_EQ(ReclassifyBelowDetachedTop(ctx, '.'), cell_before ? 0 : 1) << cell_before;
    EXPECT_EQ(h.Text(), cell_before ? "b" : "ba") << cell_before;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
