#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

// Seven strokes whose gaps add up to 2, and a cell after a wide gap.
TEST(FragmentMerges, VOfSevenCells) {
  for (const int score : {84, 85}) {
    std::vector<std::string> rows(10, "AB.CD.EFG....H");
    LineHarness h(rows);
    h.Read("ABCDEFG", "V", {score});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(MergeFragmentRun(ctx, ctx.current.ch), score < 85 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score < 85 ? "V" : "") << score;
    EXPECT_EQ(ctx.index, score < 85 ? 6 : 0) << score;
  }
}

// A "T" in four pieces at the line start: a stub of its bar, the stem and
// two small pieces of the bar's right half.
TEST(FragmentMerges, FourPiecesOfATAtTheLineStart) {
  for (const int score : {39, 40}) {
    std::vector<std::string> rows(20, "......BB.......");
    rows[0] = rows[1] = rows[2] = "AAAAA.BBCCC.DDD";
    LineHarness h(rows);
    h.Read("ABCD", "T", {score});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(MergeFragmentRun(ctx, ctx.current.ch), score < 40 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score < 40 ? "T" : "") << score;
    EXPECT_EQ(ctx.index, score < 40 ? 3 : 0) << score;
  }
}

// Three strokes as wide as a capital, read as a rejected "H".
TEST(FragmentMerges, TripleOfTheCapitalWidthTakesTheBestClass) {
  for (const int capital : {12, 14}) {
    std::vector<std::string> rows(12, "AA.BBBBBB.CC");
    LineHarness h(rows);
    h.Read("A", "l", {90});
    h.Read("ABC", "H", {110});
    LineContext ctx = h.CellUnderWay(0);
    h.result.capital_width = capital;
    const bool merged = capital == 12;
    EXPECT_EQ(MergeFragmentRun(ctx, ctx.current.ch), merged ? 1 : 0) << capital;
    EXPECT_EQ(h.Text(), merged ? "H" : "") << capital;
  }
}

// Two strokes read together as "u" after "Dep".
TEST(FragmentMerges, UAfterDep) {
  for (const int score : {54, 55}) {
    std::vector<std::string> rows(14, "...........");
    for (int y = 5; y < 13; ++y) rows[y] = "AA...BB....";
    LineHarness h(rows);
    h.Read("A", "l", {30});
    h.Read("B", "l", {30});
    h.Read("AB", "u", {score});
    LineContext ctx = h.CellUnderWay(0);
    PutText(h, "Dep");
    EXPECT_EQ(MergeOrSplitByShape(ctx, ctx.current.ch), score < 55 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score < 55 ? "Depu" : "Dep") << score;
  }
}

TEST(FragmentMerges, FPeeledOnlyFromACellTwiceItsWidth) {
  auto f_width = [](int q) { return [=](LineHarness& h) { h.result.f_width = q; }; };
  RunSplitCases(MergeOrSplitByShape, {
                                         {"a cell wider than two F", 21, {{10, 20, "F", 40}}, f_width(10), 1, "F", 21},
                                         {"a cell of two F", 20, {{10, 20, "F", 40}}, f_width(10), 0, ""},
                                     });
}

}  // namespace
}  // namespace mirrit::travel::testing
