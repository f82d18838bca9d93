// The character-width pair rule: two cells about one typical width wide
// together, read as one character or confirmed as two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/cell_pair.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

struct PairCase {
  const char* what;
  std::vector<Rect> cells;  // 'A' the current cell, 'B' the next
  int cur;
  int cur_score;
  std::string pair;  // the pair's reading ("" leaves it unscripted)
  int pair_score;
  std::string next;
  int next_score;
  int typical_width;  // 0: the pair's width
  std::string text;   // after the rule
  int index;          // after the rule
};

struct PairRun {
  int answer;
  std::string text;
  int index;
  int pair_merge_width_before;
  int pair_merge_width_after;
  std::size_t calls;  // classifier calls made by the rule
};

PairRun RunPair(const PairCase& c) {
  LineHarness h(Draw(40, 26, c.cells));
  if (!c.pair.empty()) h.Read("AB", c.pair, {c.pair_score});
  if (!c.next.empty()) h.Read("B", c.next, {c.next_score});
  LineContext ctx = h.CellUnderWay(0);
  ctx.current.ch = c.cur;
  h.result.current.score[0] = static_cast<int16_t>(c.cur_score);
  h.result.typical_width = c.typical_width != 0 ? c.typical_width : h.work.pair_width;
  const int before = h.result.pair_merge_width;
  const std::size_t calls = h.Calls().size();
  const int answer = ResolveCharWidthPair(ctx, c.cur);
  return {answer, h.Text(), ctx.index, before, h.result.pair_merge_width, h.Calls().size() - calls};
}

TEST(CellPairRules, CharWidthPairCases) {
  // A "t" (rows 4..18) and a comma two columns after it whose top lies
  // `drop` rows lower.
  auto t_comma = [](int drop) { return std::vector<Rect>{{'A', 2, 4, 6, 18}, {'B', 9, 4 + drop, 10, 4 + drop + 4}}; };
  // A "(" reaching `below` rows lower than the "1" after it.
  auto bracket_one = [](int below) { return std::vector<Rect>{{'A', 2, 2, 5, 18 + below}, {'B', 7, 2, 10, 18}}; };
  const std::vector<Rect> plain = {{'A', 2, 8, 6, 18}, {'B', 8, 4, 10, 18}};
  const PairCase cases[] = {
      {"t and a comma 7 rows lower read L", t_comma(7), 't', 45, "L", 50, ",", 20, 0, "t", 0},
      {"t and a comma 6 rows lower read L", t_comma(6), 't', 45, "L", 50, ",", 20, 0, "t,", 1},
      {"( reaching 4 rows below a 1, together 0", bracket_one(4), '(', 50, "0", 40, "1", 20, 0, "(", 0},
      {"( reaching 3 rows below a 1, together 0", bracket_one(3), '(', 50, "0", 40, "1", 20, 0, "0", 1},
      {"a good pair reading", plain, 'v', 90, "h", 40, "", 0, 0, "h", 1},
      {"a rejected current cell is never confirmed", plain, 0, 50, "", 0, "i", 20, 0, "", 0},
  };
  for (const PairCase& c : cases) {
    const PairRun r = RunPair(c);
    EXPECT_EQ(r.answer, c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(r.text, c.text) << c.what;
    EXPECT_EQ(r.index, c.index) << c.what;
  }
}

// The gate: pairs wider or narrower than the typical width by more than 3,
// and a current "i" or "j", pass without a reading.
TEST(CellPairRules, CharWidthPairGate) {
  const std::vector<Rect> cells = {{'A', 2, 8, 6, 18}, {'B', 8, 4, 10, 18}};  // 9 wide together
  const PairCase cases[] = {
      {"typical width 13", cells, 'v', 90, "n", 40, "/", 30, 13, "", 0},
      {"typical width 5", cells, 'v', 90, "n", 40, "/", 30, 5, "", 0},
      {"a current i", cells, 'i', 90, "n", 40, "/", 30, 0, "", 0},
      {"a current j", cells, 'j', 90, "n", 40, "/", 30, 0, "", 0},
  };
  for (const PairCase& c : cases) {
    const PairRun r = RunPair(c);
    EXPECT_EQ(r.answer, 0) << c.what;
    EXPECT_EQ(r.text, "") << c.what;
    EXPECT_EQ(r.calls, 0u) << c.what;
  }
}

// The pair-merge width is written only when the last test merges a pair
// as "n" or "a"; a merge as another small letter leaves it.
TEST(CellPairRules, CharWidthPairMergeWidth) {
  const std::vector<Rect> cells = {{'A', 2, 8, 6, 18}, {'B', 8, 4, 10, 18}};
  const PairCase cases[] = {
      {"n", cells, 'v', 90, "n", 50, "/", 30, 0, "n", 1},
      {"a", cells, 'v', 90, "a", 50, "/", 30, 0, "a", 1},
      {"h", cells, 'v', 90, "h", 50, "/", 30, 0, "h", 1},
      {"n by an earlier test", cells, 'v', 90, "n", 50, "x", 30, 0, "n", 1},
  };
  for (const PairCase& c : cases) {
    const PairRun r = RunPair(c);
    EXPECT_EQ(r.text, c.text) << c.what;
    const bool written = c.what == std::string("n") || c.what == std::string("a");
    EXPECT_EQ(r.pair_merge_width_after, written ? 9 : r.pair_merge_width_before) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
