/*
 * Checks the rules that join neighbouring cells into one character, or cut a cell at a remembered
 * column. Cells are drawn as letters or given as boxes, and the reading of a cell or group of
 * cells is scripted with its score. A context is then opened at one cell and a single rule is
 * called. A rule that acts returns 1 and appends to the harness's result; the context's index
 * shows how far the line has been consumed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// Makes the character the only entry of the result, as if it had just been read. Left and right
// stay 0, so only its top and bottom carry meaning.
void SetLast(LineResult& r, char ch, int top, int bottom) {
  r.text[0] = ch;
  r.box[0] =
      CharBox{0, static_cast<int16_t>(top), 0, static_cast<int16_t>(bottom), 1, static_cast<int16_t>(bottom - top + 1)};
  r.count = 1;
}

TEST(FragmentMerges, StackedDotsReadAsColon) {
  LineHarness h({"A.", "A.", "..", "..", "..", ".B", ".B"});
  // The reading is scripted for cells A and B taken together, so the colon can only come from the
  // joined box.
  h.Read("AB", ":", {30});
  LineContext ctx = h.CellUnderWay(0);
  EXPECT_EQ(MergeStackedDots(ctx, ctx.current.ch), 1);
  EXPECT_EQ(h.Text(), ":");
  EXPECT_EQ(ctx.index, 1);
}

TEST(FragmentMerges, DotLevelWithTheCapitalBeforeStaysADot) {
  std::vector<std::string> rows(20, "...");
  rows[12] = "AA.";
  rows[13] = "AA.";
  for (int y = 15; y < 20; ++y) rows[y] = "..B";
  LineHarness h(rows);
  h.Read("A", ".", {3});
  LineContext ctx = h.CellUnderWay(0);
  ASSERT_EQ(ctx.current.ch, '.');
  // The "E" ends at row 13, the same row as the dot. The dot is therefore appended alone and the
  // index stays at 0, leaving cell B for the next turn.
  SetLast(h.result, 'E', 2, 13);
  EXPECT_EQ(MergeStackedDots(ctx, '.'), 1);
  EXPECT_EQ(h.Text(), "E.");
  EXPECT_EQ(ctx.index, 0);
}

TEST(FragmentMerges, BracketBeforeAColon) {
  // 64 is the highest bracket score accepted. Only the bracket is appended, so the index stays at
  // its cell and the colon's cell remains to be read.
  for (const int score : {64, 65}) {
    LineHarness h({".A.....", "A...BB.", "A...BB.", "A......", "A...BB.", ".A..BB."});
    h.Read("A", ")", {score});
    h.Read("B", ":", {30});
    LineContext ctx = h.CellUnderWay(0);
    ReadLookahead(ctx, 1);
    EXPECT_EQ(MergeSmallFragments(ctx, ')'), score <= 64 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score <= 64 ? ")" : "") << score;
    EXPECT_EQ(ctx.index, 0) << score;
  }
}

TEST(FragmentMerges, CapitalTOfThreePieces) {
  std::vector<std::string> rows(24, "..........");
  rows[1] = "AAA.BBB.CC";
  rows[2] = "AAA.BBB.CC";
  for (int y = 3; y < 23; ++y) rows[y] = "....BBB...";
  LineHarness h(rows);
  h.Read("ABC", "T", {40});
  LineContext ctx = h.CellUnderWay(0);
  EXPECT_EQ(MergeColonOrSmallPair(ctx, ctx.current.ch), 1);
  EXPECT_EQ(h.Text(), "T");
  // The index moves to the last cell consumed, so the line goes on after C and does not read the
  // pieces again.
  EXPECT_EQ(ctx.index, 2);
}

TEST(FragmentMerges, DigitOfThreeTouchingCells) {
  LineHarness h({"AABBBCCCC", "AA.....CC", "AABBBCCCC", "AA.....CC", "AABBBCCCC"});
  h.Read("ABC", "8", {70});
  // The three cells span columns 0..8, which is 9 columns: a digit width of 9 fits them, 11 does
  // not.
  for (const int digit_width : {9, 11}) {
    LineContext ctx = h.CellUnderWay(0);
    h.result.digit_width = digit_width;
    const bool merged = digit_width == 9;
    EXPECT_EQ(MergeByPairOrTriple(ctx, ctx.current.ch), merged ? 1 : 0) << digit_width;
    EXPECT_EQ(h.Text(), merged ? "8" : "") << digit_width;
    // Both passes share one harness, so the "8" appended by the first must be dropped before the
    // second expects empty text.
    h.result.count = 0;
  }
}

TEST(FragmentMerges, WithNextCell) {
  // At the line's last cell nothing is done.
  {
    LineHarness h({"AA.BB", "AA.BB"});
    h.Read("AB", "H", {10});
    LineContext ctx = h.CellUnderWay(1);
    EXPECT_EQ(MergeWithNextCell(ctx, 0), 0);
    EXPECT_EQ(h.result.count, 0);
  }
  // A rejected cell cut at the second remembered cut read as "7".
  for (const int cut_score : {70, 71}) {
    LineHarness h(40, 20, {{2, 2, 21, 17}, {30, 2, 35, 17}});
    h.ReadBox(0, 0, 2, 2, 21, 17, "M", {120});
    LineContext ctx = h.CellUnderWay(0);
    ASSERT_EQ(h.result.current.score[0], 120);
    // The cut lies at column 11 inside the cell 2..21. When it is taken, the head becomes 2..11
    // and the cell is shortened to start at 12.
    ctx.work->second_cut = RememberedCut{11, '7', cut_score};
    const bool cut = cut_score <= 70;
    EXPECT_EQ(MergeWithNextCell(ctx, 0), 0 + (cut ? 1 : 0)) << cut_score;
    EXPECT_EQ(h.Text(), cut ? "7" : "") << cut_score;
    // An index of -1 makes the next step land on cell 0 again, so that what is left of it after
    // the cut gets read.
    EXPECT_EQ(ctx.index, cut ? -1 : 0) << cut_score;
    if (cut) {
      EXPECT_EQ(h.result.box[0].right, 11);
      EXPECT_EQ(h.cells[0].left, 12);
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
