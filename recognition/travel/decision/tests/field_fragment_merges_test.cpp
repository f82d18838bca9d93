/*
 * Calls one merge rule at a time through RunRule, with a hand-made FieldState in place of the one
 * the field loop would build up. Readings are scripted per span and box, and pre-pass characters
 * per cell. A rule that answers 1 leaves the index on the last cell it used up, and one that
 * answers 0 adds no field cell. Many cases come in pairs, one on each side of a limit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

// The estimated, largest and last widths are all the same here, so a test cannot tell which of
// them a rule used. Fields not set stay zero.
FieldState StateWith(int last_width, int mean_height = 40) {
  FieldState st{};
  st.estimated_width = last_width;
  st.largest_width = last_width;
  st.mean_height = mean_height;
  st.last_width = last_width;
  return st;
}

// Cells of width `w` from column `left`, `step` apart, rows top..bottom.
std::vector<CellRect> CellRun(int n, int left, int w, int step, int top = 5, int bottom = 44) {
  // The blank between cells is step - w, so step == w makes them touch. CellRun(8, 10, 3, 4) gives
  // 10..12, 14..16 and so on up to 38..40.
  std::vector<CellRect> cells;
  for (int k = 0; k < n; ++k) cells.push_back({left + k * step, top, left + k * step + w - 1, bottom});
  return cells;
}

TEST(FieldDecisionFragmentMerges, EightFragmentsReadAsZhiUpToScore80) {
  struct Case {
    int score;
    int answer;
    int seven_reads;
  } cases[] = {{80, 1, 0}, {81, 0, 1}};
  for (const Case& c : cases) {
    FieldHarness h(100, 50, CellRun(8, 10, 3, 4));  // span 10..40, 31 wide
    // At 80 the eight-cell reading is taken and the seven-cell span is not read at all. At 81 the
    // rule goes on to read cells 0..6, finds no scripted reading there, and leaves the index at 0.
    h.MixedBox(0, 7, h.BoxOf(0, 7), 3588, c.score);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeEightOrSevenFragments, &index, StateWith(31)), c.answer) << c.score;
    EXPECT_EQ(h.Classes(), c.answer != 0 ? std::vector<int>{3588} : std::vector<int>{}) << c.score;
    EXPECT_EQ(index, c.answer != 0 ? 7 : 0);
    EXPECT_EQ(h.MixedCallsFor(0, 6, h.BoxOf(0, 6)), c.seven_reads) << c.score;
  }
}

TEST(FieldDecisionFragmentMerges, SixTouchingFragmentsBeforeAGapOfSixMergeOnAnyReading) {
  for (int gap : {5, 6}) {
    std::vector<CellRect> cells = CellRun(6, 10, 4, 4);  // touching, 10..33
    // The run ends at 33, so columns 34 to 33 + gap are blank. No reading is scripted: at a gap of
    // 6 the cells merge all the same.
    cells.push_back({34 + gap, 5, 34 + gap + 29, 44});
    FieldHarness h(120, 50, cells);
    int index = 0;
    const int answer = h.RunRule(MergeSixFragments, &index, StateWith(40));
    EXPECT_EQ(answer, gap == 6 ? 1 : 0) << gap;
    EXPECT_EQ(h.Count(), gap == 6 ? 1 : 0) << gap;
    if (gap == 6) {
      EXPECT_EQ(index, 5);
      EXPECT_EQ(h.out[0].right, 33);
    }
  }
}

TEST(FieldDecisionFragmentMerges, FiveFragmentChuanAt85NeedsTheLastToReachBack) {
  for (bool reaches_back : {true, false}) {
    // The fourth cell ends at 33. A fifth that starts at 32 overlaps it, and one that starts at 35
    // does not.
    std::vector<CellRect> cells = {{10, 5, 14, 40}, {16, 5, 20, 40}, {22, 5, 26, 40}, {28, 5, 33, 40}};
    cells.push_back(reaches_back ? CellRect{32, 5, 37, 40} : CellRect{35, 5, 40, 40});
    FieldHarness h(80, 50, cells);
    h.MixedBox(0, 4, h.BoxOf(0, 4), 386, 85);
    // The span is 28 or 31 columns wide. Setting the last width to w - 3 keeps the difference the
    // same in both rounds, which leaves the overlap as what decides.
    const int w = cells[4].right - 10 + 1;
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeFiveFragments, &index, StateWith(w - 3)), reaches_back ? 1 : 0);
    EXPECT_EQ(h.Count(), reaches_back ? 1 : 0);
  }
}

TEST(FieldDecisionFragmentMerges, FourFragments) {
  // A digit run passes one cell at a time; a "1" among them does not.
  struct Digits {
    std::vector<int> chars;
    int answer;
  } digits[] = {{{'A', '2', '3', '4'}, 1}, {{'A', '1', '2', '3'}, 0}};
  for (const Digits& d : digits) {
    // The answer 1 covers just the first cell: its class goes out and the index stays 0, so the
    // other three are left for later rounds.
    FieldHarness h(80, 50, CellRun(4, 10, 8, 12, 20, 34));
    for (int k = 0; k < 4; ++k) h.SetPrePass(k, d.chars[k], 8831 + k);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeFourFragments, &index, StateWith(30)), d.answer) << d.chars[1];
    EXPECT_EQ(h.Classes(), d.answer != 0 ? std::vector<int>{8831} : std::vector<int>{});
    EXPECT_EQ(index, 0);
  }
  // "真" is accepted on any score.
  {
    // The four cells span 10..39, and a score of 200 is still accepted for this class.
    FieldHarness h(80, 50, CellRun(4, 10, 6, 8));
    h.MixedBox(0, 3, h.BoxOf(0, 3), 3547, 200);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeFourFragments, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{3547}));
    EXPECT_EQ(index, 3);
  }
  // Four touching cells two hanzi wide are cut at the middle when both
  // halves read well.
  for (int right_score : {50, 51}) {
    // The span of 60 columns is twice the last width of 30 and is cut between 39 and 40. When the
    // right half scores 51, the left half is not put out either, although it scores 50.
    std::vector<CellRect> cells = CellRun(4, 10, 15, 15);  // 10..69
    cells.push_back({80, 5, 109, 44});
    FieldHarness h(120, 50, cells);
    h.MixedBox(0, 3, {10, 5, 39, 44}, 1324, 50);
    h.MixedBox(0, 3, {40, 5, 69, 44}, 3044, right_score);
    int index = 0;
    const int answer = h.RunRule(MergeFourFragments, &index, StateWith(30));
    EXPECT_EQ(answer, right_score == 50 ? 1 : 0);
    EXPECT_EQ(h.Classes(), right_score == 50 ? (std::vector<int>{1324, 3044}) : std::vector<int>{});
  }
}

TEST(FieldDecisionFragmentMerges, ThreeFragmentLatinRunsAndColons) {
  {
    // Three letters in a row behave like the digit run: the first goes out alone and the index
    // does not move.
    FieldHarness h(80, 50, CellRun(3, 10, 10, 14, 20, 34));
    for (int k = 0; k < 3; ++k) h.SetPrePass(k, 'A' + k, 8863 + k);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeThreeFragments, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{8863}));
    EXPECT_EQ(index, 0);
  }
  {
    // Two dots in the same columns, rows 10..12 and 20..22, become one field cell over rows
    // 10..22. The index ends on 1, so the wide third cell is not used up.
    FieldHarness h(80, 50, {{10, 10, 12, 12}, {10, 20, 12, 22}, {30, 5, 59, 34}});
    h.SetPrePass(0, '.', 8844);
    h.SetPrePass(1, '.', 8844);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeThreeFragments, &index, StateWith(30)), 1);
    ASSERT_EQ(h.Classes(), (std::vector<int>{8856}));
    EXPECT_EQ(h.out[0].top, 10);
    EXPECT_EQ(h.out[0].bottom, 22);
    EXPECT_EQ(index, 1);
  }
}

TEST(FieldDecisionFragmentMerges, ThreeFragmentChuanWithSeparatedStrokesCountsAs300) {
  for (int blank_rows : {2, 5}) {
    // With 2 blank rows the second stroke starts at row 18, leaving 16 and 17 empty below the
    // first stroke. With 5 it starts at row 21. The scripted score is 40 both times, yet the
    // second case is refused.
    const int top1 = 15 + blank_rows + 1;
    FieldHarness h(80, 50, {{10, 5, 13, 15}, {14, top1, 17, 44}, {18, 5, 21, 44}, {24, 5, 35, 44}});
    h.MixedBox(0, 2, h.BoxOf(0, 2), 383, 40);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeThreeFragments, &index, StateWith(12)), blank_rows == 2 ? 1 : 0) << blank_rows;
  }
}

TEST(FieldDecisionFragmentMerges, HuoAfterDianUpToScore125) {
  for (int score : {125, 126}) {
    FieldHarness h(80, 40, {{2, 5, 31, 34}, {40, 5, 45, 34}, {47, 5, 56, 34}, {58, 5, 69, 34}});
    h.MixedBox(1, 3, h.BoxOf(1, 3), 1111, score);
    // The rule looks at the field cell before, so one is planted and the index starts at 1. The
    // three cells span 40..69, 30 columns, the same as the last width.
    h.out[0] = FieldCell{};
    h.out[0].cls[0] = 540;
    h.out_count = 1;
    int index = 1;
    EXPECT_EQ(h.RunRule(MergeThreeFragments, &index, StateWith(30, 30)), score == 125 ? 1 : 0);
    EXPECT_EQ(h.Count(), score == 125 ? 2 : 1);
  }
}

TEST(FieldDecisionFragmentMerges, TwoFragments) {
  // "3" then "7": the "3" goes out alone.
  {
    FieldHarness h(80, 50, {{10, 20, 17, 34}, {22, 20, 29, 34}, {40, 5, 69, 34}});
    h.SetPrePass(0, '3', 8849);
    h.SetPrePass(1, '7', 8853);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeTwoFragments, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{8849}));
    EXPECT_EQ(index, 0);
  }
  // "电" at 100 only over a small first cell and an unread second.
  struct Dian {
    int first_width;
    int second_char;
    int answer;
  } dian[] = {{5, 0, 1}, {6, 0, 0}, {5, '|', 0}};
  for (const Dian& d : dian) {
    // The first cell is 10..14 or 10..15, five rows high. The third case goes back to the accepted
    // width of 5 but gives the second cell a pre-pass character, which is enough for a refusal.
    FieldHarness h(80, 40, {{10, 5, 10 + d.first_width - 1, 9}, {16, 5, 39, 34}});
    if (d.second_char != 0) h.SetPrePass(1, d.second_char, 8922);
    h.MixedBox(0, 1, h.BoxOf(0, 1), 540, 100);
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeTwoFragments, &index, StateWith(30)), d.answer) << d.first_width << d.second_char;
    EXPECT_EQ(h.Count(), d.answer);
  }
  // A dot over a stem after "A": its "f" reading becomes "i".
  {
    // The stem is cell 0 and the dot above it cell 1. The second candidate, 8903, wins over 8900
    // despite its score of 210 against 40. The planted field cell before it supplies the class,
    // top and width of the "A".
    FieldHarness h(80, 60, {{10, 35, 11, 54}, {10, 28, 11, 29}});
    h.MixedBox(0, 1, h.BoxOf(0, 1), 8900, 40, {{8903, 210}});
    h.out[0] = FieldCell{};
    h.out[0].cls[0] = 8863;
    h.out[0].top = 5;
    h.out[0].width = 20;
    h.out_count = 1;
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeTwoFragments, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{8863, 8903}));
    EXPECT_EQ(index, 1);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
