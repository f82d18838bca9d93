/*
 * Each test draws a band of filled rectangles, has PrepareCellState set up one cell, plants a
 * reading and passes it to ScreenAndAppendCell. The context works on the harness's own result and
 * cells, so checks read the outcome back from there. Screen covers the plain case in one call.
 * Tests that need a pair or lookahead reading write it between the two steps themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/confident_cell_screening.h"
#include "recognition/travel/decision/line_preparation.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// The decided text before the cell under way, each character over the box
// of the cell it stands for.
void Decided(LineHarness& h, const std::string& text, const std::vector<int>& cells) {
  // The cells list must have at least as many entries as the text, since each character takes its
  // box from cells[k].
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    const CharCell& c = h.cells[cells[k]];
    h.result.text[k] = text[k];
    h.result.box[k] = CharBox{c.left, c.top, c.right, c.bottom, c.width, c.height};
  }
  h.result.count = static_cast<int>(text.size());
}

// The score is written after PrepareCellState, so whatever the preparation leaves in that slot
// does not count. The returned text is the whole line so far, not just the new character.
std::string Screen(LineHarness& h, LineContext& ctx, int index, int ch, int score = 30) {
  ctx.index = index;
  PrepareCellState(ctx, index);
  h.result.current.score[0] = static_cast<int16_t>(score);
  ScreenAndAppendCell(ctx, ch);
  return h.Text();
}

// The blank columns between the strokes decide. With gap 2 the second cell is 8..11, columns 6 and
// 7 are blank, and the pair becomes one "0" whose box reaches 11. With gap 5 the second cell
// starts at 11 and both brackets stay.
TEST(LineDecisionScreening, CloseParenJoinsAnOpenOne) {
  for (const int gap : {2, 5}) {
    LineHarness h(Draw(30, 20, {{'A', 2, 2, 5, 17}, {'B', 6 + gap, 2, 9 + gap, 17}}));
    LineContext ctx = h.Context();
    h.result.capital_top = -1;
    h.result.capital_bottom = -1;
    Decided(h, "(", {0});
    const std::string text = Screen(h, ctx, 1, ')');
    if (gap == 2) {
      EXPECT_EQ(text, "0");
      EXPECT_EQ(h.result.box[0].right, 9 + gap);
    } else {
      EXPECT_EQ(text, "()");
    }
  }
}

// The specks are the same 2 by 2 size and differ only in their rows, 6..7 against 24..25. The lone
// marks sit one column either side of a limit: a dot ending at 3 before a cell at 35 has columns
// 4..34 blank, which is 31, and is dropped.
TEST(LineDecisionScreening, SpecksAndLoneMarksYieldNothing) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    int index;
    int ch;
    std::string decided;
    std::string text;
  };
  const Case cases[] = {
      {"a speck high in the band below both tops",
       {{'A', 2, 0, 9, 25}, {'B', 12, 6, 13, 7}, {'C', 16, 0, 23, 25}},
       1,
       'x',
       "A",
       "A"},
      {"the same cell low in the band",
       {{'A', 2, 0, 9, 25}, {'B', 12, 24, 13, 25}, {'C', 16, 0, 23, 25}},
       1,
       'x',
       "A",
       "Ax"},
      {"a first '.' before 31 blank columns", {{'A', 2, 20, 3, 21}, {'B', 35, 0, 42, 25}}, 0, '.', "", ""},
      {"a first '.' before 30 blank columns", {{'A', 2, 20, 3, 21}, {'B', 34, 0, 41, 25}}, 0, '.', "", "."},
      {"a first '-' before 36 blank columns", {{'A', 2, 12, 5, 13}, {'B', 42, 0, 49, 25}}, 0, '-', "", ""},
      {"a first '-' before 35 blank columns", {{'A', 2, 12, 5, 13}, {'B', 41, 0, 48, 25}}, 0, '-', "", "-"},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(60, 30, c.rects));
    LineContext ctx = h.Context();
    h.result.capital_top = -1;
    h.result.capital_bottom = -1;
    std::vector<int> before;
    // The decided characters stand over cells 0, 1 and so on in order, so an empty text gives an
    // empty list and a count of 0.
    for (int k = 0; k < static_cast<int>(c.decided.size()); ++k) before.push_back(k);
    Decided(h, c.decided, before);
    EXPECT_EQ(Screen(h, ctx, c.index, c.ch), c.text) << c.what;
  }
}

TEST(LineDecisionScreening, SplitsAnMAfterCalif0) {
  LineHarness h(Draw(60, 30, {{'A', 2, 5, 21, 20}, {'B', 30, 0, 37, 25}}));
  LineContext ctx = h.Context();
  h.result.capital_top = -1;
  h.result.capital_bottom = -1;
  const char* word = "calif0";
  // Only the text and count are planted for the six earlier characters. The cell being screened is
  // still cell 0, so its two letters land in slots 6 and 7.
  for (int k = 0; k < 6; ++k) h.result.text[k] = word[k];
  h.result.count = 6;
  EXPECT_EQ(Screen(h, ctx, 0, 'm'), "calif0rn");
  EXPECT_EQ(h.result.box[6].right, 11);  // (2 + 21) / 2
  EXPECT_EQ(h.result.box[7].left, 12);
  EXPECT_EQ(h.result.box[7].right, 21);
}

// The second comma replaces the first instead of being appended: the text stays two characters
// long, and the box in slot 1 grows from column 14 to column 18.
TEST(LineDecisionScreening, SecondCommaMakesADoubleQuote) {
  LineHarness h(Draw(40, 30, {{'A', 2, 0, 9, 25}, {'B', 12, 1, 14, 4}, {'C', 16, 1, 18, 4}, {'D', 22, 0, 29, 25}}));
  LineContext ctx = h.Context();
  h.result.capital_top = -1;
  h.result.capital_bottom = -1;
  Decided(h, "A,", {0, 1});
  EXPECT_EQ(Screen(h, ctx, 2, ','), "A\"");
  EXPECT_EQ(h.result.box[1].right, 18);
}

// Both 'A' rectangles form one cell: a mark in rows 0..1 and a body in rows 4..13. Dropping the
// mark moves the top to 4 in the harness's cell as well as in the result box.
TEST(LineDecisionScreening, AccentedLetterLosesItsMark) {
  LineHarness h(Draw(40, 20, {{'A', 4, 0, 6, 1}, {'A', 2, 4, 9, 13}, {'B', 12, 4, 19, 13}}));
  LineContext ctx = h.Context();
  h.result.capital_top = -1;
  h.result.capital_bottom = -1;
  EXPECT_EQ(Screen(h, ctx, 0, 'c'), "c");
  EXPECT_EQ(h.result.box[0].top, 4);
  EXPECT_EQ(h.cells[0].top, 4);
}

TEST(LineDecisionScreening, PairMergeCoversTheNextCell) {
  LineHarness h(Draw(40, 20, {{'A', 2, 4, 5, 16}, {'B', 6, 4, 8, 6}, {'C', 14, 4, 21, 16}}));
  LineContext ctx = h.Context();
  h.result.capital_top = -1;
  h.result.capital_bottom = -1;
  // The pair reading is planted after PrepareCellState and before the screening. Taking it moves
  // ctx.index to 1, so a caller that steps on from there does not read the second cell again, and
  // the box runs from the first cell to column 8.
  ctx.index = 0;
  PrepareCellState(ctx, 0);
  h.result.pair.extra[2] = 'r';
  h.result.pair.extra[3] = 1;
  h.result.pair.score[0] = 40;
  h.result.current.score[0] = 30;
  ScreenAndAppendCell(ctx, 'l');
  EXPECT_EQ(h.Text(), "r");
  EXPECT_EQ(ctx.index, 1);
  EXPECT_EQ(h.result.box[0].right, 8);
}

}  // namespace
// Only a "(" as wide as the capital read after it becomes "C"; a letter
// before a capital of its own width keeps its reading.
TEST(LineDecisionScreening, OpeningBracketBeforeACapitalOfItsWidthIsAC) {
  struct Case {
    int ch;
    int next_width;
    std::string text;
  };
  const Case cases[] = {
      {'(', 12, "C"},
      {'(', 14, "("},  // two columns wider: a bracket of its own
      {'W', 12, "W"},
      {'P', 12, "P"},
  };
  for (const Case& c : cases) {
    // The first cell is 2..13, 12 columns wide, and the second runs from 14 to 13 + next_width. A
    // next_width of 12 gives equal widths, and 14 ends the second cell at column 27.
    LineHarness h(Draw(60, 30, {{'A', 2, 2, 13, 25}, {'B', 14, 2, 13 + c.next_width, 25}}));
    LineContext ctx = h.Context();
    h.result.capital_top = -1;
    h.result.capital_bottom = -1;
    ctx.index = 0;
    PrepareCellState(ctx, 0);
    h.result.lookahead.extra[2] = 'A';
    h.result.lookahead.extra[3] = 1;
    h.result.current.score[0] = 30;
    ScreenAndAppendCell(ctx, c.ch);
    EXPECT_EQ(h.Text(), c.text) << static_cast<char>(c.ch) << " before a capital " << c.next_width << " wide";
  }
}

}  // namespace mirrit::travel::testing
