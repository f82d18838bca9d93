/*
 * Checks the rules that settle a cell whose reading gave no character and those that drop or
 * correct a mark out of place. Each case draws ink, lets the harness prepare cell 0, then
 * overwrites the reading with what the rule should find. An answer of 1 takes the cell out of the
 * line, while 0 leaves it in play, possibly with a new character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// Replaces the line's text with one character one column wide. Bounds are inclusive, so rows 2 to
// 10 give a height of 10 - 2 + 1 = 9.
void SetLast(LineResult& r, char ch, int top, int bottom) {
  r.text[0] = ch;
  r.box[0] =
      CharBox{0, static_cast<int16_t>(top), 0, static_cast<int16_t>(bottom), 1, static_cast<int16_t>(bottom - top + 1)};
  r.count = 1;
}

TEST(LateDecisions, RejectedCellsByClassAndShape) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int best_class;
    int ch;      // the character afterwards
    int answer;  // 1: dropped
  };
  const std::vector<std::string> wide10x4(4, "AAAAAAAAAA");
  const std::vector<std::string> wide8x4(4, "AAAAAAAA");
  std::vector<std::string> tall(12, "AAAAA");
  tall[3] = ".....";
  const Case cases[] = {
      {"class 134 reads W", wide10x4, 134, 'W', 0},
      {"class 62, 10 x 4, reads -", wide10x4, 62, '-', 0},
      {"class 62, 8 x 4, stays undecided and is dropped", wide8x4, 62, 0, 1},
      {"5 x 12 with a blank row high up reads :", tall, 100, ':', 0},
      {"an undecided cell is dropped", wide8x4, 100, 0, 1},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows);
    LineContext ctx = h.CellUnderWay(0);
    // Has to come after CellUnderWay, which fills these same records from its own reading.
    h.result.current.cls[0] = static_cast<int16_t>(c.best_class);
    h.result.current.score[0] = 100;
    ctx.current.ch = 0;
    EXPECT_EQ(ResolveRejectedCell(ctx, ctx.current), c.answer) << c.what;
    EXPECT_EQ(ctx.current.ch, c.ch) << c.what;
    EXPECT_EQ(h.result.count, 0) << c.what;
  }
}

TEST(LateDecisions, StrayMarks) {
  // A "." more than 4 rows below a "g"'s bottom, and one 4 rows below.
  for (const int below : {5, 4}) {
    std::vector<std::string> rows(20, "..");
    // The mark's top row is 10 + below: row 15 lies 5 under the bottom at row 10 and goes, row 14
    // lies 4 under it and stays.
    rows[10 + below] = "AA";
    rows[11 + below] = "AA";
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    SetLast(h.result, 'g', 2, 10);
    ctx.current.ch = '.';
    EXPECT_EQ(DropStrayMark(ctx, ctx.current), below > 4 ? 1 : 0) << below;
  }
  // An "I" 45 columns wide where cells are 14 wide.
  {
    LineHarness h(60, 20, {{2, 2, 46, 17}});
    LineContext ctx = h.CellUnderWay(0);
    h.result.typical_width = 14;
    ctx.current.ch = 'I';
    EXPECT_EQ(DropStrayMark(ctx, ctx.current), 1);
  }
  // An "=" whose ink starts 6 rows below its top reads "-" from there.
  {
    std::vector<std::string> rows(12, "......");
    // This single spot puts the box top at row 0, so the rule has to move the cell's top down to
    // row 6 as well as change the character.
    rows[0] = ".....A";
    rows[6] = "AAAAAA";
    rows[7] = "AAAAAA";
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    ctx.current.ch = '=';
    EXPECT_EQ(DropStrayMark(ctx, ctx.current), 0);
    EXPECT_EQ(ctx.current.ch, '-');
    EXPECT_EQ(h.cells[0].top, 6);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
