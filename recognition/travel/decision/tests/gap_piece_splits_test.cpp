// The wide-cell members that cut the current cell at the peaks of its top
// or bottom gap profile into piece sets of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/wide_cells.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"
#include "recognition/travel/decision/tests/window_reading.h"

namespace mirrit::travel::testing {
namespace {

// Blocks 6 columns wide from column 2, rows 2..18, each followed by a
// one-column bridge: at the bottom (rows 15..18) the bridges are notches of
// the top gap, at the top (rows 2..5) notches of the bottom gap.
std::vector<Rect> Blocks(int count, bool bridges_at_top) {
  std::vector<Rect> rects;
  for (int k = 0; k < count; ++k) {
    const int left = 2 + 7 * k;
    rects.push_back({'A', left, 2, left + 5, 18});
    if (k + 1 < count) {
      rects.push_back(bridges_at_top ? Rect{'A', left + 6, 2, left + 6, 5} : Rect{'A', left + 6, 15, left + 6, 18});
    }
  }
  return rects;
}

struct Span {
  int left, right;
};

// The pieces the profile cuts cell 0 into, as the rule will cut it.
std::vector<Span> PiecesOf(LineHarness& h, bool top_gap) {
  LineContext ctx = h.Context();
  const CharCell& c = h.cells[0];
  int first[16], last[16];
  const int n = top_gap ? SplitAtTopGapPeaks(ctx, c.left, c.top, c.right, c.bottom, 0, first, last)
                        : SplitAtBottomGapPeaks(ctx, c.left, c.top, c.right, c.bottom, 0, first, last);
  std::vector<Span> spans;
  for (int k = 0; k < n; ++k) spans.push_back({first[k], last[k]});
  return spans;
}

struct PieceCase {
  const char* what;
  std::string chars;  // ' ' leaves the piece unscripted
  std::vector<int> scores;
  std::string text;
  int left_after;  // the cell's left after the rule
};

void RunPieceCase(const PieceCase& c, bool top_gap, int (*rule)(LineContext&, int, int)) {
  const int n = static_cast<int>(c.chars.size());
  LineHarness h(Draw(7 * n + 4, 22, Blocks(n, !top_gap)));
  const std::vector<Span> spans = PiecesOf(h, top_gap);
  ASSERT_EQ(static_cast<int>(spans.size()), n) << c.what;
  for (int k = 0; k < n; ++k) {
    if (c.chars[k] != ' ') ReadWindow(h, 0, spans[k].left, spans[k].right, c.chars.substr(k, 1), {c.scores[k]});
  }
  LineContext ctx = h.CellUnderWay(0);
  h.result.current.score[0] = 90;
  h.result.capital_top = 2;
  EXPECT_EQ(rule(ctx, 0, 0), c.text.empty() ? 0 : 1) << c.what;
  EXPECT_EQ(h.Text(), c.text) << c.what;
  EXPECT_EQ(h.cells[0].left, c.left_after) << c.what;
  for (int k = 0; k < static_cast<int>(c.text.size()) && k < n; ++k) {
    EXPECT_EQ(h.result.box[k].left, spans[k].left) << c.what << " piece " << k;
  }
}

TEST(WideCellRulesGapPieces, TopGapPieces) {
  const PieceCase cases[] = {
      {"K and 0", "K0", {40, 45}, "K0", 2},
      {"K and a poor 0", "K0", {40, 55}, "", 2},
      {"two plus signs before two more pieces", "++  ", {10, 15, 0, 0}, "++", 16},
      {"M and two capitals", "MBE", {60, 30, 40}, "MBE", 2},
      {"three small letters, the middle one like its neighbour", "aan", {30, 30, 30}, "", 2},
  };
  for (const PieceCase& c : cases) RunPieceCase(c, true, SplitAtTopGapPieces);
}

TEST(WideCellRulesGapPieces, BottomGapPieces) {
  const PieceCase cases[] = {
      {"slash and A", "/A", {60, 25}, "/A", 2},
      {"slash and a poor A", "/A", {60, 35}, "", 2},
      {"N 0 L with a poor N", "N0L", {60, 30, 35}, "N0L", 2},
      {"N 0 L with a poor L", "N0L", {60, 30, 45}, "", 2},
      {"two capitals and the rest", "AB ", {20, 25, 0}, "AB", 16},
  };
  for (const PieceCase& c : cases) RunPieceCase(c, false, SplitAtBottomGapPieces);
}

// Five or more bottom-gap pieces are not read one by one: a first piece
// (2..9) that re-reads as "(" at 20 is split off when the bottom gap jumps
// by more than 4 after it (column 9 reaches the bottom row, column 10 of
// the two-column first bridge does not); the rest starts after the bridge.
TEST(WideCellRulesGapPieces, BracketBeforeManyBottomGapPieces) {
  for (const bool jump : {true, false}) {
    std::vector<Rect> rects = {{'A', 2, 2, 8, 18}, {'A', 9, 2, 10, 5}, {'A', 9, 18, 9, 18}};
    if (!jump) rects.push_back({'A', 10, 18, 10, 18});
    for (int left = 11; left < 40; left += 7) {
      rects.push_back({'A', left, 2, left + 5, 18});
      rects.push_back({'A', left + 6, 2, left + 6, 5});
    }
    rects.push_back({'A', 46, 2, 51, 18});
    LineHarness h(Draw(56, 22, rects));
    const std::vector<Span> spans = PiecesOf(h, false);
    ASSERT_GE(spans.size(), 5u);
    ASSERT_EQ(spans[0].right, 9);
    ReadWindow(h, 0, spans[0].left, spans[0].right, "(", {20});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitAtBottomGapPieces(ctx, 0, 0), jump ? 1 : 0);
    EXPECT_EQ(h.Text(), jump ? "(" : "");
    EXPECT_EQ(h.cells[0].left, jump ? spans[1].left : 2);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
