/*
 * Checks rules that join a letter with the stroke after it, and one that clears state left by an
 * earlier cut. The harness is told what each cell and the joined box read as; a merge then appends
 * the new letter and moves the index to the last cell it used up. A refused merge must leave both
 * text and index alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(LetterMerges, NAndATouchingStrokeReadM) {
  for (const int gap : {0, 1}) {
    std::vector<std::string> rows(10, "AAAAAA" + std::string(gap, '.') + "BB");
    LineHarness h(rows);
    h.Read("A", "N", {70});
    h.Read("B", "1", {20});
    h.Read("AB", "M", {40});
    LineContext ctx = h.CellUnderWay(0);
    // The merge rule works from readings already taken, so the pair and the next cell are read
    // before it is called.
    const CellRect pair = h.BoxOf(0, 1);
    ReadPair(ctx, 0, 1, pair.left, pair.top, pair.right, pair.bottom);
    ReadLookahead(ctx, 1);
    EXPECT_EQ(MergeNWithBarIntoM(ctx, 'N'), gap == 0 ? 1 : 0) << gap;
    EXPECT_EQ(h.Text(), gap == 0 ? "M" : "") << gap;
    EXPECT_EQ(ctx.index, gap == 0 ? 1 : 0) << gap;
  }
}

TEST(LetterMerges, CapitalCLeavesNoRememberedCut) {
  LineHarness h(40, 20, {{2, 2, 15, 17}});
  h.ReadBox(0, 0, 2, 2, 15, 17, "C", {60});
  LineContext ctx = h.CellUnderWay(0);
  // A cut left over from earlier work must be reset to -1 even though the rule answers 0 and
  // leaves the "C" undecided.
  ctx.work->second_cut.column = 8;
  EXPECT_EQ(ResolveCapitalC(ctx, 'C'), 0);
  EXPECT_EQ(ctx.work->second_cut.column, -1);
}

TEST(LetterMerges, LOverlappingAStrokeReadsU) {
  // The stroke reaches a row above the "L", so that the pair is a box of
  // its own; nothing touches the band's top row.
  std::vector<std::string> rows(10, "L....BB");
  rows[0] = ".......";
  rows[1] = ".....BB";
  rows.push_back("LLLLLLL");
  // Lower scores are better: a "U" at 40 is still accepted, at 41 the "L" stays as it is.
  for (const int score : {40, 41}) {
    LineHarness h(rows);
    h.Read("L", "L", {60});
    h.Read("LB", "U", {score});
    LineContext ctx = h.CellUnderWay(0);
    ASSERT_EQ(ctx.current.ch, 'L');
    const bool merged = score <= 40;
    EXPECT_EQ(MergeCapitalLWithNext(ctx, 'L'), merged ? 1 : 0) << score;
    EXPECT_EQ(h.Text(), merged ? "U" : "") << score;
    EXPECT_EQ(ctx.index, merged ? 1 : 0) << score;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
