/*
 * Tests the rules that cut a cell holding several touching glyphs, and the group that runs them.
 * Table cases go through RunSplitCases, which builds one solid cell from column 10, scripts
 * readings of its column ranges, runs the setup on the cell under way, then checks the answer, the
 * text and the cell's left edge. The peeling rules work from piece sets planted in h.work. Cases
 * that depend on real ink or on the cell index build their own harness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/touching_pair_group.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

// Vector equality checks the count as well as the order, so a member that is added, dropped or
// moved fails here.
TEST(TouchingPairSplits, MembersRunInTheirOrder) {
  std::vector<std::string> names;
  for (const TouchingPairMember& m : kTouchingPairMembers) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SplitCellAtMiddle", "PeelLeadingGlyphByPieces",
                                             "PeelLeadingGlyphAtValley"}));
}

TEST(TouchingPairSplits, MiddleOfARejectedCell) {
  // The cut column belongs to the left half: 20 columns give 10..20 and 21..29. The 19-column case
  // scripts good halves around its own middle, 10 + 19 / 2 = 19, so that only the width can
  // explain the refusal.
  RunSplitCases(SplitCellAtMiddle,
                {
                    {"20 columns with two clear capitals: cut at L + 10", 20, {{10, 20, "A", 20}, {21, 29, "B", 20}},
                     {}, 1, "AB"},
                    {"19 columns are never split", 19, {{10, 19, "A", 20}, {20, 28, "B", 20}}, {}, 0, ""},
                    {"'xt' after 'E' even with a poor first half", 20, {{10, 20, "x", 90}, {21, 29, "t", 49}},
                     After("E"), 1, "Ext"},
                    {"'xt' after 'E' with the second half at 50", 20, {{10, 20, "x", 90}, {21, 29, "t", 50}},
                     After("E"), 0, "E"},
                    {"'xt' without the 'E'", 20, {{10, 20, "x", 90}, {21, 29, "t", 49}}, After("F"), 0, "F"},
                });
}

// The piece sets as earlier rules of the chain left them for the cell.
auto Sets(std::vector<SplitPart> top, std::vector<SplitPart> gap, std::vector<SplitPart> bottom) {
  // Captures by value because the setup runs later, when the arguments are gone. SetPieces clears
  // a set before filling it, so an empty list leaves that set with count 0.
  return [=](LineHarness& h) {
    SetPieces(h.work.top_gap_pieces, top);
    SetPieces(h.work.gap_pieces, gap);
    SetPieces(h.work.bottom_gap_pieces, bottom);
  };
}

TEST(TouchingPairSplits, PeelLeavesTheRestToTheWholeChain) {
  const std::vector<SplitPart> unread_top = {{10, 30, "?", 0}, {31, 49, "?", 0}};
  const std::vector<SplitPart> one_gap_piece = {{10, 49, "?", 0}};
  // Neither the top-gap set, read as '?', nor the single gap piece offers a glyph, which leaves
  // the bottom-gap set to decide. A peeled 'M' over 10..23 moves the cell's left to 24.
  RunSplitCases(PeelLeadingGlyphByPieces,
                {
                    {"a narrow 'M' below 75 first among the bottom-gap pieces",
                     40,
                     {},
                     Sets(unread_top, one_gap_piece, {{10, 23, "M", 70}, {24, 35, "x", 99}, {36, 49, "x", 99}}),
                     1,
                     "M",
                     24},
                    {"an 'M' 15 columns wide is not peeled",
                     40,
                     {},
                     Sets(unread_top, one_gap_piece, {{10, 25, "M", 70}, {26, 35, "x", 99}, {36, 49, "x", 99}}),
                     0,
                     ""},
                    {"a 24-column cell is passed on",
                     24,
                     {},
                     Sets(unread_top, one_gap_piece, {{10, 20, "M", 70}, {21, 26, "x", 99}, {27, 33, "x", 99}}),
                     0,
                     ""},
                });
  // The remainder goes back to the loop as the same cell.
  LineHarness h(60, 20, {{10, 2, 49, 17}});
  LineContext ctx = h.CellUnderWay(0);
  Sets(unread_top, one_gap_piece, {{10, 23, "M", 70}, {24, 35, "x", 99}, {36, 49, "x", 99}})(h);
  ASSERT_EQ(PeelLeadingGlyphByPieces(ctx, 0), 1);
  // One less than the cell's own index 0: the loop's step forward lands on the same cell, which
  // now starts at column 24.
  EXPECT_EQ(ctx.index, -1);
}

TEST(TouchingPairSplits, BottomGapPiecesAllReadAreAppendedAtOnce) {
  auto pieces = [](int score) {
    return Sets({}, {}, {{10, 19, "4", 30}, {20, 29, "5", score}});
  };
  // Adapts the one-argument rule to the function pointer RunSplitCases takes; the lambda must stay
  // without captures to convert to one.
  auto valley = [](LineContext& ctx, int) { return PeelLeadingGlyphAtValley(ctx); };
  // The two pieces cover the whole cell, so nothing is left over and its left stays at 10. Only
  // the second score varies, which puts the limit between 40 and 41.
  RunSplitCases(valley, {
                            {"'45' from two bottom-gap pieces", 20, {}, pieces(40), 1, "45"},
                            {"one piece at 41", 20, {}, pieces(41), 0, ""},
                        });
}

// Two blocks joined by a thin bar: the valley lies at the bar. A capital
// read left of it whose ink starts below row 7, more than 3 rows under the
// line's capital top, is distrusted and not peeled.
TEST(TouchingPairSplits, LowCapitalAtAValleyIsNotPeeled) {
  // The ink starts at row 8. With the capital top at 4 it lies 4 rows lower and the 'E' is
  // refused; with 5 it lies 3 rows lower and the 'E' is peeled.
  for (const int capital_top : {4, 5}) {
    std::vector<std::string> rows(20, std::string(26, '.'));
    for (int y = 8; y < 20; ++y) rows[y] = "AAAAAAAAAA..AAAAAAAAAAAAAA";
    // This full row bridges the blank columns 10..11 and makes the two blocks one cell.
    rows[14] = std::string(26, 'A');
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    h.result.capital_top = capital_top;
    // The scripted reading must end exactly where the rule cuts, so the column is taken from the
    // profile and not written by hand. The bounds below make sure a real inner valley was found.
    const int x = FirstVerticalGapPeak(ctx, 0, 8, 25, 19, 0);
    ASSERT_GE(x, 4);
    ASSERT_LT(x, 20);
    h.ReadBox(0, 0, 0, 8, x, 19, "E", {30});
    const bool peeled = capital_top == 5;
    EXPECT_EQ(PeelLeadingGlyphAtValley(ctx), peeled ? 1 : 0) << capital_top;
    EXPECT_EQ(h.Text(), peeled ? "E" : "") << capital_top;
  }
}

TEST(TouchingPairSplits, GroupGatesAndItsOwnSplit) {
  // The first two cases leave the middle column out of both parts: 10 + 14 / 2 = 17 and 10 + 11 /
  // 2 = 15. The third scripts good halves too, so the refusal comes from the 'a' read over the
  // whole cell.
  RunSplitCases(SplitTouchingPairGroup,
                {
                    {"a rejected 14-column cell of two capitals", 14, {{10, 16, "A", 50}, {18, 23, "B", 60}}, {}, 1,
                     "AB"},
                    {"11 columns are too narrow", 11, {{10, 14, "A", 50}, {16, 20, "B", 60}}, {}, 0, ""},
                    {"an 'a' at 40 never reaches the group", 30, {{10, 39, "a", 40}, {10, 25, "A", 20}, {26, 39, "B", 20}},
                     {}, 0, ""},
                });
}

}  // namespace
}  // namespace mirrit::travel::testing
