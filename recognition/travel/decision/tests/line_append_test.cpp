/*
 * Exercises AppendLineChar, the step that turns a decided character and its box into an entry of
 * the line. On the way it may refuse the character, replace it, fuse it with the one before,
 * tighten its box and update the line's size statistics. Those statistics feed back into later
 * appends, so the order of calls within a test matters. Limits are mostly tested with a value on
 * each side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// A band 80 x 40 whose ink is the given rectangles.
struct AppendFixture {
  // The context is made from the harness, so h must stay declared before ctx: members are
  // initialised in declaration order, whatever the order written here.
  explicit AppendFixture(const std::vector<CellRect>& ink, int mode = 0) : h(80, 40, ink, mode), ctx(h.Context()) {}
  void Append(int ch, const CellRect& b, int score = 20) {
    AppendLineChar(ctx, ch, b.left, b.top, b.right, b.bottom, score, 0, h.count - 1);
  }
  LineHarness h;
  LineContext ctx;
};

TEST(LineDecisionAppend, CodeLinesHoldLettersDigitsAndFillers) {
  struct Case {
    const char* what;
    int mode;
    int comma_flag;
    int ch;
    bool appended;
  };
  const Case cases[] = {
      {"code line: '.'", 1, 0, '.', false},
      {"code line: ','", 2, 0, ',', false},
      {"code line with commas expected: ','", 2, 1, ',', true},
      {"code line: '<'", 2, 0, '<', true},
      {"code line: character 0", 1, 0, 0, false},
      {"plain text: character 0", 0, 0, 0, true},
      {"plain text: '.'", 0, 0, '.', true},
  };
  for (const Case& c : cases) {
    AppendFixture f({{2, 2, 9, 20}}, c.mode);
    f.h.Flags().CommaFlag = c.comma_flag;
    f.Append(c.ch, {2, 2, 9, 20});
    // The count is compared rather than the text, because an appended character 0 would look like
    // an empty string.
    EXPECT_EQ(f.h.result.count, c.appended ? 1 : 0) << c.what;
  }
}

TEST(LineDecisionAppend, MarksSmallForTheLineAreDropped) {
  for (const int rows : {10, 11}) {
    AppendFixture f({{2, 0, 9, 29}, {14, 10, 17, 10 + rows - 1}});
    // Rows 0 to 29 make the "E" 30 high, and a score of 40 is good enough to set the capital rows.
    // Against that height a mark of 10 rows is dropped and one of 11 is kept.
    f.Append('E', {2, 0, 9, 29}, 40);
    EXPECT_EQ(f.h.result.capital_top, 0);
    EXPECT_EQ(f.h.result.capital_bottom, 29);
    f.Append('x', {14, 10, 17, 10 + rows - 1});
    EXPECT_EQ(f.h.Text(), rows == 10 ? "E" : "Ex") << rows;
  }
  // With the start values only one-row marks go.
  AppendFixture f({{2, 5, 9, 5}, {14, 5, 17, 6}});
  f.Append('-', {2, 5, 9, 5});
  f.Append('=', {14, 5, 17, 6});
  EXPECT_EQ(f.h.Text(), "=");
}

TEST(LineDecisionAppend, ParenthesesCloseIntoZero) {
  // The distance runs from the right edge of "(" at column 6 to the left edge of ")". At 4 the
  // pair fuses into one box, columns 2 to 14, 13 wide; at 5 both characters stay. The parenthesis
  // is noted as seen in either case.
  for (const int distance : {4, 5}) {
    const int left = 6 + distance;
    AppendFixture f({{2, 2, 6, 20}, {left, 2, left + 4, 20}});
    f.Append('(', {2, 2, 6, 20});
    f.Append(')', {left, 2, left + 4, 20});
    if (distance == 4) {
      EXPECT_EQ(f.h.Text(), "0");
      EXPECT_EQ(f.h.result.box[0].right, left + 4);
      EXPECT_EQ(f.h.result.box[0].width, left + 4 - 2 + 1);
    } else {
      EXPECT_EQ(f.h.Text(), "()");
    }
    EXPECT_EQ(f.h.result.paren_seen, 1);
  }
}

TEST(LineDecisionAppend, ShapesThatCannotBeTheirCharacter) {
  struct Case {
    const char* what;
    int ch;
    CellRect box;
    const char* text;
  };
  // Box edges are inclusive: columns 2 to 53 are 52 wide, columns 2 to 4 are 3 wide and rows 2 to
  // 23 are 22 high.
  const Case cases[] = {
      {"a '1' 52 wide is ':'", '1', {2, 2, 53, 20}, ":"},
      {"a '1' 51 wide stays", '1', {2, 2, 52, 20}, "1"},
      {"a '5' 3 wide and 22 high is dropped", '5', {2, 2, 4, 23}, ""},
      {"a '5' 5 wide and 22 high stays", '5', {2, 2, 6, 23}, "5"},
  };
  for (const Case& c : cases) {
    AppendFixture f({c.box});
    f.Append(c.ch, c.box);
    EXPECT_EQ(f.h.Text(), c.text) << c.what;
  }
}

TEST(LineDecisionAppend, BoxesAreStoredTight) {
  AppendFixture f({{4, 10, 9, 25}});
  // The box passed in spans rows 3 to 33 but the ink only rows 10 to 25, so top and bottom move in
  // and the height becomes 16. The left edge stays at 2 although the ink starts at column 4: only
  // the rows are tightened.
  f.Append('H', {2, 3, 9, 33});
  const CharBox& b = f.h.result.box[0];
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.right, 9);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, 25);
  EXPECT_EQ(b.width, 8);
  EXPECT_EQ(b.height, 16);
}

TEST(LineDecisionAppend, StatisticsFollowConfidentCharacters) {
  struct Case {
    const char* what;
    int ch;
    int score;
    // A pointer to member lets one loop check a different statistic in each case.
    int LineResult::*field;
    int expected;
  };
  // Box 2..9 x 4..20: width 8, top 4, bottom 20.
  const Case cases[] = {
      {"F at 55", 'F', 55, &LineResult::f_width, 8},
      {"F at 56", 'F', 56, &LineResult::f_width, 0},
      {"M at 55", 'M', 55, &LineResult::m_width, 8},
      {"1 at 24", '1', 24, &LineResult::one_width, 8},
      {"1 at 25 below the band top", '1', 25, &LineResult::one_width, 0},
      {"Y at 39", 'Y', 39, &LineResult::capital_width, 8},
      {"Y at 40", 'Y', 40, &LineResult::capital_width, 0},
      {"E at 70", 'E', 70, &LineResult::capital_width, 8},
      {"E at 70 sets no top", 'E', 70, &LineResult::capital_bottom, -1},
      {"M at 55 sets the capital top", 'M', 55, &LineResult::capital_top, 4},
      {"R at 55 sets the capital bottom", 'R', 55, &LineResult::capital_bottom, 20},
      {"3 at 55", '3', 55, &LineResult::curved_digit_top, 4},
      {"( at 34", '(', 34, &LineResult::paren_width, 8},
      {"( at 35", '(', 35, &LineResult::paren_width, 0},
      {") at 55", ')', 55, &LineResult::paren_bottom, 20},
  };
  for (const Case& c : cases) {
    AppendFixture f({{2, 4, 9, 20}});
    // Row 0 is a real position, so the row fields start at -1 to show whether they were written.
    // The width fields are expected to be 0 while unset.
    f.h.result.capital_top = -1;
    f.h.result.capital_bottom = -1;
    f.h.result.one_top = -1;
    f.h.result.curved_digit_top = -1;
    f.h.result.paren_bottom = -1;
    f.Append(c.ch, {2, 4, 9, 20}, c.score);
    EXPECT_EQ(f.h.result.*c.field, c.expected) << c.what;
  }
  // A "1" at the band top counts up to 55.
  AppendFixture f({{2, 0, 9, 20}});
  // The same character at score 25 was refused when its box began at row 4; starting at row 0
  // relaxes the limit.
  f.Append('1', {2, 0, 9, 20}, 55);
  EXPECT_EQ(f.h.result.one_width, 8);
  EXPECT_EQ(f.h.result.one_top, 0);
}

TEST(LineDecisionAppend, NeverWritesPastTheTextRoom) {
  AppendFixture f({{2, 2, 9, 20}});
  // Only the count is moved, to reach the limit without filling the line. The last slot belongs to
  // the terminator, so a line holds at most kLineTextRoom - 1 characters and a further append
  // changes nothing.
  f.h.result.count = kLineTextRoom - 1;
  f.Append('A', {2, 2, 9, 20});
  EXPECT_EQ(f.h.result.count, kLineTextRoom - 1);
  f.h.result.count = kLineTextRoom - 2;
  f.Append('A', {2, 2, 9, 20});
  EXPECT_EQ(f.h.result.count, kLineTextRoom - 1);
  EXPECT_EQ(f.h.result.text[kLineTextRoom - 2], 'A');
  EXPECT_EQ(f.h.result.text[kLineTextRoom - 1], '\0');
}

}  // namespace
}  // namespace mirrit::travel::testing
