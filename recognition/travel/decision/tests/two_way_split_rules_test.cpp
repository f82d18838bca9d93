/*
 * Tests rules that cut a cell in two, or reread it without an edge column, by means of scripted
 * class lists. RunCase builds one solid cell, scripts the whole and its parts, puts the cell under
 * way, then sets the decided text and line statistics before it calls the rule. An index of -1
 * afterwards means the rest of the cell is to be taken up again; 0 means it was used up or left
 * alone. Two tests outside the table check the current reading and the classifier calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// One solid cell from column 10 to 10 + W - 1 and rows 2..21 of a band of
// 30 rows, read whole as `whole` (or rejected when empty); parts are read
// over their column ranges.
struct Part {
  // Both ends are inclusive and count from the band's first column, not from the cell's.
  int a, b;  // columns
  std::vector<int> classes;
  // Score k belongs to class k; lower is better, so the limits in the cases are upper bounds.
  std::vector<int> scores;
};

struct Case {
  const char* what;
  int W;
  std::vector<int> whole;
  std::vector<int> whole_scores;
  std::vector<Part> parts;
  const char* before;  // decided text (boxes 10 wide unless set)
  std::function<void(LineResult&)> stats;
  int (*rule)(LineContext&, int);
  // Compared only as zero or not zero.
  int answer;
  // Holds just what the rule appended: the decided text in `before` is cut off before the
  // comparison.
  std::string text;  // the text after the rule
  int index;         // the cell index after the rule
};

constexpr int kLeft = 10, kTop = 2, kBottom = 21;

void SetText(LineResult& r, const char* text, int box_width) {
  const int n = static_cast<int>(std::strlen(text));
  for (int k = 0; k < n; ++k) {
    r.text[k] = text[k];
    // Every box starts at column 0, so the boxes give sizes and not positions along the line. The
    // last two fields must agree with the edges: width 10 means columns 0..9, and rows 2..21 make
    // the height 20.
    r.box[k] = CharBox{0, kTop, static_cast<int16_t>(box_width - 1), kBottom, static_cast<int16_t>(box_width), 20};
  }
  r.count = n;
}

void RunCase(const Case& c) {
  LineHarness h(kLeft + c.W + 30, 30, {{kLeft, kTop, kLeft + c.W - 1, kBottom}});
  // Scripted before CellUnderWay, which takes the cell's own reading from it; with no classes the
  // cell counts as rejected.
  if (!c.whole.empty()) h.ReadClasses(0, 0, kLeft, kTop, kLeft + c.W - 1, kBottom, c.whole, c.whole_scores);
  for (const Part& p : c.parts) h.ReadClasses(0, 0, p.a, kTop, p.b, kBottom, p.classes, p.scores);
  LineContext ctx = h.CellUnderWay(0);
  SetText(h.result, c.before, 10);
  // Runs after SetText so that it can override what that wrote. An empty function is skipped,
  // since calling it would throw.
  if (c.stats) c.stats(h.result);
  const int answer = c.rule(ctx, ctx.current.ch);
  EXPECT_EQ(answer != 0, c.answer != 0) << c.what;
  // substr throws if the text became shorter than `before`, so a rule that removed decided
  // characters would fail here as well.
  EXPECT_EQ(h.Text().substr(std::strlen(c.before)), c.text) << c.what;
  EXPECT_EQ(ctx.index, c.index) << c.what;
}

// Latin classes used below.
constexpr int kSlash = 14, k1 = 16, k2 = 17, k8 = 23, kA = 32, kB = 33, kM = 44, kS = 50, kZ = 57, kDash = 12,
              kTilde = 93, kSmallL = 75;

auto DigitWidth(int d) {
  return [d](LineResult& r) { r.digit_width = d; };
}

TEST(TwoWaySplits, CutsAndReadings) {
  const int R = kLeft;  // columns are given from the cell's left
  // Paired cases differ in one condition, with the parts still scripted so that missing readings
  // cannot explain a refusal. For the '8' at digit width 12 the left part is 13 columns; a cell of
  // 22 leaves 9 for the rest, a cell of 16 only 3. The halves of the '~' share column R + 9. After
  // "/" the left part is 10 columns, the width SetText gives the last box. The remembered width 10
  // reads one column less, R..R + 8.
  const Case cases[] = {
      {"'8' 22 wide at a digit width of 12 keeps the '8' and cuts",
       22,
       {k8},
       {60},
       {{R, R + 12, {k8}, {30}}, {R + 13, R + 21, {k1}, {10}}},
       "",
       DigitWidth(12),
       SplitAtDigitWidth,
       1,
       "8",
       -1},
      {"'8' 16 wide at a digit width of 12 is left alone",
       16,
       {k8},
       {60},
       {{R, R + 12, {k8}, {30}}, {R + 13, R + 15, {k1}, {10}}},
       "",
       DigitWidth(12),
       SplitAtDigitWidth,
       0,
       "",
       0},
      {"'Z' after '2' and '-' is '2' and a mark",
       14,
       {kZ},
       {50},
       {{R, R + 10, {k2}, {30}}, {R + 11, R + 13, {kDash}, {3}}},
       "2-",
       DigitWidth(10),
       SplitZIntoTwoAndMark,
       1,
       "2",
       -1},
      {"'Z' after a lone '3' stays",
       14,
       {kZ},
       {50},
       {{R, R + 10, {k2}, {30}}, {R + 11, R + 13, {kDash}, {3}}},
       "3",
       DigitWidth(10),
       SplitZIntoTwoAndMark,
       0,
       "",
       0},
      {"after '/', a left part read '/' twice is taken at 94",
       24,
       {},
       {},
       {{R, R + 9, {kSlash, kSlash}, {94, 95}}},
       "/",
       {},
       SplitAfterSlash,
       1,
       "/",
       -1},
      {"after '/', a left part read '/' twice at 95 is not",
       24,
       {},
       {},
       {{R, R + 9, {kSlash, kSlash}, {95, 96}}},
       "/",
       {},
       SplitAfterSlash,
       0,
       "",
       0},
      {"a tall '~' that is two wide characters",
       20,
       {kTilde},
       {50},
       {{R, R + 9, {kA}, {30}}, {R + 9, R + 19, {kB}, {30}}},
       "",
       {},
       SplitDashIntoHalves,
       1,
       "AB",
       0},
      {"a doubtful cell is 'S' without its first column",
       12,
       {k8},
       {80},
       {{R + 1, R + 11, {kS}, {30}}},
       "",
       {},
       ReadSWithoutLeftColumn,
       1,
       "S",
       0},
      {"a cell scored 75 is not read without its first column",
       12,
       {k8},
       {75},
       {{R + 1, R + 11, {kS}, {30}}},
       "",
       {},
       ReadSWithoutLeftColumn,
       0,
       "",
       0},
      {"a rejected cell starts with a capital of the pair-merge width",
       20,
       {},
       {},
       {{R, R + 8, {kM}, {50}}},
       "",
       [](LineResult& r) { r.pair_merge_width = 10; },
       SplitAtRememberedWidth,
       1,
       "M",
       -1},
  };
  for (const Case& c : cases) RunCase(c);
}

// The refused cut still has an effect: the left part, columns 10..18, reads 'l' and not a capital,
// yet that reading stays in h.result.current although the cell keeps its full width. Rules that
// run later see it there.
TEST(TwoWaySplits, RememberedWidthReplacesTheCurrentReading) {
  LineHarness h(60, 30, {{kLeft, kTop, kLeft + 19, kBottom}});
  h.ReadClasses(0, 0, kLeft, kTop, kLeft + 8, kBottom, {kSmallL}, {20});
  LineContext ctx = h.CellUnderWay(0);
  h.result.pair_merge_width = 10;
  EXPECT_EQ(SplitAtRememberedWidth(ctx, 0), 0);
  EXPECT_EQ(h.result.current.cls[0], kSmallL);
  EXPECT_EQ(h.result.current.score[0], 20);
}

TEST(TwoWaySplits, SlashWiderThanTheCellPasses) {
  // The last "/" is 31 columns wide, this cell 24: a cut after the last
  // box's width would leave nothing of the cell, so nothing is read.
  LineHarness h(80, 30, {{kLeft, kTop, kLeft + 23, kBottom}});
  // The whole cell would read as a good "/", so a rule that clipped the cut to the cell instead of
  // giving up would be noticed.
  h.ReadClasses(0, 0, kLeft, kTop, kLeft + 23, kBottom, {kSlash}, {20});
  LineContext ctx = h.CellUnderWay(0);
  SetText(h.result, "/", 31);
  // Counted after CellUnderWay so that the cell's own reading is left out; an equal count later
  // proves the rule asked for none.
  const std::size_t calls = h.Calls().size();
  EXPECT_EQ(SplitAfterSlash(ctx, 0), 0);
  EXPECT_EQ(h.Calls().size(), calls);
  EXPECT_EQ(h.result.count, 1);
  EXPECT_EQ(ctx.index, 0);
}

}  // namespace
}  // namespace mirrit::travel::testing
