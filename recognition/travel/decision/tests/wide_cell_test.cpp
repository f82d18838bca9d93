#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/wide_cells.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// One cell of `blocks` glyph blocks 6 columns wide, rows 2..18, joined by
// one-column bridges at rows 9..10: the gap profile cuts it after each
// bridge, so piece k spans columns 2 + 7k .. 8 + 7k (the last ends at its
// block).
std::vector<std::string> TouchingBlocks(int blocks) {
  std::vector<Rect> rects;
  for (int k = 0; k < blocks; ++k) {
    const int left = 2 + 7 * k;
    rects.push_back({'A', left, 2, left + 5, 18});
    if (k + 1 < blocks) rects.push_back({'A', left + 6, 9, left + 6, 10});
  }
  return Draw(7 * blocks + 4, 22, rects);
}

int PieceRight(int k, int blocks) { return k + 1 < blocks ? 8 + 7 * k : 7 + 7 * k; }

TEST(WideCellRules, MembersRunInTheirOrder) {
  const std::vector<std::string> expected = {
      "DecideWideCellFromPieces", "SplitAtTopGapPieces",  "SplitAtBottomGapPieces",  "SplitWideCellAtInnerGapPeak",
      "SplitAtMiddleColumn",      "SplitAtDeepestTopGap", "SplitAtDeepestBottomGap", "SplitAtVerticalGapPeak",
      "SplitAtTypicalWidth",      "SplitAtTopGapJump",    "SplitAtFirstTopGapPeak",  "SplitAtTopEdgeRise",
      "SplitAtBottomGapJump"};
  ASSERT_EQ(static_cast<int>(expected.size()), kWideCellMemberCount);
  for (int k = 0; k < kWideCellMemberCount; ++k) EXPECT_EQ(kWideCellMembers[k].name, expected[k]);
}

TEST(WideCellRules, PiecesReadAsADigitRun) {
  struct Case {
    std::string pieces;
    std::string text;
  };
  const Case cases[] = {
      {"2024", "2024"}, {"47", "47"}, {"33", ""},  // two equal digits are not taken
      {"85", ""},                                  // nor a pair with an "8"
      {"2014", ""},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.pieces.size());
    LineHarness h(TouchingBlocks(n));
    for (int k = 0; k < n; ++k) h.ReadBox(0, 0, 2 + 7 * k, 2, PieceRight(k, n), 18, c.pieces.substr(k, 1), {30});
    LineContext ctx = h.CellUnderWay(0);
    h.result.current.score[0] = 100;
    const int answer = ReadPiecesAsDigits(ctx);
    EXPECT_EQ(answer, c.text.empty() ? 0 : 1) << c.pieces;
    EXPECT_EQ(h.Text(), c.text) << c.pieces;
    EXPECT_EQ(ctx.index, 0) << c.pieces;
    EXPECT_EQ(h.work.gap_pieces.count, n) << c.pieces;
  }
}

// A first piece read "G" at 67 is appended and the loop takes up the rest
// of the cell again from the second piece.
TEST(WideCellRules, CapitalGFirstKeepsTheRest) {
  LineHarness h(TouchingBlocks(2));
  h.ReadBox(0, 0, 2, 2, 8, 18, "G", {67});
  h.ReadBox(0, 0, 9, 2, 15, 18, "H", {30});
  LineContext ctx = h.CellUnderWay(0);
  h.result.current.score[0] = 100;
  EXPECT_EQ(DispatchWideCellRules(ctx, 0), 1);
  EXPECT_EQ(h.Text(), "G");
  EXPECT_EQ(ctx.index, -1);
  EXPECT_EQ(h.cells[0].left, 9);
}

// The group stops at the first member that answers: dispatching the cell
// reads exactly what the first member alone reads and decides the same.
TEST(WideCellRules, FirstAnsweringMemberStopsTheGroup) {
  struct Run {
    int answer;
    std::string text;
    int index;
    std::size_t calls;
  };
  auto run = [](bool whole_group) {
    LineHarness h(TouchingBlocks(2));
    h.ReadBox(0, 0, 2, 2, 8, 18, "G", {67});
    h.ReadBox(0, 0, 9, 2, 15, 18, "H", {30});
    LineContext ctx = h.CellUnderWay(0);
    h.result.current.score[0] = 100;
    const std::size_t before = h.Calls().size();
    const int answer = whole_group ? DispatchWideCellRules(ctx, 0) : kWideCellMembers[0].run(ctx, 0, 0);
    return Run{answer, h.Text(), ctx.index, h.Calls().size() - before};
  };
  const Run group = run(true), first = run(false);
  EXPECT_EQ(group.answer, 1);
  EXPECT_EQ(first.answer, 1);
  EXPECT_EQ(group.text, first.text);
  EXPECT_EQ(group.index, first.index);
  EXPECT_EQ(group.calls, first.calls);
}

TEST(WideCellRules, SmallOrConfidentCellsReachNoMember) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int ch;
    int score;
  };
  const Case cases[] = {
      {"a 4 x 6 cell", Draw(10, 10, {{'A', 2, 2, 5, 7}}), 0, 100},
      {"a confident capital narrower than 35", TouchingBlocks(4), 'H', 50},
      {"an 'A' read below 70 at the band top", Draw(30, 22, {{'A', 2, 1, 25, 18}}), 'A', 69},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows);
    LineContext ctx = h.CellUnderWay(0);
    h.result.current.score[0] = static_cast<int16_t>(c.score);
    const std::size_t calls = h.Calls().size();
    EXPECT_EQ(DispatchWideCellRules(ctx, c.ch), 0) << c.what;
    EXPECT_EQ(h.Calls().size(), calls) << c.what;
    EXPECT_EQ(h.work.gap_pieces.count, 0) << c.what;
  }
}

// The gap pieces of a TouchingBlocks cell as the digit reader leaves them.
void Pieces(LineHarness& h, const std::string& chars, const std::vector<int>& scores) {
  PieceSet& p = h.work.gap_pieces;
  p.count = static_cast<int>(chars.size());
  for (int k = 0; k < p.count; ++k) {
    p.left[k] = 2 + 7 * k;
    p.right[k] = PieceRight(k, p.count);
    p.ch[k] = chars[k];
    p.score[k] = scores[k];
  }
}

TEST(WideCellRules, PieceCountReadings) {
  struct Case {
    const char* what;
    std::string chars;
    std::vector<int> scores;
    std::string before;     // decided text
    std::string text;       // after the reading
    int cell_left;          // of the cell after the reading (2: not cut)
    std::string rest = "";  // the reading of pieces 2 on (four pieces), if any
  };
  const Case cases[] = {
      {"3 7 well read: the 3 and the rest", "37", {20, 25}, "", "3", 9},
      {"4 7 read poorly: both", "47", {40, 59}, "", "47", 2},
      {"( and 5", "(5", {30, 35}, "", "(5", 2},
      {"5 B 2 as read", "5B2", {30, 30, 30}, "", "5B2", 2},
      {"1 2 3 with a poor 1", "123", {45, 20, 20}, "", "", 2},
      {"I J after BE: the two and the rest", "IJ#Q", {20, 20, 90, 90}, "BE", "BEIJ", 16},
      {") I after BEI before a rest reading N: J I and the rest", ")I#Q", {60, 20, 90, 90}, "BEI", "BEIJI", 16, "N"},
      {") I after BEA before a rest reading N", ")I#Q", {60, 20, 90, 90}, "BEA", "BEA", 2, "N"},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.chars.size());
    LineHarness h(TouchingBlocks(n));
    LineContext ctx = h.CellUnderWay(0);
    h.result.current.score[0] = 100;
    for (int k = 0; k < static_cast<int>(c.before.size()); ++k) {
      h.result.text[k] = c.before[k];
      h.result.box[k] = CharBox{0, 2, 0, 18, 1, 17};
    }
    h.result.count = static_cast<int>(c.before.size());
    Pieces(h, c.chars, c.scores);
    if (!c.rest.empty()) h.ReadBox(0, 0, 16, 2, 28, 18, c.rest, {30});
    const int answer = n == 2   ? ReadTwoPieces(ctx, 0)
                       : n == 3 ? ReadThreePieces(ctx, 0, 0)
                                : ReadFourPieces(ctx, 0, LastChar(ctx));
    EXPECT_EQ(answer, c.text == c.before ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(h.cells[0].left, c.cell_left) << c.what;
  }
}

// Pieces "0" and "D" where the "0" reads "C" once its last column is
// dropped and the "D" still reads "D" with that column: the boundary moves
// one column left and the pieces read "C" and "D" (no digits: the digit
// reading appends nothing and leaves them for the readings by count).
TEST(WideCellRules, ZeroBeforeDReadsCD) {
  LineHarness h(TouchingBlocks(2));
  h.ReadBox(0, 0, 2, 2, 8, 18, "0", {40});
  h.ReadBox(0, 0, 9, 2, 14, 18, "D", {45});
  h.ReadBox(0, 0, 2, 2, 7, 18, "C", {25});
  h.ReadBox(0, 0, 8, 2, 14, 18, "D", {40});
  LineContext ctx = h.CellUnderWay(0);
  h.result.current.score[0] = 100;
  EXPECT_EQ(ReadPiecesAsDigits(ctx), 0);
  const PieceSet& p = h.work.gap_pieces;
  ASSERT_EQ(p.count, 2);
  EXPECT_EQ(p.ch[0], 'C');
  EXPECT_EQ(p.score[0], 25);
  EXPECT_EQ(p.ch[1], 'D');
  EXPECT_EQ(p.right[0], 7);
  EXPECT_EQ(p.left[1], 8);
}

// Four pieces whose first three read "W" together: the "W", and the fourth
// piece is taken up again as the rest of the cell.
TEST(WideCellRules, FourPiecesWithAWideW) {
  LineHarness h(TouchingBlocks(4));
  h.ReadBox(0, 0, 2, 2, 22, 18, "W", {40});
  LineContext ctx = h.CellUnderWay(0);
  Pieces(h, "VV#Q", {80, 80, 80, 80});
  EXPECT_EQ(ReadFourPieces(ctx, 0, 0), 1);
  EXPECT_EQ(h.Text(), "W");
  EXPECT_EQ(h.cells[0].left, 23);
  EXPECT_EQ(ctx.index, -1);
}

// A 40-column cell cut at its middle, column 22: "T" and "E" read well are
// appended at once; a capital beside an unreadable right part is left to
// later rules in the remembered cut and the narrow-pair memo.
TEST(WideCellRules, MiddleColumnSplit) {
  struct Case {
    const char* what;
    char left;
    int left_score;
    char right;
    int right_score;
    std::string text;
    int memo_valid;
  };
  const Case cases[] = {
      {"T and E", 'T', 30, 'E', 35, "TE", 0},
      {"B before a poor %", 'B', 25, '%', 50, "", 1},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(46, 22, {{'A', 2, 2, 41, 18}}));
    h.ReadBox(0, 0, 2, 2, 22, 18, std::string(1, c.left), {c.left_score});
    h.ReadBox(0, 0, 22, 2, 41, 18, std::string(1, c.right), {c.right_score});
    LineContext ctx = h.CellUnderWay(0);
    const int answer = SplitAtMiddleColumn(ctx, 0, 0);
    EXPECT_EQ(answer, c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, 0) << c.what;
    EXPECT_EQ(h.work.narrow_valid, c.memo_valid) << c.what;
    if (c.memo_valid != 0) {
      EXPECT_EQ(h.work.narrow_first_ch, c.left);
      EXPECT_EQ(h.work.narrow_second_ch, c.right);
      EXPECT_EQ(h.work.narrow_cut, 22);
      EXPECT_EQ(h.work.cut.column, 22);
      EXPECT_EQ(h.work.cut.ch, c.left);
    }
  }
}

// The deepest top gap of a cell with a notch over columns 11..12 (top gap 8
// from the cell's top) lies at column 12: the second cut is recorded there
// with the reading left of it, and nothing is decided.
TEST(WideCellRules, DeepestTopGapRecordsTheSecondCut) {
  LineHarness h(Draw(30, 22, {{'A', 2, 2, 10, 18}, {'A', 11, 10, 12, 18}, {'A', 13, 2, 21, 18}}));
  h.ReadBox(0, 0, 2, 2, 12, 18, "E", {33});
  LineContext ctx = h.CellUnderWay(0);
  EXPECT_EQ(SplitAtDeepestTopGap(ctx, 0, 0), 0);
  EXPECT_EQ(h.work.second_cut.column, 12);
  EXPECT_EQ(h.work.second_cut.ch, 'E');
  EXPECT_EQ(h.work.second_cut.score, 33);
  EXPECT_EQ(h.Text(), "");
}

}  // namespace
}  // namespace mirrit::travel::testing
