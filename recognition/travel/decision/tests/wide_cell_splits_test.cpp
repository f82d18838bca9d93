/*
 * Tests the rules that split wide cells at a remembered cut, at a profile valley or by piece sets.
 * Cases that need no particular ink use RunSplitCases on a solid cell, with cuts and pieces
 * planted in h.work. The others draw the ink, so that the rules find valleys and pieces in the gap
 * profiles, and script readings for exactly those column ranges. Neighbouring scores or widths on
 * either side of a limit pin down where each rule stops answering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/wide_cell_split_group.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

// SplitWideCellByPieces, tested further down, is not a member of this table and is called
// directly.
TEST(WideCellSplits, MembersRunInTheirOrder) {
  std::vector<std::string> names;
  for (const WideCellSplitMember& m : kWideCellSplitMembers) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SplitAtRememberedCut", "SplitTouchingPairByProfile",
                                             "PeelLeadingYVOrCapital"}));
}

// A dash of eight columns fused to the left of a stroke.
TEST(WideCellSplits, DashFusedToAStroke) {
  // The limit for the stroke is 35: at 36 the same cut is refused and nothing is appended.
  for (const int right_score : {35, 36}) {
    LineHarness h({"........AA", "........AA", "........AA", "........AA", "........AA", "AAAAAAAAAA", "AAAAAAAAAA",
                   "........AA", "........AA", "........AA", "........AA", "........AA"});
    h.Read("A", "4", {80});
    // The dash is read over its ink rows 5..6 only, and over columns 0..6; its eighth column, 7,
    // goes to the stroke's part.
    h.ReadBox(0, 0, 0, 5, 6, 6, "-", {0});
    h.ReadBox(0, 0, 7, 0, 9, 11, "1", {right_score});
    LineContext ctx = h.CellUnderWay(0);
    // Makes sure the group is entered with the reading the cell really has, since '4' is also
    // passed to it by hand.
    ASSERT_EQ(ctx.current.ch, '4');
    EXPECT_EQ(ApplyWideCellSplitGroup(ctx, '4'), right_score <= 35 ? 1 : 0) << right_score;
    EXPECT_EQ(h.Text(), right_score <= 35 ? "-1" : "") << right_score;
  }
}

TEST(WideCellSplits, RememberedCut) {
  auto cut = [](int column, int ch, int score) {
    // Replaces the cut that an earlier rule would have left in the work state; the character and
    // score are those of the reading left of it.
    return [=](LineHarness& h) { h.work.second_cut = RememberedCut{column, ch, score}; };
  };
  // The cut column itself is in neither part: a cut at 20 reads 10..19 and 21..29. For the 't' the
  // left part ends two columns before the cut and the rest starts one after it, at 24 for a cut at
  // 23. The flat-top test then covers 24..28, inside the cell's 10..29; with the cut at 26 it
  // would need 27..31.
  RunSplitCases(SplitAtRememberedCut,
                {
                    {"two capitals either side of the cut", 20, {{10, 19, "A", 30}, {21, 29, "B", 30}},
                     cut(20, 'A', 30), 1, "AB"},
                    {"a cut at L + 1 has no effect", 20, {{10, 10, "A", 30}, {12, 29, "B", 30}}, cut(11, 'A', 30), 0,
                     ""},
                    // The flat top is tested on five columns after the cut,
                    // which must lie inside the cell.
                    {"'t' before a flat top", 20, {{10, 21, "t", 30}, {24, 29, "x", 99}}, cut(23, 0, 60), 1, "t", 24},
                    {"'t' with the flat top running past the cell's last column",
                     20,
                     {{10, 24, "t", 30}, {27, 29, "x", 99}},
                     cut(26, 0, 60),
                     0,
                     ""},
                });
}

TEST(WideCellSplits, RightThirdReadAsN) {
  // Both widths script good readings, so the 14-column cell is refused for its width alone.
  RunSplitCases(SplitTouchingPairByProfile,
                {
                    {"15 columns: 'N' in the right third, appended with 60", 15, {{10, 13, "I", 20}, {14, 24, "N", 20}},
                     {}, 1, "IN"},
                    {"14 columns are passed on", 14, {{10, 13, "I", 20}, {14, 23, "N", 20}}, {}, 0, ""},
                });
  // Repeats the 15-column case by hand because RunSplitCases does not compare boxes.
  LineHarness h(30, 20, {{10, 2, 24, 17}});
  h.ReadBox(0, 0, 10, 2, 13, 17, "I", {20});
  h.ReadBox(0, 0, 14, 2, 24, 17, "N", {20});
  LineContext ctx = h.CellUnderWay(0);
  ASSERT_EQ(SplitTouchingPairByProfile(ctx, 0), 1);
  // The 'N' was read from column 14, but its stored box begins one column further right.
  EXPECT_EQ(h.result.box[1].left, 15);
}

// The valley one column right of a cell that starts on the band's first
// column: the profile tests two columns left of the valley find no column
// there and the cut stays left of the valley.
TEST(WideCellSplits, ValleyNextToTheBandsFirstColumn) {
  std::vector<std::string> rows(12, "AAAAAAAAAAAAAAAAA");
  // Column 1 keeps ink in row 5 only, which joins column 0 to the block from column 2 on and makes
  // them one cell. Two columns left of this valley would be column -1.
  for (int y = 0; y < 12; ++y) rows[y][1] = y == 5 ? 'A' : '.';
  LineHarness h(rows);
  h.ReadBox(0, 0, 0, 0, 0, 11, "i", {50});
  LineContext ctx = h.CellUnderWay(0);
  ASSERT_EQ(ctx.current.ch, 0);
  EXPECT_EQ(SplitTouchingPairByProfile(ctx, 0), 1);
  EXPECT_EQ(h.Text(), "i");
  EXPECT_EQ(h.result.box[0].right, 0);
  // The rest starts at the valley column itself, directly after the one-column box of the 'i'.
  EXPECT_EQ(h.cells[0].left, 1);
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// Fills the top-gap set alone; the pieces are captured by value because the setup runs after this
// call has returned.
auto TopPieces(std::vector<SplitPart> pieces) {
  return [=](LineHarness& h) { SetPieces(h.work.top_gap_pieces, pieces); };
}

// A capital first among the top-gap pieces is peeled.
TEST(WideCellSplits, PiecesOfWideOrDoubtfulCells) {
  // The second piece scores 99, so the 'E' can only be peeled and not appended together with it.
  // The rest then begins at 22, the second piece's left.
  const std::vector<SplitPart> capital_first = {{10, 21, "E", 30}, {22, 39, "x", 99}};
  // An 'M' narrows the check to its score, with 70 the first value examined; a rejected cell is
  // judged by its width, with 25 columns the first. The last piece ends at the cell's last column
  // in both width cases, 33 and 34.
  RunSplitCases(SplitWideCellByPieces,
                {
                    {"an 'M' at 69 is not looked at", 30, {{10, 39, "M", 69}}, TopPieces(capital_first), 0, ""},
                    {"an 'M' at 70 is", 30, {{10, 39, "M", 70}}, TopPieces(capital_first), 1, "E", 22},
                    {"a rejected cell of 24 columns is passed on", 24, {}, TopPieces({{10, 21, "E", 30}, {22, 33, "x", 99}}),
                     0, ""},
                    {"25 columns are examined", 25, {}, TopPieces({{10, 21, "E", 30}, {22, 34, "x", 99}}), 1, "E", 22},
                });
}

auto GapSet(std::vector<SplitPart> pieces) {
  return [=](LineHarness& h) {
    // One unread piece over the whole 60 columns offers no cut, so the decision falls to the gap
    // pieces.
    SetPieces(h.work.top_gap_pieces, {{10, 69, "?", 0}});
    SetPieces(h.work.bottom_gap_pieces, {{10, 69, "?", 0}});
    SetPieces(h.work.gap_pieces, pieces);
  };
}

TEST(WideCellSplits, GapPiecesOfAWideCell) {
  // In the first case the whole text is appended and the cell's left stays. In the second the
  // three appended pieces take 10 columns each, so the rest starts at 10 + 30 = 40, with the 'D'.
  RunSplitCases(SplitWideCellByPieces,
                {
                    {"'/WWW' with two pieces below 50", 60, {},
                     GapSet({{10, 19, "/", 30}, {20, 34, "W", 30}, {35, 49, "W", 60}, {50, 69, "W", 60}}), 1, "/WWW"},
                    {"six good pieces: three appended, the rest goes back", 60, {},
                     GapSet({{10, 19, "A", 30},
                             {20, 29, "B", 30},
                             {30, 39, "C", 30},
                             {40, 49, "D", 30},
                             {50, 59, "E", 30},
                             {60, 69, "F", 30}}),
                     1, "ABC", 40},
                });
}

// Two glyphs joined by a bar along their tops: no top-gap piece, two
// bottom-gap pieces.
TEST(WideCellSplits, TwoBottomGapPiecesReadAsDigits) {
  std::vector<std::string> rows(12, "AAAAAAAAAAAAAA..AAAAAAAAAAAAAA");
  // The two top rows close the gap over columns 14..15; below them those columns are blank, which
  // only a profile taken from the bottom shows.
  rows[0] = rows[1] = std::string(30, 'A');
  for (const int score : {59, 60}) {
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    int first[16], last[16];
    // The rule's own pieces are needed for the scripted readings to match, so their ranges come
    // from the same profile function. The second piece is good up to 59.
    ASSERT_EQ(SplitAtBottomGapPeaks(ctx, 0, 0, 29, 11, 0, first, last), 2);
    h.ReadBox(0, 0, first[0], 0, last[0], 11, "4", {30});
    h.ReadBox(0, 0, first[1], 0, last[1], 11, "5", {score});
    EXPECT_EQ(SplitWideCellByPieces(ctx, ctx.current.ch), score < 60 ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), score < 60 ? "45" : "") << score;
    // Stays 0 in both outcomes: with "45" the cell is used up, and at 60 it is left for other
    // rules.
    EXPECT_EQ(ctx.index, 0) << score;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

// Three stems under one bar: three bottom-gap pieces. A "1" or "I" right
// after an "I" or "1" is not a good piece, so "1I1" is not taken at once.
TEST(WideCellSplits, OnesAfterOnesAreNotGoodBottomGapPieces) {
  struct Row {
    const char* chars;
    std::string text;
  };
  // Both rows use the same ink and the score 30, so only the characters can make the difference;
  // "456" shows that three such pieces are otherwise appended at once.
  for (const Row& r : {Row{"1I1", ""}, Row{"456", "456"}}) {
    std::vector<std::string> rows(14, "AAAA......AAAA.......AAAA");
    rows[0] = rows[1] = std::string(25, 'A');
    LineHarness h(rows);
    LineContext ctx = h.CellUnderWay(0);
    int first[16], last[16];
    // Fixes the piece count first, because the loop below reads three entries of first and last.
    ASSERT_EQ(SplitAtBottomGapPeaks(ctx, 0, 0, 24, 13, 0, first, last), 3);
    for (int k = 0; k < 3; ++k) h.ReadBox(0, 0, first[k], 0, last[k], 13, std::string(1, r.chars[k]), {30});
    EXPECT_EQ(SplitWideCellByPieces(ctx, 0), r.text.empty() ? 0 : 1) << r.chars;
    EXPECT_EQ(h.Text(), r.text) << r.chars;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
