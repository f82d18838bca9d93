// The wide-cell members that cut at one column of a gap profile: the
// deepest bottom gap, the first top-gap jump and the drop of the top edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/wide_cells.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"
#include "recognition/travel/decision/tests/window_reading.h"

namespace mirrit::travel::testing {
namespace {

// A "P" (stem 2..3, bowl 4..9 whose last column ends higher) touching a
// block 10..19: the deepest bottom gap lies at column 9. On a line of its
// own the "P" read at 30 is split off; as the first of two cells it needs a
// score below 25.
TEST(WideCellRulesGapColumns, DeepestBottomGapSplitsP) {
  struct Case {
    const char* what;
    bool second_cell;
    std::string text;
    int left_after;
  };
  const Case cases[] = {
      {"single cell", false, "P", 10},
      {"first of two cells", true, "", 2},
  };
  for (const Case& c : cases) {
    std::vector<Rect> rects = {{'A', 2, 2, 3, 18}, {'A', 4, 2, 8, 9}, {'A', 9, 2, 9, 6}, {'A', 10, 2, 19, 18}};
    if (c.second_cell) rects.push_back({'B', 24, 2, 27, 18});
    LineHarness h(Draw(32, 22, rects));
    ReadWindow(h, 0, 2, 9, "P", {30});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtDeepestBottomGap(ctx, 0, 0), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(h.cells[0].left, c.left_after) << c.what;
    if (!c.text.empty()) {
      EXPECT_EQ(h.result.box[0].right, 9);
      EXPECT_EQ(ctx.index, -1);
    }
  }
}

// A "3" (columns 2..12 from row 2) touching a character whose top lies
// `rise` rows lower: the first top-gap jump is at column 13. A rise of 6
// puts the "3" one column short of the jump; a rise of 5 ends it there.
TEST(WideCellRulesGapColumns, TopGapJumpThree) {
  struct Case {
    int rise;
    int head_right;
  };
  for (const Case c : {Case{6, 12}, Case{5, 13}}) {
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 12, 18}, {'A', 13, 2 + c.rise, 24, 18}}));
    ReadWindow(h, 0, 2, 13, "3", {40});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtTopGapJump(ctx, 0, 0), 1) << c.rise;
    EXPECT_EQ(h.Text(), "3") << c.rise;
    EXPECT_EQ(h.result.box[0].right, c.head_right) << c.rise;
    EXPECT_EQ(h.cells[0].left, c.head_right + 1) << c.rise;
  }
}

// An "L" (stem 2..4, foot 5..9 from row 15) before a character whose top
// edge rises at column 10: split off only when the ten columns from the
// drop share the drop column's profile, inside the cell. A cell ending on
// the band's last column has fewer than ten columns there.
TEST(WideCellRulesGapColumns, TopEdgeRiseL) {
  struct Case {
    const char* what;
    int band_width;
    std::vector<Rect> right_part;
    std::string text;
  };
  const Case cases[] = {
      {"flat for ten columns", 26, {{'A', 10, 2, 21, 18}}, "L"},
      {"a notch within ten columns", 26, {{'A', 10, 2, 15, 18}, {'A', 16, 5, 16, 18}, {'A', 17, 2, 21, 18}}, ""},
      {"the cell ends on the band's last column", 18, {{'A', 10, 2, 17, 18}}, ""},
  };
  for (const Case& c : cases) {
    std::vector<Rect> rects = {{'A', 2, 2, 4, 18}, {'A', 5, 15, 9, 18}};
    rects.insert(rects.end(), c.right_part.begin(), c.right_part.end());
    LineHarness h(Draw(c.band_width, 22, rects));
    ReadWindow(h, 0, 2, 9, "L", {20});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtTopEdgeRise(ctx, 0, 0), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// Two blocks (2..21 and 23..46) joined by a bridge at column 22: with a
// typical width of 20 the cut lies at column 22 and the first 20 columns
// are read, and the rest starts at the bridge, where the top edge drops.
TEST(WideCellRulesTypicalWidth, CutsOneTypicalWidth) {
  struct Case {
    const char* what;
    int ch;
    RememberedCut cut;
    std::string text;
    int head_right;  // of the appended box
    int left_after;  // of the cell
  };
  const Case cases[] = {
      {"an A before the rest", 0, {-1, -1, 500}, "A", 21, 22},
      {"an A when the cell reads N", 'N', {-1, -1, 500}, "", 0, 2},
      {"a capital cut remembered 25 better", 0, {12, 'E', 15}, "E", 11, 12},
      {"a capital cut remembered 20 better", 0, {12, 'E', 20}, "A", 21, 22},
      {"a remembered cut at the cell's left: no empty head", 0, {2, 'A', 10}, "", 0, 2},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(50, 22, {{'A', 2, 2, 21, 18}, {'A', 22, 9, 22, 10}, {'A', 23, 2, 46, 18}}));
    ReadWindow(h, 0, 2, 21, "A", {40});
    LineContext ctx = h.CellUnderWay(0);
    h.result.typical_width = 20;
    h.result.current.score[0] = 90;
    h.work.cut = c.cut;
    EXPECT_EQ(SplitAtTypicalWidth(ctx, c.ch, 0), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(h.cells[0].left, c.left_after) << c.what;
    if (!c.text.empty()) {
      EXPECT_EQ(h.result.box[0].right, c.head_right) << c.what;
      EXPECT_EQ(h.result.box[0].left, 2) << c.what;
      EXPECT_EQ(ctx.index, -1) << c.what;
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// A left part (columns 2..6) and a right part (8..20) joined by column 7,
// which holds ink only at its top and bottom: the inner blank run peaks
// there and the cut lies at column 7.
TEST(WideCellRulesGapPeaks, InnerGapPeak) {
  struct Case {
    const char* what;
    std::vector<Rect> left_part;  // with the joint column
    int right_top;
    std::string left_reading;
    int left_score;
    std::string right_reading;
    int right_score;
    std::string text;
    int left_after;
  };
  const std::vector<Rect> stem = {{'A', 2, 2, 6, 18}, {'A', 7, 2, 7, 3}, {'A', 7, 17, 7, 18}};
  const Case cases[] = {
      {"I before an E level with it", stem, 2, "I", 25, "E", 30, "I", 8},
      {"I before an E three rows lower", stem, 5, "I", 25, "E", 30, "", 2},
      {"a low mark six rows high before a B",
       {{'A', 2, 12, 6, 18}, {'A', 7, 12, 7, 12}, {'A', 7, 18, 7, 18}},
       2,
       ".",
       20,
       "B",
       40,
       "B",
       2},
      {"a mark seven rows high before a B",
       {{'A', 2, 11, 6, 18}, {'A', 7, 11, 7, 11}, {'A', 7, 18, 7, 18}},
       2,
       ".",
       20,
       "B",
       40,
       "",
       2},
  };
  for (const Case& c : cases) {
    std::vector<Rect> rects = c.left_part;
    rects.push_back({'A', 8, c.right_top, 20, 18});
    LineHarness h(Draw(24, 22, rects));
    ReadWindow(h, 0, 2, 7, c.left_reading, {c.left_score});
    ReadWindow(h, 0, 8, 20, c.right_reading, {c.right_score});
    LineContext ctx = h.CellUnderWay(0);
    h.result.current.score[0] = 90;
    EXPECT_EQ(SplitWideCellAtInnerGapPeak(ctx, 0, 0), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(h.cells[0].left, c.left_after) << c.what;
    // The mark yields no character: the "B" covers the right part alone.
    if (!c.text.empty()) {
      EXPECT_EQ(h.result.box[0].left, c.text == "B" ? 8 : 2) << c.what;
    }
  }
}

// A dash (its left end two rows taller) touching a block: the summed gap
// profile peaks at the dash's last column 8. After an "E" the dash is split
// off when the block runs on at least 41 columns past the cut.
TEST(WideCellRulesGapPeaks, DashAfterE) {
  for (const int right : {49, 48}) {
    LineHarness h(Draw(54, 22, {{'A', 2, 8, 3, 11}, {'A', 4, 9, 8, 10}, {'A', 9, 2, right, 18}}));
    ReadWindow(h, 0, 2, 8, "-", {30});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtVerticalGapPeak(ctx, 0, 'E'), right == 49 ? 1 : 0) << right;
    EXPECT_EQ(h.Text(), right == 49 ? "-" : "") << right;
    EXPECT_EQ(h.cells[0].left, right == 49 ? 9 : 2) << right;
  }
}

// Two blocks joined by a bridge at column 15 (a 28-column cell) that read
// as two "<" once the top row is left out: taken when the cell is 2 to 2.5
// capital widths wide.
TEST(WideCellRulesGapPeaks, TwoLessThanSignsFromOneRowLower) {
  for (const int capital_width : {12, 10}) {
    LineHarness h(Draw(34, 22, {{'A', 2, 2, 14, 18}, {'A', 15, 9, 15, 10}, {'A', 16, 2, 29, 18}}));
    ReadWindow(h, 0, 2, 15, "(", {70});
    h.ReadBox(0, 0, 2, 3, 15, 18, "<", {30});
    h.ReadBox(0, 0, 15, 3, 29, 18, "<", {35});
    LineContext ctx = h.CellUnderWay(0);
    h.result.capital_width = capital_width;
    EXPECT_EQ(SplitAtVerticalGapPeak(ctx, 0, 0), capital_width == 12 ? 1 : 0) << capital_width;
    EXPECT_EQ(h.Text(), capital_width == 12 ? "<<" : "") << capital_width;
    if (capital_width == 12) {
      EXPECT_EQ(h.result.box[0].right, 15);
      EXPECT_EQ(h.result.box[1].left, 16);
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// A wide cell that starts on the band's first column or ends on its last,
// with every window of it reading as one character: the whole wide-cell
// group reads no window outside the cell and appends nothing outside the
// band, whatever member decides.
TEST(WideCellRulesEdges, CellsOnTheBandsEdges) {
  for (const bool at_left : {true, false}) {
    for (const char* reading : {"I", "C", "G", "0", "S", "-", "W", "L", "3", "E", "T", "M", "(", ")", "P", "U", "8"}) {
      for (const int score : {30, 60, 75}) {
        const int L = at_left ? 0 : 12;
        LineHarness h(Draw(42, 22,
                           {{'A', L, 2, L + 11, 18},
                            {'A', L + 12, 9, L + 12, 10},
                            {'A', L + 13, 6, L + 20, 18},
                            {'A', L + 21, 2, L + 29, 18}}));
        ASSERT_EQ(h.cells[0].left, L);
        for (int a = L; a <= L + 29; ++a) {
          for (int b = a; b <= L + 29; ++b) ReadWindow(h, 0, a, b, reading, {score});
        }
        LineContext ctx = h.CellUnderWay(0);
        h.result.typical_width = 10;
        h.result.capital_width = 10;
        h.result.digit_width = 10;
        h.result.current.score[0] = 90;
        const std::size_t before = h.Calls().size();
        DispatchWideCellRules(ctx, 0);
        for (std::size_t k = before; k < h.Calls().size(); ++k) {
          const ScriptedCall& call = h.Calls()[k];
          EXPECT_GE(call.left, L) << reading;
          EXPECT_LE(call.right, L + 29) << reading;
        }
        for (int k = 0; k < h.result.count; ++k) {
          EXPECT_GE(h.result.box[k].left, 0) << reading;
          EXPECT_LT(h.result.box[k].right, h.width) << reading;
          EXPECT_LE(h.result.box[k].left, h.result.box[k].right) << reading;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// An "F" (stem 2..4, arm 5..9) before a notch at column 10 (ink from row 8)
// and a block 11..22: the first top-gap peak from column 5 lies at column
// 10; the "F" is split off there when read at 30 or better.
TEST(WideCellRulesGapColumns, FirstTopGapPeakF) {
  for (const int score : {30, 31}) {
    LineHarness h(Draw(26, 22, {{'A', 2, 2, 4, 18}, {'A', 5, 2, 9, 4}, {'A', 10, 8, 10, 18}, {'A', 11, 2, 22, 18}}));
    ReadWindow(h, 0, 2, 10, "F", {score});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtFirstTopGapPeak(ctx, 0, 0), score <= 30 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score <= 30 ? "F" : "") << score;
    EXPECT_EQ(h.cells[0].left, score <= 30 ? 11 : 2) << score;
  }
}

// A "C" (2..8) whose bottom gap jumps at column 9 under a top bar: when the
// gap pieces' first piece read it poorly (above 45), the better reading
// moves the pieces' first boundary to the jump and the "C" is split off.
TEST(WideCellRulesGapColumns, BottomGapJumpC) {
  for (const int first_piece_score : {50, 45}) {
    LineHarness h(Draw(26, 22, {{'A', 2, 2, 8, 18}, {'A', 9, 2, 12, 3}, {'A', 13, 2, 20, 18}}));
    ReadWindow(h, 0, 2, 8, "C", {20});
    LineContext ctx = h.CellUnderWay(0);
    PieceSet& p = h.work.gap_pieces;
    p.count = 2;
    p.left[0] = 2, p.right[0] = 11, p.ch[0] = 'C', p.score[0] = first_piece_score;
    p.left[1] = 12, p.right[1] = 20, p.ch[1] = 'D', p.score[1] = 40;
    const bool split = first_piece_score > 45;
    EXPECT_EQ(SplitAtBottomGapJump(ctx, 0, 0), split ? 1 : 0);
    EXPECT_EQ(h.Text(), split ? "C" : "");
    EXPECT_EQ(h.cells[0].left, split ? 9 : 2);
    EXPECT_EQ(p.right[0], split ? 8 : 11);
    EXPECT_EQ(p.left[1], split ? 9 : 12);
    EXPECT_EQ(p.score[0], split ? 20 : first_piece_score);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// A "(" (2..9) whose inner gap peaks at column 10, in a cell 89 wide: the
// window of twice its width (2..18) is read, and a "0" below 30 there is
// taken (reading it as a digit records its width as the digit width).
TEST(WideCellRulesGapPeaks, BracketWidenedToAZero) {
  for (const int zero_score : {29, 30}) {
    LineHarness h(Draw(94, 22, {{'A', 2, 2, 9, 18}, {'A', 10, 2, 10, 3}, {'A', 10, 17, 10, 18}, {'A', 11, 2, 90, 18}}));
    ReadWindow(h, 0, 2, 10, "(", {40});
    ReadWindow(h, 0, 2, 18, "0", {zero_score});
    LineContext ctx = h.CellUnderWay(0);
    const bool zero = zero_score < 30;
    EXPECT_EQ(SplitWideCellAtInnerGapPeak(ctx, 0, 0), zero ? 1 : 0) << zero_score;
    EXPECT_EQ(h.Text(), zero ? "0" : "") << zero_score;
    EXPECT_EQ(h.cells[0].left, zero ? 19 : 2) << zero_score;
    EXPECT_EQ(h.result.digit_width, 17) << zero_score;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// A ")" read left of the vertical-gap peak at column 20 of a cell 2..30,
// with a "0" right of it: the window of twice its width would end at
// column 37, past the cell. It is clipped to the cell (2..30) and read
// there; an "X" gives no cut past the cell, any other reading takes the
// bracket's place for the later tests (an "S" above a step in the bottom
// gap is split off at the peak).
TEST(WideCellRulesGapPeaks, DoubledBracketWindowClippedToTheCell) {
  for (const char* doubled : {"X", "S"}) {
    LineHarness h(
        Draw(44, 22, {{'A', 2, 2, 19, 18}, {'A', 20, 9, 20, 10}, {'A', 21, 2, 30, 18}, {'B', 34, 2, 40, 18}}));
    ReadWindow(h, 0, 2, 20, ")", {20});
    ReadWindow(h, 0, 20, 30, "0", {30});
    ReadWindow(h, 0, 2, 30, doubled, {10});
    LineContext ctx = h.CellUnderWay(0);
    const std::size_t before = h.Calls().size();
    const bool s = std::string(doubled) == "S";
    EXPECT_EQ(SplitAtVerticalGapPeak(ctx, 0, 0), s ? 1 : 0) << doubled;
    EXPECT_EQ(h.Text(), s ? "S" : "") << doubled;
    EXPECT_EQ(h.cells[0].left, s ? 21 : 2) << doubled;
    for (std::size_t k = before; k < h.Calls().size(); ++k) EXPECT_LE(h.Calls()[k].right, 30) << doubled;
    for (int k = 0; k < h.result.count; ++k) EXPECT_LE(h.result.box[k].right, 30) << doubled;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
