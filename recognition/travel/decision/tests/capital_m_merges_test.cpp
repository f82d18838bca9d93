#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FragmentMerges, OverlappingLowerPieceCompletesADigit) {
  // A doubtful upper part and a piece below it that reaches under its
  // right columns: together they read a digit.
  std::vector<std::string> rows(8, "AAAAA..");
  for (int k = 0; k < 4; ++k) rows.push_back("...BBBB");
  for (const int pair_score : {40, 70}) {
    LineHarness h(rows);
    h.Read("A", "P", {70});
    h.Read("AB", "9", {pair_score});
    LineContext ctx = h.CellUnderWay(0);
    const bool merged = pair_score < 70;
    EXPECT_EQ(MergeIntoCapitalM(ctx, ctx.current.ch), merged ? 1 : 0) << pair_score;
    EXPECT_EQ(h.Text(), merged ? "9" : "") << pair_score;
    EXPECT_EQ(ctx.index, merged ? 1 : 0) << pair_score;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
