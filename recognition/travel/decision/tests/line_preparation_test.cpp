/*
 * Tests the work done on a line and its cells around the deciding of characters: the typical
 * width, a first reading of the cells, the reset of per-cell state, and the cuts that trim or
 * divide a cell. Apart from the width test, which builds bare cells, the tests draw a line or give
 * its boxes to a LineHarness and take a LineContext from it. The routines change the harness's
 * cells, result and work state in place, so a test plants values there first, then calls the
 * routine and checks what moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/line_preparation.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(LineDecisionPreparation, TypicalWidthOfTheCells) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    int typical;
  };
  // The answer is not simply the most frequent width: 20, 21, 20, 19, 35 must give 21, although 20
  // occurs twice. When every cell is narrower than 5 the result is 299, which is none of the
  // cells' widths.
  const Case cases[] = {
      {"all cells narrower than 5", {2, 3, 4, 4}, 299},
      {"ties go to the larger width", {9, 9, 10, 40}, 10},
      {"a narrow peak gives way to the largest width", {6, 6, 6, 6, 6, 30}, 30},
      {"a narrow peak gives way to a frequent width below 12",
       {7, 7, 7, 7, 7, 7, 7, 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
        7, 7, 7, 7, 7, 7, 7, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
       11},
      {"a common width, the last of equal sums", {20, 21, 20, 19, 35}, 21},
  };
  for (const Case& c : cases) {
    std::vector<CharCell> cells;
    for (int w : c.widths) cells.push_back(CharCell{0, 0, 0, 0, static_cast<int16_t>(w), 10, 0, 0, {1}});
    // Left and right stay 0, so the estimate has to come from the stored width, the fifth field,
    // and not from the box.
    LineResult result{};
    EstimateTypicalWidth(cells.data(), static_cast<int>(cells.size()), result);
    EXPECT_EQ(result.typical_width, c.typical) << c.what;
  }
}

TEST(LineDecisionPreparation, PrepassSkipsLowCellsAndCountsCodeCharacters) {
  LineHarness h(60, 20, {{2, 2, 9, 8}, {12, 1, 19, 18}, {22, 1, 29, 18}, {32, 1, 39, 18}});
  h.ReadEachCell("AB<b");
  LineContext ctx = h.Context();
  h.result.code_char_count = 0;
  PreclassifyCells(ctx);
  EXPECT_EQ(h.cells[0].prepass_char, 0);  // 7 rows high
  EXPECT_EQ(h.cells[1].prepass_char, 'B');
  EXPECT_EQ(h.cells[1].best_score, 20);
  EXPECT_EQ(h.result.code_char_count, 2);  // "B" and "<"
  // No classifier call for this box shows that the low cell is skipped before reading, not read
  // and then discarded.
  EXPECT_EQ(h.CallsFor(0, 0, 2, 2, 9, 8), 0);
}

TEST(LineDecisionPreparation, CellStateIsResetAndMergedBoxesMeasured) {
  LineHarness h(60, 30, {{2, 4, 9, 18}, {12, 1, 19, 20}, {22, 6, 29, 25}, {32, 3, 39, 18}});
  LineContext ctx = h.Context();
  // Leftovers as an earlier cell could leave them. If one survived the reset, this cell would be
  // judged by readings or pieces that belong to another box.
  h.result.lookahead.score[0] = 5;
  h.result.pair.extra[3] = 1;
  h.result.recut_flag = 1;
  h.work.top_gap_pieces.count = 3;
  h.work.narrow_valid = 1;
  PrepareCellState(ctx, 0);
  EXPECT_EQ(h.result.lookahead.score[0], 200);
  EXPECT_EQ(h.result.pair.extra[3], 0);
  EXPECT_EQ(h.result.recut_flag, 0);
  EXPECT_EQ(h.result.cell_start, 1);
  EXPECT_EQ(h.work.top_gap_pieces.count, 0);
  EXPECT_EQ(h.work.narrow_valid, 0);
  EXPECT_EQ(h.work.cut.column, -1);
  EXPECT_EQ(h.work.second_cut.score, 500);
  // The merged boxes are the union of neighbouring cells. Cells 0 and 1 span columns 2..19, so 19
  // - 2 + 1 = 18, and rows 1..20, so the height is 20. The third cell lowers the bottom to 25, and
  // four cells reach column 39, which gives 39 - 2 + 1 = 38.
  EXPECT_EQ(h.work.pair_width, 18);
  EXPECT_EQ(h.work.pair_top, 1);
  EXPECT_EQ(h.work.pair_height, 20);
  EXPECT_EQ(h.work.triple_bottom, 25);
  EXPECT_EQ(h.work.quad_width, 38);
  // At the last cell the merged boxes keep their values.
  PrepareCellState(ctx, 3);
  EXPECT_EQ(h.work.quad_width, 38);
}

// Cell 0 of four: a main part on rows 0..15, a speck two rows high starting
// at `speck_top`; the last decided box ends at row 15.
TEST(LineDecisionPreparation, CutBelowBaselineDropsAPartHangingFarBelow) {
  struct Case {
    const char* what;
    int speck_top;
    int bottom_after;
  };
  // The speck is two rows high, so tops of 22 and 17 put its last row at 23 and 18, which is 8 and
  // 3 rows below row 15. Only the far one is dropped and the bottom returns to 15; the near one
  // stays part of the character.
  const Case cases[] = {
      {"speck 8 rows below the baseline", 22, 15},
      {"speck right after one blank row, 3 rows below", 17, 18},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(30, std::string(40, '.'));
    for (int y = 0; y <= 15; ++y) rows[y].replace(0, 8, "AAAAAAAA");
    for (int y = c.speck_top; y <= c.speck_top + 1; ++y) rows[y].replace(5, 2, "AA");
    for (int y = 2; y <= 15; ++y) {
      rows[y].replace(12, 6, "BBBBBB");
      rows[y].replace(20, 6, "CCCCCC");
      rows[y].replace(28, 6, "DDDDDD");
    }
    LineHarness h(rows);
    LineContext ctx = h.Context();
    h.result.count = 1;
    h.result.text[0] = 'A';
    // CharBox runs left, top, right, bottom, width, height, while CharCell puts right before top.
    // This box covers rows 0..15.
    h.result.box[0] = CharBox{0, 0, 0, 15, 1, 16};
    CutBelowBaseline(ctx, 0);
    EXPECT_EQ(h.cells[0].bottom, c.bottom_after) << c.what;
    // Height is stored beside top and bottom, so a cut that moves the bottom must update it too.
    EXPECT_EQ(h.cells[0].height, h.cells[0].bottom - h.cells[0].top + 1) << c.what;
  }
}

TEST(LineDecisionPreparation, DropRaisedTopCutsTheUpperPart) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (int y = 10; y <= 23; ++y) rows[y].replace(0, 6, "AAAAAA");
  for (int y = 0; y <= 1; ++y) rows[y].replace(10, 4, "BBBB");
  // Rows 2 and 3 are blank between the small upper part and the body. Dropping the upper part
  // moves the top from 0 to 4, and the height becomes 29 - 4 + 1 = 26.
  for (int y = 4; y <= 29; ++y) rows[y].replace(9, 6, "BBBBBB");
  for (int y = 10; y <= 23; ++y) rows[y].replace(20, 6, "CCCCCC");
  LineHarness h(rows);
  LineContext ctx = h.Context();
  h.result.count = 1;
  h.result.text[0] = 'H';
  DropRaisedTop(ctx, 1);
  EXPECT_EQ(h.cells[1].top, 4);
  EXPECT_EQ(h.cells[1].height, 26);
  // After a narrow last character nothing moves.
  LineHarness narrow(rows);
  LineContext narrow_ctx = narrow.Context();
  narrow.result.count = 1;
  narrow.result.text[0] = 'I';
  DropRaisedTop(narrow_ctx, 1);
  EXPECT_EQ(narrow.cells[1].top, 0);
}

// Cells read outside the array are absent: after a peel at cell 0 the index
// stands at -1 with text decided, and no routine may read cell -1.
TEST(LineDecisionPreparation, CellBeforeTheFirstIsAbsent) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (int y = 0; y <= 29; ++y) rows[y].replace(2, 12, "AAAAAAAAAAAA");
  for (int y = 10; y <= 23; ++y) rows[y].replace(20, 6, "BBBBBB");
  LineHarness h(rows);
  LineContext ctx = h.Context();
  h.result.count = 1;
  h.result.text[0] = 'H';
  EXPECT_EQ(CutCellAt(ctx, 8), 1);
  // The cut keeps columns 8..13 in cell 0 and steps the index back by one, so that adding one
  // arrives at cell 0 again, now holding the remainder.
  EXPECT_EQ(ctx.index, -1);
  EXPECT_EQ(CellAt(ctx, ctx.index), nullptr);
  EXPECT_EQ(h.cells[0].left, 8);
  DropRaisedTop(ctx, 0);  // reads cell -1: absent, nothing moves
  EXPECT_EQ(h.cells[0].top, 0);
  // Three entries after the last cell can still be read, at count, count + 1 and count + 2; the
  // next index is absent.
  EXPECT_EQ(CellAt(ctx, h.count + 2), &h.cells[h.count + 2]);
  EXPECT_EQ(CellAt(ctx, h.count + 3), nullptr);
}

TEST(LineDecisionPreparation, CutsThatDoNotAdvancePass) {
  std::vector<std::string> rows(12, std::string(20, '.'));
  for (int y = 0; y <= 11; ++y) rows[y].replace(2, 6, "AAAAAA");
  struct Case {
    const char* what;
    int column;
    int answer;
    int left_after;
  };
  // The ink covers columns 2..7, and only a column that leaves something on both sides is
  // accepted. A refused cut must change neither index nor left: stepping back without narrowing
  // the cell would bring up the same box again.
  const Case cases[] = {
      {"at the cell's left", 2, 0, 2},
      {"left of the cell", 0, 0, 2},
      {"past the cell's right", 8, 0, 2},
      {"inside the cell", 5, 1, 5},
  };
  for (const Case& c : cases) {
    LineHarness h(rows);
    LineContext ctx = h.Context();
    EXPECT_EQ(CutCellAt(ctx, c.column), c.answer) << c.what;
    EXPECT_EQ(ctx.index, c.answer == 1 ? -1 : 0) << c.what;
    EXPECT_EQ(h.cells[0].left, c.left_after) << c.what;
  }
  // A cut beyond the cell's own ink (only another label there) passes too.
  std::vector<std::string> shared(12, std::string(20, '.'));
  for (int y = 0; y <= 11; ++y) shared[y].replace(2, 3, "AAA");
  for (int y = 0; y <= 5; ++y) shared[y].replace(5, 4, "BBBB");
  LineHarness h(shared);
  h.cells[0].right = 8;  // the segmentation left B's columns in A's box
  LineContext ctx = h.Context();
  // Column 6 lies inside the widened box 2..8, but A's ink ends at column 4, so the right part
  // would hold nothing of this cell. The box alone is therefore not enough to accept a cut.
  EXPECT_EQ(CutCellAt(ctx, 6), 0);
  EXPECT_EQ(h.cells[0].left, 2);
}

}  // namespace
}  // namespace mirrit::travel::testing
