#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/narrow_strokes.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

void Decided(LineHarness& h, const std::string& text) {
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    h.result.text[k] = text[k];
    h.result.box[k] = CharBox{0, 2, 0, 18, 1, 17};
  }
  h.result.count = static_cast<int>(text.size());
}

// The stroke under way: character ch with best score s0.
void Stroke(LineHarness& h, LineContext& ctx, int ch, int s0) {
  ctx.current.ch = ch;
  h.result.current.score[0] = static_cast<int16_t>(s0);
}

TEST(NarrowStrokeRules, InnerRulesRunInTheirOrder) {
  const std::vector<std::string> expected = {"KeepStrokeByNextReading", "MergeStrokeIntoWideCapital",
                                             "ReadStrokeWithNextCell", "ReadStrokePairAsCapital"};
  ASSERT_EQ(static_cast<int>(expected.size()), kNarrowStrokeRuleCount);
  for (int k = 0; k < kNarrowStrokeRuleCount; ++k) EXPECT_EQ(kNarrowStrokeRules[k].name, expected[k]);
}

// A "1" before a "5" read alone stays a stroke with a gap of 3; with a gap
// of 2 the merging rules read the pair. A stroke kept by the first rule
// never reaches the pair reading that would have merged it.
TEST(NarrowStrokeRules, StrokeBeforeADigitStaysWithAWideGap) {
  for (const int gap : {3, 2}) {
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 4, 18}, {'B', 5 + gap, 2, 12 + gap, 18}}));
    h.Read("B", "5", {30});
    h.Read("AB", "D", {20});
    LineContext ctx = h.CellUnderWay(0);
    Stroke(h, ctx, '1', 30);
    const CellRect pair = h.BoxOf(0, 1);
    const int answer = DecideNarrowStrokeCell(ctx, '1');
    EXPECT_EQ(answer, 1);
    if (gap == 3) {
      EXPECT_EQ(h.Text(), "1");
      EXPECT_EQ(h.CallsFor(0, 1, pair.left, pair.top, pair.right, pair.bottom), 0);
      EXPECT_EQ(ctx.index, 0);
    } else {
      EXPECT_EQ(h.Text(), "D");
      EXPECT_EQ(ctx.index, 1);
    }
  }
}

TEST(NarrowStrokeRules, StrokesMergeIntoCapitals) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    const char* names;  // cells read together
    char merged;
    int score;
    int ch;
    std::string text;
    int index;
  };
  const Case cases[] = {
      {"'(' and a cell read 'D' at 40 touching it",
       {{'A', 2, 2, 4, 18}, {'B', 5, 2, 12, 18}},
       "AB",
       'D',
       40,
       '(',
       "D",
       1},
      {"three touching strokes with a low middle bar read 'H' at 40",
       {{'A', 2, 2, 4, 18}, {'B', 5, 10, 9, 11}, {'C', 10, 2, 12, 18}},
       "ABC",
       'H',
       40,
       'I',
       "H",
       2},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(30, 22, c.rects));
    h.Read(c.names, std::string(1, c.merged), {c.score});
    LineContext ctx = h.CellUnderWay(0);
    Stroke(h, ctx, c.ch, 30);
    EXPECT_EQ(DecideNarrowStrokeCell(ctx, c.ch), 1) << c.what;
    EXPECT_EQ(h.Text(), c.text) << c.what;
    EXPECT_EQ(ctx.index, c.index) << c.what;
  }
}

TEST(NarrowStrokeRules, StrokeBeforeJAfterBEStays) {
  for (const char* text : {"BE", "BA"}) {
    LineHarness h(Draw(40, 22, {{'A', 2, 2, 3, 18}, {'B', 7, 2, 12, 18}, {'C', 17, 2, 19, 18}}));
    h.Read("B", "J", {45});
    LineContext ctx = h.CellUnderWay(0);
    h.cells[2].prepass_char = 'I';
    Decided(h, text);
    Stroke(h, ctx, 'I', 30);
    const int answer = DecideNarrowStrokeCell(ctx, 'I');
    if (std::string(text) == "BE") {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(h.Text(), "BEI");
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(h.Text(), "BA");
    }
  }
}

// A stroke before a 30-column cell whose top gap splits it after column 13
// of the cell: the left piece with the stroke reads "E", the right piece
// "H"; the "E" is appended and the next cell keeps its right piece.
std::vector<std::string> StrokeBeforeSplitCell() {
  return Draw(40, 24,
              {{'A', 2, 2, 4, 21},
               {'B', 6, 2, 15, 21},    // columns 0..9 of the cell from the top
               {'B', 16, 17, 19, 21},  // columns 10..13 only at the bottom
               {'B', 20, 2, 35, 21}});
}

TEST(NarrowStrokeRules, CapitalAtTheNextCellsTopGapSplit) {
  for (const int right_score : {20, 50}) {
    LineHarness h(StrokeBeforeSplitCell());
    h.ReadClasses(1, 1, 6, 2, 35, 21, {167}, {120});  // the next cell alone: no character
    h.ReadBox(0, 1, 2, 2, 19, 21, "E", {30});
    h.ReadBox(1, 1, 20, 2, 35, 21, "H", {right_score});
    LineContext ctx = h.CellUnderWay(0);
    Stroke(h, ctx, 'I', 30);
    h.work.top_gap_pieces.count = 0;
    const int answer = DecideNarrowStrokeCell(ctx, 'I');
    // The next cell's pieces never stand in the current cell's set.
    EXPECT_EQ(h.work.top_gap_pieces.count, 0);
    EXPECT_EQ(ctx.index, 0);
    if (right_score == 20) {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(h.Text(), "E");
      EXPECT_EQ(h.result.box[0].right, 19);
      EXPECT_EQ(h.cells[1].left, 20);
      EXPECT_EQ(h.cells[1].width, 16);
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(h.Text(), "");
      EXPECT_EQ(h.cells[1].left, 6);
    }
  }
}

TEST(NarrowStrokeRules, OnlyNarrowStrokesBeforeAnotherCell) {
  LineHarness h(Draw(30, 22, {{'A', 2, 2, 4, 18}, {'B', 5, 2, 12, 18}}));
  h.Read("AB", "D", {20});
  LineContext ctx = h.CellUnderWay(0);
  Stroke(h, ctx, 'x', 30);
  EXPECT_EQ(DecideNarrowStrokeCell(ctx, 'x'), 0);
  ctx = h.CellUnderWay(1);
  Stroke(h, ctx, 'I', 30);
  EXPECT_EQ(DecideNarrowStrokeCell(ctx, 'I'), 0);  // the last cell
  EXPECT_EQ(h.Text(), "");
}

}  // namespace
}  // namespace mirrit::travel::testing
