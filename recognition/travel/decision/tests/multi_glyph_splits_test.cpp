/*
 * Tests how a cell is split at gaps into separately read pieces, and how a pair reading can take
 * two cells as one "@". Both paths go through SplitByGapPieces, which returns 1 when it has
 * appended text and 0 when it leaves the cell alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

auto GapPieces(std::vector<SplitPart> pieces) {
  // Captured by value, because the returned function is called after the parameter is gone.
  return [=](LineHarness& h) { SetPieces(h.work.gap_pieces, pieces); };
}

// Each piece gives first column, last column, reading and score. An "E" at 80 is peeled while an
// "a" at 75 is not, so one score limit does not fit all readings.
TEST(ColumnSplits, GapPieces) {
  RunSplitCases(SplitByGapPieces,
                {
                    {"two gap pieces ending in a wide capital", 20, {},
                     GapPieces({{10, 19, "a", 70}, {20, 29, "B", 40}}), 1, "aB"},
                    {"the capital at 45: only the first piece is peeled", 20, {},
                     GapPieces({{10, 19, "a", 70}, {20, 29, "B", 45}}), 1, "a", 20},
                    {"the first piece at 75 with the capital at 45", 20, {},
                     GapPieces({{10, 19, "a", 75}, {20, 29, "B", 45}}), 0, ""},
                    {"a capital first among three pieces is peeled", 30, {},
                     GapPieces({{10, 19, "E", 80}, {20, 29, "x", 99}, {30, 39, "x", 99}}), 1, "E", 20},
                });
}

// A pair read as the circled-ten glyph: taken as "@" over both cells only
// when the reading was made for the cell under way.
TEST(ColumnSplits, CircledGlyphFromThePairReading) {
  for (const bool fresh : {true, false}) {
    LineHarness h({"AAAA..", "AAAA..", "AAAA..", "..BBBB", "..BBBB", "..BBBB"});
    LineContext ctx = h.CellUnderWay(0);
    CandidateList& pair = h.result.pair;
    pair.cls[0] = 121;
    pair.score[0] = 50;
    // PrepareCellState clears this flag, so a value of 1 marks a pair reading made for the current
    // cell.
    pair.extra[3] = fresh ? 1 : 0;
    EXPECT_EQ(SplitByGapPieces(ctx, ctx.current.ch), fresh ? 1 : 0) << fresh;
    EXPECT_EQ(h.Text(), fresh ? "@" : "") << fresh;
    EXPECT_EQ(ctx.index, fresh ? 1 : 0) << fresh;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
