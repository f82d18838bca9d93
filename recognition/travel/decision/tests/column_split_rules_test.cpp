/*
 * Tries the rules that cut a wide cell into characters, or peel one off its left side, with
 * readings scripted for exact columns. Most tests hand a rule and a table of rows to
 * RunSplitCases: cell width, readings, setup, wanted answer and wanted text. Two build the harness
 * by hand, to script a class or a remembered cut. Setups supply what the rules take from the line,
 * such as typical, capital and pair-merge widths. Cells in the tables start at column 10.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

// Two fifths of 26 is 10 in whole numbers, so the left part ends at column 20 and the right one
// starts at 21; 27 columns give the same cut. After 't', a right part at 65 is accepted and one at
// 70 is not. The text "ttp" includes the 't' decided before.
TEST(ColumnSplits, TwoFifths) {
  RunSplitCases(SplitAtTwoFifths,
      {
          {"a rejected 26-column cell is split at L + 10", 26, {{10, 20, "A", 30}, {21, 35, "B", 30}}, {}, 1, "AB"},
          {"a 30-column cell is not touched", 30, {{10, 22, "A", 30}, {23, 39, "B", 30}}, {}, 0, ""},
          {"'tp' after 't' with the right part at 65", 27, {{10, 20, "t", 50}, {21, 36, "p", 65}}, After("t"), 1,
           "ttp"},
          {"'tp' after 't' with the right part at 70", 27, {{10, 20, "t", 50}, {21, 36, "p", 70}}, After("t"), 0, "t"},
      });
}

// A typical width of 30 gives 4 * 30 / 3 = 40, so the M covers columns 10 to 50 and the rest of
// the cell starts at 51. A width of 39 gives 52, more than the 51 columns there are.
TEST(ColumnSplits, WideMOfFourThirdsOfTheTypicalWidth) {
  auto typical = [](int w) { return [=](LineHarness& h) { h.result.typical_width = w; }; };
  RunSplitCases(PeelWideM, {
                     {"typical width 30: an M over L..L+40", 51, {{10, 50, "M", 30}}, typical(30), 1, "M", 51},
                     {"typical width 39: four thirds is not below the width", 51, {{10, 62, "M", 30}}, typical(39), 0,
                      ""},
                     {"an M scoring 40 is not peeled", 51, {{10, 50, "M", 40}}, typical(30), 0, ""},
                 });
}

// Each limit has a row on both sides: '%' must score above 80, the second piece below 70, and the
// cell must be wider than 15 columns.
TEST(ColumnSplits, PercentIntoTwoDigits) {
  auto pieces = [](int second_score) {
    return [=](LineHarness& h) {
      // The rule takes the digits from these stored pieces, so they are filled in directly. They
      // are 8 columns each and together cover the cell, 10 to 25.
      PieceSet& p = h.work.gap_pieces;
      p = PieceSet{};
      p.count = 2;
      p.left[0] = 10, p.right[0] = 17, p.ch[0] = '8', p.score[0] = 60;
      p.left[1] = 18, p.right[1] = 25, p.ch[1] = '5', p.score[1] = second_score;
    };
  };
  RunSplitCases(SplitPercentIntoDigits, {
                                  {"'%' at 81 whose pieces read 8 and 5", 16, {{10, 25, "%", 81}}, pieces(69), 1, "85"},
                                  {"the second piece at 70", 16, {{10, 25, "%", 81}}, pieces(70), 0, ""},
                                  {"'%' at 80", 16, {{10, 25, "%", 80}}, pieces(69), 0, ""},
                                  {"'%' 15 columns wide", 15, {{10, 24, "%", 81}}, pieces(69), 0, ""},
                              });
}

TEST(ColumnSplits, LearnedWidthAndConfidentCells) {
  {
    LineHarness h(40, 20, {{10, 2, 29, 17}});
    h.ReadClasses(0, 0, 10, 2, 29, 17, {134}, {50});
    LineContext ctx = h.CellUnderWay(0);
    // Class 134 leaves the cell without a character, and the checks below depend on that, so the
    // test stops here if it fails.
    ASSERT_EQ(ctx.current.ch, 0);
    EXPECT_EQ(SplitByLearnedWidth(ctx, 0), 1);
    // No reading is scripted for either half, so "IV" follows from the class. The 20 columns are
    // cut in the middle, into 10 to 19 and 20 to 29.
    EXPECT_EQ(h.Text(), "IV");
    EXPECT_EQ(h.result.box[0].right, 19);
    EXPECT_EQ(h.result.box[1].left, 20);
  }
  // With a pair-merge width of 12, one and a half widths are 18, so the M runs from 10 to 28 and
  // the remainder starts at 29.
  RunSplitCases(SplitByLearnedWidth,
      {
          {"a confident cell is screened and appended", 12, {{10, 21, "E", 30}}, {}, 1, "E"},
          {"an M of one and a half pair-merge widths", 30, {{10, 28, "M", 50}},
           [](LineHarness& h) { h.result.pair_merge_width = 12; }, 1, "M", 29},
      });
}

// An "L" whose foot touches a comma, with the deepest top gap remembered
// at column 4.
TEST(ColumnSplits, LAndCommaAtTheDeepestTopGap) {
  struct Row {
    const char* what;
    int left_score, comma_score;
    int answer;
  };
  const Row rows[] = {{"'L' then ','", 20, 60, 1}, {"the left part at 25", 25, 60, 0}, {"the comma at 70", 20, 70, 0}};
  for (const Row& r : rows) {
    LineHarness h({"A.......", "A.......", "A.......", "A.......", "A.......", "A.......", "A.......", "A.......",
                   "AAAAA.AA", "AAAAAAAA", "......A.", ".....A.."});
    // Only the right part, columns 5 to 7 and rows 8 to 11, gets a reading; the 'L' and its score
    // come from the remembered cut.
    h.ReadBox(0, 0, 5, 8, 7, 11, ",", {r.comma_score});
    LineContext ctx = h.CellUnderWay(0);
    h.work.second_cut = RememberedCut{4, 'L', r.left_score};
    EXPECT_EQ(SplitLComma(ctx, ctx.current.ch), r.answer) << r.what;
    EXPECT_EQ(h.Text(), r.answer ? "L" : "") << r.what;
    // On success only the 'L' is appended and the cell now starts at column 5, leaving the comma
    // to be decided later. A refusal leaves text and cell as they were.
    EXPECT_EQ(h.cells[0].left, r.answer ? 5 : 0) << r.what;
  }
}

// The cut is measured from the right edge: 29 - 12 = 17 starts the 'N', and columns 10 to 16 are
// left for the 'I'. A capital width of 0 means none is known, and the cell stays whole.
TEST(ColumnSplits, CapitalWidthFromTheRight) {
  auto capital = [](int w) { return [=](LineHarness& h) { h.result.capital_width = w; }; };
  RunSplitCases(SplitCellAtBottomPeak, {
                                 {"'IN' by the capital width", 20, {{10, 16, "I", 30}, {17, 29, "N", 30}}, capital(12),
                                  1, "IN"},
                                 {"no capital decided yet", 20, {{10, 16, "I", 30}, {17, 29, "N", 30}}, capital(0), 0,
                                  ""},
                             });
}

}  // namespace
}  // namespace mirrit::travel::testing
