#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/rules/cell_screening_steps.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/band_drawing.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// Decided text standing before the cell under way, each character over the
// given box.
void Decided(LineHarness& h, const std::string& text, const std::vector<CharBox>& boxes) {
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    h.result.text[k] = text[k];
    h.result.box[k] = boxes[k];
  }
  h.result.count = static_cast<int>(text.size());
}

CharBox Box(int left, int top, int right, int bottom) {
  return CharBox{static_cast<int16_t>(left),
                 static_cast<int16_t>(top),
                 static_cast<int16_t>(right),
                 static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right - left + 1),
                 static_cast<int16_t>(bottom - top + 1)};
}

// The current candidates of the cell under way: the classes of `chars`
// (or explicit classes) with `scores`.
void Candidates(LineHarness& h, const std::vector<int>& classes, const std::vector<int>& scores) {
  for (int k = 0; k < kCandidateCount; ++k) {
    h.result.current.cls[k] = static_cast<int16_t>(k < static_cast<int>(classes.size()) ? classes[k] : 167);
    h.result.current.score[k] = static_cast<int16_t>(k < static_cast<int>(scores.size()) ? scores[k] : 999);
  }
}

TEST(CellScreeningSteps, StandInTheirOrder) {
  const std::vector<std::string> expected = {"speck",
                                             "isolated dot",
                                             "trim right column",
                                             "cut detached top",
                                             "circled one",
                                             "I before a stacked pair",
                                             "three dots make a dash",
                                             "tall period",
                                             "B at x-height",
                                             "L",
                                             "Z among digits",
                                             "& after -",
                                             "small @ after @",
                                             "G before a digit",
                                             "1 as T",
                                             "T",
                                             "plus-minus as +",
                                             "1 with runner-up t",
                                             "6 as G",
                                             "Roman nine",
                                             "element sign",
                                             "0 after AD",
                                             "/ after :",
                                             "two commas make a double quote",
                                             "B as 8 after a digit",
                                             "& before a wide gap",
                                             "S as 5 after $ and a digit",
                                             "s as 5",
                                             "missing 3",
                                             "I or 1 with a detached foot"};
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kScreenStepCount));
  for (int k = 0; k < kScreenStepCount; ++k) EXPECT_EQ(kScreenSteps[k].name, expected[k]) << k;
}

// Three one-row dots are taken as one dash over all three cells only with
// the gaps around them; the loop goes on after the third. The dash is one
// row high, and the append's small-mark filter keeps such a mark out of the
// text, so the three dots leave nothing.
TEST(CellScreeningRules, ThreeDotsMakeADash) {
  for (const int gap_after : {7, 6}) {
    LineHarness h(Draw(
        40, 12,
        {{'A', 5, 6, 6, 6}, {'B', 9, 6, 10, 6}, {'C', 15, 6, 16, 6}, {'D', 17 + gap_after, 1, 22 + gap_after, 10}}));
    LineContext ctx = h.CellUnderWay(0);
    const int answer = PrescreenLineCell(ctx, ctx.current);
    if (gap_after == 7) {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(h.Text(), "");
      EXPECT_EQ(ctx.index, 2);
    } else {
      EXPECT_EQ(answer, 0) << "gap after " << gap_after;
      EXPECT_EQ(h.Text(), "");
      EXPECT_EQ(ctx.index, 0);
    }
  }
}

TEST(CellScreeningRules, SpecksAndIsolatedDotsAreDropped) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    int answer;
  };
  const Case cases[] = {
      {"a speck 5 rows below the last box and below the next cell",
       {{'A', 1, 2, 8, 10}, {'B', 11, 15, 13, 17}, {'C', 16, 2, 23, 10}},
       1},
      {"the same speck beside a next cell reaching lower",
       {{'A', 1, 2, 8, 10}, {'B', 11, 15, 13, 17}, {'C', 16, 2, 23, 12}},
       0},
      {"a 2 x 2 dot with a gap of 21 after it", {{'A', 1, 2, 8, 18}, {'B', 11, 16, 12, 17}, {'C', 34, 2, 41, 18}}, 1},
      {"a 2 x 2 dot with a gap of 20 after it", {{'A', 1, 2, 8, 18}, {'B', 11, 16, 12, 17}, {'C', 33, 2, 40, 18}}, 0},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(50, 22, c.rects));
    LineContext ctx = h.CellUnderWay(1);
    Decided(h, "A", {Box(1, 2, 8, 10)});
    ctx.current.ch = 'x';
    Candidates(h, ClassesOf("x"), {30});
    EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), c.answer) << c.what;
    EXPECT_EQ(h.Text(), "A") << c.what;
  }
}

// A speck that also carries the Roman-nine class is dropped by the first
// step; the later step never appends "IX".
TEST(CellScreeningRules, AnEarlierStepStopsTheLaterOnes) {
  LineHarness h(Draw(50, 22, {{'A', 1, 2, 8, 10}, {'B', 11, 15, 13, 17}, {'C', 16, 2, 23, 10}}));
  LineContext ctx = h.CellUnderWay(1);
  Decided(h, "A", {Box(1, 2, 8, 10)});
  Candidates(h, {138}, {20});
  ctx.current.ch = 0;
  EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), 1);
  EXPECT_EQ(h.Text(), "A");
}

TEST(CellScreeningRules, GlyphClassesBecomeLetters) {
  struct Case {
    int cls;
    int score;
    int answer;
    std::string text;
  };
  const Case cases[] = {
      {138, 54, 1, "IX"},                     // Roman nine: two letters over the same box
      {138, 55, 0, ""},   {157, 40, 1, "E"},  // element sign
      {112, 19, 1, ""},                       // circled one: dropped
      {112, 20, 0, ""},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 11, 18}, {'B', 16, 2, 25, 18}}));
    LineContext ctx = h.CellUnderWay(0);
    Candidates(h, {c.cls}, {c.score});
    ctx.current.ch = 0;
    EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), c.answer) << c.cls << " at " << c.score;
    EXPECT_EQ(h.Text(), c.text) << c.cls << " at " << c.score;
    if (c.text == "IX") {
      EXPECT_EQ(h.result.box[0].left, h.result.box[1].left);
      EXPECT_EQ(h.result.box[0].right, h.result.box[1].right);
    }
  }
}

TEST(CellScreeningRules, TwoCommasInTheTopThirdMakeADoubleQuote) {
  for (const int gap : {2, 3}) {
    LineHarness h(Draw(40, 24, {{'A', 4, 2, 5, 6}, {'B', 6 + gap, 2, 7 + gap, 6}, {'C', 20, 2, 29, 20}}));
    LineContext ctx = h.CellUnderWay(0);
    h.cells[0].prepass_char = ',';
    h.cells[1].prepass_char = ',';
    ctx.current.ch = ',';
    Candidates(h, ClassesOf(","), {40});
    const int answer = PrescreenLineCell(ctx, ctx.current);
    if (gap == 2) {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(h.Text(), "\"");
      EXPECT_EQ(h.result.box[0].top, 2);
      EXPECT_EQ(ctx.index, 1);
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(h.Text(), "");
    }
  }
}

// Character fixes from the candidates and the decided text: the rule passes
// with the new character.
TEST(CellScreeningRules, ConfusionsCorrectedFromTheText) {
  struct Case {
    const char* what;
    std::string text;
    int ch;
    std::vector<int> classes;
    std::vector<int> scores;
    int ch_after;
  };
  // The current cell is 10 wide and 12 high: "0" as "D" needs a height just
  // above the width.
  const Case cases[] = {
      {"0 after AD reads D", "AD", '0', ClassesOf("0D"), {30, 45}, 'D'},
      {"0 after AB stays", "AB", '0', ClassesOf("0D"), {30, 45}, '0'},
      {"0 with the runner-up 20 behind stays", "AD", '0', ClassesOf("0D"), {30, 50}, '0'},
      {"s after :z reads 5", ":z", 's', {ClassesOf("s")[0], 21}, {30, 31}, '5'},
      {"s after :y stays", ":y", 's', {ClassesOf("s")[0], 21}, {30, 31}, 's'},
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(50, 22, {{'A', 1, 4, 8, 15}, {'B', 11, 4, 18, 15}, {'C', 21, 4, 30, 15}}));
    LineContext ctx = h.CellUnderWay(2);
    Decided(h, c.text, {Box(1, 4, 8, 15), Box(11, 4, 18, 15)});
    Candidates(h, c.classes, c.scores);
    ctx.current.ch = c.ch;
    EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), 0) << c.what;
    EXPECT_EQ(ctx.current.ch, c.ch_after) << c.what;
  }
}

TEST(CellScreeningRules, CapitalLBeforeTAndDIsAppendedAtOnce) {
  LineHarness h(Draw(50, 22, {{'A', 1, 2, 8, 18}, {'B', 11, 2, 18, 18}, {'C', 21, 2, 28, 18}}));
  LineContext ctx = h.CellUnderWay(0);
  Candidates(h, ClassesOf("L"), {30});
  ctx.current.ch = 'L';
  Decided(h, "X", {Box(0, 2, 0, 18)});
  for (const char* pre : {"TD", "TO"}) {
    h.cells[1].prepass_char = pre[0];
    h.cells[2].prepass_char = pre[1];
    h.result.count = 1;
    const int answer = PrescreenLineCell(ctx, ctx.current);
    EXPECT_EQ(answer, pre[1] == 'D' ? 1 : 0) << pre;
    EXPECT_EQ(h.Text(), pre[1] == 'D' ? "XL" : "X") << pre;
    EXPECT_EQ(ctx.index, 0);
  }
}

// A stem rows 2..15 with a two-row foot at rows 18..19: the bottom split is
// 4 rows.
std::vector<std::string> StemWithFoot() {
  return Draw(30, 22, {{'A', 4, 2, 9, 15}, {'A', 4, 18, 9, 19}, {'B', 20, 2, 27, 19}});
}

// "1" whose runner-up is "t" stops at once unless the third candidate is a
// stroke; then the detached foot is tried without.
TEST(CellScreeningRules, OneWithRunnerUpTGoesOnOnlyWithAStrokeThird) {
  for (const char third : {'I', 'j'}) {
    LineHarness h(StemWithFoot());
    h.ReadBox(0, 0, 4, 2, 9, 15, "E", {30});
    LineContext ctx = h.CellUnderWay(0);
    Candidates(h, ClassesOf(std::string("1t") + third), {75, 80, 85});
    ctx.current.ch = '1';
    EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), 0);
    EXPECT_EQ(ctx.current.ch, third == 'I' ? 'E' : '1') << third;
    EXPECT_EQ(h.result.current.cls[0], third == 'I' ? ClassesOf("E")[0] : ClassesOf("1")[0]) << third;
  }
}

TEST(CellScreeningRules, RetryWithoutDetachedFoot) {
  struct Case {
    int ch;
    int cls;
    int score;
    int ch_after;
  };
  const Case cases[] = {
      {'9', 24, 80, '9'},  // a "9" of its own class is left alone
      {'9', 70, 80, 'E'},
      {'Z', ClassesOf("Z")[0], 59, 'Z'},  // a confident "Z" is left alone
      {'Z', ClassesOf("Z")[0], 60, 'E'},
  };
  for (const Case& c : cases) {
    LineHarness h(StemWithFoot());
    h.ReadBox(0, 0, 4, 2, 9, 15, "E", {30});
    LineContext ctx = h.CellUnderWay(0);
    Candidates(h, {c.cls}, {c.score});
    ctx.current.ch = c.ch;
    EXPECT_EQ(RetryWithoutDetachedPart(ctx, ctx.current), 0);
    EXPECT_EQ(ctx.current.ch, c.ch_after) << static_cast<char>(c.ch) << " class " << c.cls << " at " << c.score;
  }
}

// A cell that stands first after a peel while text was already decided has
// no previous cell: the steps that compare with it do not apply.
TEST(CellScreeningRules, FirstCellAfterAPeelHasNoPreviousCell) {
  struct Case {
    int ch;
    std::vector<int> classes;
    std::vector<int> scores;
    std::string text;
  };
  const Case cases[] = {
      {'L', ClassesOf("L"), {70}, "a"},                // "L" under a small letter
      {'B', {ClassesOf("B")[0], 77}, {30, 31}, "a"},   // "B" at x-height
      {'Z', {ClassesOf("Z")[0], 17}, {30, 31}, "5"},   // "Z" among digits
      {'s', {ClassesOf("s")[0], 21}, {30, 31}, ":z"},  // "s" as "5"
  };
  for (const Case& c : cases) {
    LineHarness h(Draw(30, 22, {{'A', 2, 2, 11, 18}, {'B', 16, 2, 25, 18}}));
    LineContext ctx = h.CellUnderWay(0);
    Decided(h, c.text, {Box(0, 2, 0, 18), Box(0, 2, 0, 18)});
    Candidates(h, c.classes, c.scores);
    ctx.current.ch = c.ch;
    EXPECT_EQ(PrescreenLineCell(ctx, ctx.current), 0);
    EXPECT_EQ(ctx.current.ch, c.ch);
    EXPECT_EQ(h.result.current.score[0], c.scores[0]);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
