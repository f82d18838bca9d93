#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/cell_pair.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

void Current(LineHarness& h, LineContext& ctx, int ch, int score) {
  ctx.current.ch = ch;
  h.result.current.score[0] = static_cast<int16_t>(score);
}

TEST(CellPairRules, MembersRunInTheirOrder) {
  const std::vector<std::string> expected = {"ResolveRPair",      "ResolveCharWidthPair", "MergeTouchingPair",
                                             "MergeLowScorePair", "SplitOverlapPair",     "SplitTouchingPair"};
  ASSERT_EQ(static_cast<int>(expected.size()), kCellPairMemberCount);
  for (int k = 0; k < kCellPairMemberCount; ++k) EXPECT_EQ(kCellPairMembers[k].name, expected[k]);
}

TEST(CellPairRules, TheLastCellPasses) {
  LineHarness h(Draw(30, 22, {{'A', 2, 2, 9, 18}, {'B', 10, 2, 17, 18}}));
  h.Read("AB", "M", {10});
  LineContext ctx = h.CellUnderWay(1);
  Current(h, ctx, 'r', 50);
  EXPECT_EQ(DecideCellPair(ctx, 'r'), 0);
  EXPECT_EQ(h.Text(), "");
}

// Two cells overlapping in columns 10..13 (the first above, the second
// below); without a pair reading they are cut in the middle, column 12.
std::vector<std::string> OverlappingPair() { return Draw(30, 22, {{'A', 2, 2, 13, 10}, {'B', 10, 11, 21, 18}}); }

TEST(CellPairRules, OverlappingPairSplitInTheMiddle) {
  struct Case {
    const char* what;
    int cur;
    char left;
    int left_score;
    char right;
    int right_score;
    std::string text;
  };
  const Case cases[] = {
      {"'7' whose halves read Z and S", '7', 'Z', 30, 'S', 50, "ZS"},
      {"Z and S need one half under 40", '7', 'Z', 45, 'S', 50, ""},
      {"Z and S only for a '7'", 'x', 'Z', 30, 'S', 50, ""},
      {"f and l are two characters", 'x', 'f', 40, 'l', 50, "fl"},
  };
  for (const Case& c : cases) {
    LineHarness h(OverlappingPair());
    h.ReadBox(0, 1, 2, 2, 12, 18, std::string(1, c.left), {c.left_score});
    h.ReadBox(0, 1, 13, 2, 21, 18, std::string(1, c.right), {c.right_score});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, c.cur, 60);
    const int answer = DecideCellPair(ctx, c.cur);
    EXPECT_EQ(answer, c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.text.empty() ? 0 : 1) << c.what;
  }
}

// A stroke touching the next cell over twice the typical width: the first
// character is cut at the typical width and the next cell loses those
// columns but keeps its right edge.
TEST(CellPairRules, DoubleWidthStrokeCutAtTheTypicalWidth) {
  LineHarness h(Draw(30, 22, {{'A', 2, 2, 7, 18}, {'B', 8, 2, 17, 18}}));
  h.ReadBox(0, 1, 2, 2, 9, 18, "H", {30});
  LineContext ctx = h.CellUnderWay(0);
  h.result.typical_width = 8;
  Current(h, ctx, 'I', 60);
  EXPECT_EQ(DecideCellPair(ctx, 'I'), 1);
  EXPECT_EQ(h.Text(), "H");
  EXPECT_EQ(h.result.box[0].right, 9);
  EXPECT_EQ(ctx.index, 0);
  EXPECT_EQ(h.cells[1].left, 10);
  EXPECT_EQ(h.cells[1].right, 17);
  EXPECT_EQ(h.cells[1].width, 8);
}

TEST(CellPairRules, ColonAtTheBandTopWithALevelNeighbourReadsADigit) {
  for (const int score : {54, 55}) {
    LineHarness h(Draw(30, 22, {{'A', 2, 0, 4, 17}, {'B', 6, 0, 9, 17}, {'C', 14, 0, 21, 17}}));
    h.Read("AB", "8", {score});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, ':', 60);
    h.result.typical_width = 20;  // the pair is no character width wide
    const int answer = DecideCellPair(ctx, ':');
    EXPECT_EQ(answer, score < 55 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score < 55 ? "8" : "") << score;
  }
}

TEST(CellPairRules, RPairCases) {
  struct Case {
    const char* what;
    int cur;
    int cur_score;
    int next_gap;
    const char* next;  // the next cell alone
    const char* pair;  // both cells together
    std::string text;
    int index;
  };
  const Case cases[] = {
      {"'r' level with an 'l' whose pair reads 'n' better", 'r', 45, 1, "l", "n", "n", 1},
      {"the pair reading no better than the 'r'", 'r', 45, 4, "l", "n", "r", 0},
      {"any character but 'r' passes", 'x', 45, 1, "l", "n", "", 0},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(30, 22, {{'A', 2, 8, 5, 18}, {'B', 6 + c.next_gap, 8, 7 + c.next_gap, 18}}));
    h.Read("B", c.next, {20});
    h.Read("AB", c.pair, {30});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, c.cur, c.cur_score);
    h.result.capital_top = 8;
    DecideCellPair(ctx, c.cur);
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.index) << c.what;
  }
}

// The group stops at the first member that answers: an "r" merged with the
// "l" after it by the r-pair rule leaves the character-width pair and the
// later members unasked (the same readings as the r-pair rule alone).
TEST(CellPairRules, FirstAnsweringMemberStopsTheGroup) {
  struct Run {
    std::string text;
    int index;
    std::size_t calls;
  };
  auto run = [](bool whole_group) {
    // A third cell after the "l": a group that went on would read the
    // "l" with it.
    LineHarness h(Draw(30, 22, {{'A', 2, 8, 5, 18}, {'B', 7, 8, 8, 18}, {'C', 12, 8, 15, 18}}));
    h.Read("B", "l", {20});
    h.Read("AB", "n", {30});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, 'r', 45);
    h.result.capital_top = 8;
    h.result.typical_width = h.work.pair_width;  // pairs the width rule would read
    const std::size_t before = h.Calls().size();
    if (whole_group) {
      DecideCellPair(ctx, 'r');
    } else {
      kCellPairMembers[0].run(ctx, 'r');
    }
    return Run{h.Text(), ctx.index, h.Calls().size() - before};
  };
  const Run group = run(true), first = run(false);
  EXPECT_EQ(group.text, "n");
  EXPECT_EQ(group.index, 1);
  EXPECT_EQ(group.text, first.text);
  EXPECT_EQ(group.calls, first.calls);
}

// An "r" whose arm ends in a bottom-gap peak at column 9 over a dot cell
// that starts under it: the part left of the peak reads "f" and the rest
// with the dot "i". "fi" is taken only when the "i" scores exactly 60;
// otherwise the "r" is appended alone.
TEST(CellPairRules, RPairFiOnlyAtExactlySixty) {
  for (const int i_score : {60, 61, 59}) {
    LineHarness h(Draw(
        30, 22,
        {{'A', 2, 2, 4, 18}, {'A', 5, 2, 9, 4}, {'A', 10, 2, 10, 10}, {'A', 11, 2, 11, 12}, {'B', 10, 14, 12, 18}}));
    h.ReadBox(0, 0, 2, 2, 9, 18, "f", {40});
    h.ReadBox(0, 1, 10, 2, 12, 18, "i", {i_score});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, 'r', 45);
    EXPECT_EQ(ResolveRPair(ctx, 'r'), 1) << i_score;
    EXPECT_EQ(h.Text(), i_score == 60 ? "fi" : "r") << i_score;
    EXPECT_EQ(ctx.index, i_score == 60 ? 1 : 0) << i_score;
  }
}

TEST(CellPairRules, TouchingPairMerge) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    int cur;
    const char* next;
    int next_score;
    const char* pair;
    int pair_score;
    std::string text;
    int index;
  };
  const std::vector<Rect> tiny_before_three = {{'A', 2, 17, 4, 18}, {'B', 5, 2, 12, 18}};
  const std::vector<Rect> i_before_j = {{'A', 2, 5, 3, 18}, {'B', 4, 5, 7, 21}};
  const Case cases[] = {
      {"a background column between the cells",
       {{'A', 2, 2, 6, 18}, {'B', 8, 2, 12, 18}},
       'x',
       "I",
       20,
       "M",
       20,
       "",
       0},
      {"a pair read at 30 merges whatever the current character",
       {{'A', 2, 2, 6, 18}, {'B', 7, 2, 12, 18}},
       'x',
       "I",
       20,
       "M",
       30,
       "M",
       1},
      {"a tiny cell before a '3' level with it", tiny_before_three, 'x', "3", 20, "3", 40, "3", 1},
      {"the same without a current character", tiny_before_three, 0, "3", 20, "3", 40, "", 0},
      {"'i' touching a 'j' read at 40 stays", i_before_j, 'i', "j", 40, "U", 90, "i", 0},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(30, 24, c.rects));
    h.Read("B", c.next, {c.next_score});
    h.Read("AB", c.pair, {c.pair_score});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, c.cur, 50);
    const int answer = MergeTouchingPair(ctx, c.cur);
    EXPECT_EQ(answer, c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.index) << c.what;
  }
}

// A rejected cell whose next cell has no reading of its own, at most 3
// columns away, with a pair narrower than 25: "w" when the pair reads "w"
// at 44 or better.
TEST(CellPairRules, RejectedCellMergesIntoW) {
  for (const int score : {44, 45}) {
    LineHarness h(Draw(30, 22, {{'A', 2, 8, 8, 18}, {'B', 11, 8, 17, 18}}));
    h.Read("AB", "w", {score});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, 0, 60);
    EXPECT_EQ(MergeLowScorePair(ctx, 0), score <= 44 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score <= 44 ? "w" : "") << score;
  }
}

// Overlapping cells whose halves at the middle read as two wide capitals:
// taken when the first cell ends 5 columns right of the second one's left,
// and when it ends 3 columns right only when the first half reads below 48.
TEST(CellPairRules, OverlapPairSplitAtTheMiddle) {
  struct Case {
    int overlap;
    int left_score;
    std::string text;
  };
  const Case cases[] = {{5, 70, "AB"}, {3, 70, ""}, {3, 45, "AB"}};
  for (const Case& c : cases) {
    const int b_left = 13 - c.overlap;  // the first cell ends at column 13
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 13, 10}, {'B', b_left, 11, b_left + 11, 18}}));
    const int mid = 2 + (b_left + 11 - 2 + 1) / 2;
    h.ReadBox(0, 1, 2, 2, mid, 18, "A", {c.left_score});
    h.ReadBox(0, 1, mid + 1, 2, b_left + 11, 18, "B", {40});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, 'x', 61);
    EXPECT_EQ(SplitOverlapPair(ctx, 'x'), c.text.empty() ? 0 : 1) << c.overlap << " " << c.left_score;
    EXPECT_EQ(h.Text(), c.text) << c.overlap << " " << c.left_score;
    EXPECT_EQ(ctx.index, c.text.empty() ? 0 : 1);
  }
}

TEST(CellPairRules, TouchingPairSplit) {
  for (const int cur : {'L', 'x'}) {
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 7, 18}, {'B', 8, 2, 13, 18}}));
    h.ReadBox(0, 1, 2, 2, 8, 18, "I", {30});
    h.ReadBox(0, 1, 9, 2, 13, 18, ":", {20});
    LineContext ctx = h.CellUnderWay(0);
    Current(h, ctx, cur, 50);
    const int answer = SplitTouchingPair(ctx, cur);
    EXPECT_EQ(answer, cur == 'L' ? 1 : 0);
    EXPECT_EQ(h.Text(), cur == 'L' ? "I:" : "");
  }
  LineHarness h(Draw(30, 22, {{'A', 2, 2, 7, 18}, {'B', 9, 2, 13, 18}}));
  LineContext ctx = h.CellUnderWay(0);
  Current(h, ctx, 'L', 50);
  EXPECT_EQ(SplitTouchingPair(ctx, 'L'), 0);  // a background column between the cells
  EXPECT_TRUE(h.Calls().empty() || h.CallsFor(0, 1, 2, 2, 8, 18) == 0);
}

}  // namespace
}  // namespace mirrit::travel::testing
