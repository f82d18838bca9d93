/*
 * Runs SplitIntoEqualParts on one solid cell whose parts have scripted readings, then compares the
 * returned flag, the text and each part's columns. The expected edges show where the cuts fall for
 * thirds and quarters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

struct Part {
  int left, right;
  const char* ch;
};

// A solid cell from column 10 to the band's last column, rows 2..17.
struct Case {
  const char* what;
  int width;
  std::vector<Part> parts;
  std::string text;
};

TEST(ColumnSplits, EqualParts) {
  const Case cases[] = {
      {"a 27-column cell in thirds", 27, {{10, 19, "A"}, {20, 28, "B"}, {29, 36, "E"}}, "ABE"},
      {"a 26-column cell is not tried", 26, {{10, 18, "A"}, {19, 27, "B"}, {28, 35, "E"}}, ""},
      {"thirds reading 1, 1, 1 are not taken", 27, {{10, 19, "1"}, {20, 28, "1"}, {29, 36, "1"}}, ""},
      {"quarters share their cut columns and the last ends on the band's edge",
       32,
       {{10, 18, "2"}, {18, 26, "3"}, {26, 34, "4"}, {34, 41, "5"}},
       "2345"},
  };
  for (const Case& c : cases) {
    // For a width of 27 the cell is 10..36 in a band of 37 columns. Thirds are 9 columns, so the
    // cuts fall at 10 + 9 = 19 and 10 + 18 = 28, and the last part ends on 36.
    const int right = 10 + c.width - 1;
    LineHarness h(right + 1, 20, {{10, 2, right, 17}});
    for (const Part& p : c.parts) h.ReadBox(0, 0, p.left, 2, p.right, 17, p.ch, {30});
    LineContext ctx = h.CellUnderWay(0);
    // The split is tried on a cell that has no character of its own yet.
    ASSERT_EQ(ctx.current.ch, 0) << c.what;
    EXPECT_EQ(SplitIntoEqualParts(ctx, 0), c.text.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    for (int k = 0; k < h.result.count; ++k) {
      EXPECT_EQ(h.result.box[k].left, c.parts[k].left) << c.what << " " << k;
      EXPECT_EQ(h.result.box[k].right, c.parts[k].right) << c.what << " " << k;
    }
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
