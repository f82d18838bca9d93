#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// A "(" 4 wide and 9 high, then a cell `gap` columns to its right.
std::vector<std::string> BracketThenBlock(int gap) {
  const std::vector<std::string> bracket = {"..AA", ".A..", "A...", "A...", "A...", "A...", "A...", ".A..", "..AA"};
  std::vector<std::string> rows;
  for (const std::string& b : bracket) rows.push_back(b + std::string(gap, '.') + "BBBBBB");
  return rows;
}

TEST(PunctuationRules, OpeningBracketBeforeACharacter) {
  struct Case {
    const char* what;
    int gap;
    const char* next;
    int next_score;
    std::string text;
  };
  const Case cases[] = {
      {"'(' and a '5' two columns on", 2, "5", 40, "(5"},
      {"'(' and a '5' scored 50", 2, "5", 50, ""},
      {"'(' and a capital one column on", 1, "A", 30, "(A"},
      {"'(' and a capital four columns on", 4, "A", 30, ""},
  };
  for (const Case& c : cases) {
    LineHarness h(BracketThenBlock(c.gap));
    h.Read("A", "(", {30});
    h.Read("B", c.next, {c.next_score});
    LineContext ctx = h.CellUnderWay(0);
    ASSERT_EQ(ctx.current.ch, '(') << c.what;
    EXPECT_EQ(ResolveOpeningBracket(ctx, '('), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.text.empty() ? 0 : 1) << c.what;
  }
}

TEST(PunctuationRules, LowFragmentTouchingTheNextCellIsDropped) {
  for (const int height : {5, 6}) {
    std::vector<std::string> rows(10, std::string(5, '.') + "BBBBBBBBBB");
    for (int y = 10 - height; y < 10; ++y) rows[y].replace(0, 5, "AAAAA");
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    ASSERT_EQ(ctx.current.ch, 0);
    // Lower than 3/5 of the 10-row band: dropped without output.
    EXPECT_EQ(MergePunctuationFragment(ctx, 0), height < 6 ? 1 : 0) << height;
    EXPECT_EQ(h.result.count, 0) << height;
    EXPECT_EQ(ctx.index, 0) << height;
  }
}

TEST(PunctuationRules, SlashOfThreeNeedsACellBefore) {
  // Three touching strokes after a "/": at the line's first cell there is
  // no cell before to compare with, and nothing is merged; after a cell as
  // wide as the three they read as one "/".
  const std::vector<std::string> strokes(10, "AABBCC");
  for (const bool cell_before : {false, true}) {
    std::vector<std::string> rows = strokes;
    if (cell_before) {
      for (std::string& row : rows) row = "XXXXXX." + row;
    }
    LineHarness h(rows);
    h.Read("ABC", "/", {30});
    const int k = cell_before ? 1 : 0;
    LineContext ctx = h.CellUnderWay(k);
    h.result.text[0] = '/';
    h.result.box[0] = CharBox{0, 0, 5, 9, 6, 10};
    h.result.count = 1;
    EXPECT_EQ(MergePunctuationFragment(ctx, 0), cell_before ? 1 : 0) << cell_before;
    EXPECT_EQ(h.Text(), cell_before ? "//" : "/") << cell_before;
    EXPECT_EQ(ctx.index, cell_before ? 3 : 0) << cell_before;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
