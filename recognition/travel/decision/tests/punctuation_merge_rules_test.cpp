#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

void SetText(LineResult& r, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  for (int k = 0; k < n; ++k) {
    r.text[k] = text[k];
    r.box[k] = CharBox{0, 0, 0, 9, 1, 10};
  }
  r.count = n;
}

// A capital, then a low "." and a stroke right after it: the hook and stem
// of a "J".
const std::vector<std::string> kHookAndStem = {
    "XXX.....B", "XXX.....B", "XXX.....B", "XXX.....B", "XXX.....B",
    "XXX.....B", "XXX.....B", "XXX.....B", "XXX.AA..B", "XXX.AA..B",
};

TEST(PunctuationRules, CommaAndNextCellReadAsOneDigit) {
  LineHarness h({"AAAA..BBBBBB", "AAAA..BBBBBB", "........BB..", ".......BB...", "......BB....", "......BB....",
                 "......BB....", "......BB....", "......BB....", "......BB...."});
  h.Read("A", ",", {40});
  h.Read("AB", "7", {20});
  LineContext ctx = h.CellUnderWay(0);
  ASSERT_EQ(ctx.current.ch, ',');
  EXPECT_EQ(MergeCommaFragments(ctx, ','), 1);
  EXPECT_EQ(h.Text(), "7");
  EXPECT_EQ(ctx.index, 1);
  EXPECT_EQ(h.result.box[0].right, 11);
}

TEST(PunctuationRules, HookOfJ) {
  struct Case {
    const char* what;
    int cell;  // the "." is cell 0 when the capital is left out
    const char* before;
    int score;
    bool merged;
  };
  const Case cases[] = {
      {"first cell of the line, 45", 0, "", 45, true},
      {"first cell of the line, 46", 0, "", 46, false},
      {"later, after BEI, 50", 1, "BEI", 50, true},
      {"later, after other text", 1, "ABC", 45, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = kHookAndStem;
    if (c.cell == 0) {
      for (std::string& row : rows) row = row.substr(4);
    }
    LineHarness h(rows);
    h.Read("A", ".", {30});
    h.Read("AB", "J", {c.score});
    LineContext ctx = h.CellUnderWay(c.cell);
    SetText(h.result, c.before);
    EXPECT_EQ(ResolveDotBeforeStroke(ctx, '.'), c.merged ? 1 : 0) << c.what;
    EXPECT_EQ(h.Text(), std::string(c.before) + (c.merged ? "J" : "")) << c.what;
  }
}

TEST(PunctuationRules, ColonPassesOnceThePairIsRead) {
  LineHarness h({"AA.BBBB", "AA....B", "......B", "...BBBB", "......B", "......B", "AA.BBBB"});
  h.Read("A", ":", {40});
  h.Read("AB", "3", {20});
  for (const bool already_read : {false, true}) {
    LineContext ctx = h.CellUnderWay(0);
    h.result.digit_width = 7;
    if (already_read) h.result.pair.extra[3] = 1;
    EXPECT_EQ(MergeColonIntoThree(ctx, ':'), already_read ? 0 : 1);
    h.result.count = 0;
  }
}

TEST(PunctuationRules, AtSignOfSixTouchingCells) {
  // Six touching pieces, 12 columns in all, the last two 2 wide.
  LineHarness h({"AABBCCDDEEFF", "A..B.C.D.E.F", "A..B.C.D.E.F", "A..B.C.D.E.F", "AABBCCDDEEFF"});
  h.Read("ABCDEF", "@", {30});
  LineContext ctx = h.CellUnderWay(0);
  EXPECT_EQ(MergeAtSignFragments(ctx, 0), 1);
  EXPECT_EQ(h.Text(), "@");
  EXPECT_EQ(ctx.index, 5);
}

TEST(PunctuationRules, AtSignPiecesNearTheLineEnd) {
  // Three touching cells: from the second one on, cells i+4 and i+5 lie
  // past the copies after the last cell, and nothing is read there.
  LineHarness h({"AABBCC", "A.B.C.", "AABBCC"});
  h.Read("BC", "0", {80});
  LineContext ctx = h.CellUnderWay(1);
  EXPECT_EQ(MergeAtSignFragments(ctx, 0), 0);
  EXPECT_EQ(h.result.count, 0);
  EXPECT_EQ(ctx.index, 1);
}

}  // namespace
}  // namespace mirrit::travel::testing
