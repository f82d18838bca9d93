#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// One cell, columns 2..21, with a notch from the top over columns 11..12:
// the halves are cut at column 12, left 2..11 and right 12..21.
std::vector<std::string> NotchedCell() {
  return Draw(30, 22, {{'A', 2, 2, 10, 18}, {'A', 11, 10, 12, 18}, {'A', 13, 2, 21, 18}});
}

TEST(WideCellRules, HalvesOfAPoorlyReadCell) {
  struct Case {
    const char* what;
    const char* halves;
    int left_score;
    int right_score;
    std::string text;
    int index;      // after the rule
    int cell_left;  // of the cell after the rule
  };
  const Case cases[] = {
      {"47 read well: the 4, and the rest taken up again", "47", 30, 40, "4", -1, 13},
      {"47 read poorly: both at once", "47", 55, 58, "47", 0, 2},
      {") touching -", ")-", 20, 10, ")-", 0, 2},
      {"a right half L gives nothing", "4L", 30, 30, "", 0, 2},
  };
  for (const Case& c : cases) {
    LineHarness h(NotchedCell());
    h.ReadBox(0, 0, 2, 2, 11, 18, std::string(1, c.halves[0]), {c.left_score});
    h.ReadBox(0, 0, 12, 2, 21, 18, std::string(1, c.halves[1]), {c.right_score});
    LineContext ctx = h.CellUnderWay(0);
    ctx.current.ch = 0;
    h.result.current.score[0] = 100;
    const int answer = SplitCellInHalves(ctx, 0);
    EXPECT_EQ(answer, c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.index) << c.what;
    EXPECT_EQ(h.cells[0].left, c.cell_left) << c.what;
  }
}

TEST(WideCellRules, ConfidentCellsAreNotHalved) {
  LineHarness h(NotchedCell());
  h.ReadBox(0, 0, 2, 2, 11, 18, "4", {30});
  h.ReadBox(0, 0, 12, 2, 21, 18, "7", {30});
  LineContext ctx = h.CellUnderWay(0);
  h.result.current.score[0] = 77;
  EXPECT_EQ(SplitCellInHalves(ctx, 'H'), 0);
  EXPECT_EQ(h.CallsFor(0, 0, 2, 2, 11, 18), 0);
}

// A "T" read at 90 in a 14-column cell between gaps after three capitals is
// left alone; after a digit the halves are read.
TEST(WideCellRules, CapitalTAfterCapitalsIsLeftAlone) {
  for (const char* text : {"XABC", "XAB1"}) {
    LineHarness h(
        Draw(30, 22, {{'A', 4, 2, 9, 18}, {'A', 10, 10, 11, 18}, {'A', 12, 2, 17, 18}, {'B', 20, 2, 25, 18}}));
    LineContext ctx = h.CellUnderWay(0);
    for (int k = 0; k < 4; ++k) {
      h.result.text[k] = text[k];
      h.result.box[k] = CharBox{0, 2, 0, 18, 1, 17};
    }
    h.result.count = 4;
    h.result.current.score[0] = 90;
    const int calls_before = static_cast<int>(h.Calls().size());
    EXPECT_EQ(SplitCellInHalves(ctx, 'T'), 0) << text;
    const bool read = static_cast<int>(h.Calls().size()) > calls_before;
    EXPECT_EQ(read, std::string(text) == "XAB1") << text;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
