/*
 * Pins down how cells with a Latin-looking first reading are settled: kept as their mark, merged
 * with a neighbour, or dropped. Most tests script the readings and run the whole decision, while
 * the lookalike tests call one rule directly with a prepared state and pre-pass class. Unscripted
 * boxes are rejected, so the call log shows which joint boxes were tried as well as which won.
 * Many cases sit on either side of a limit, so moving a cell by one column or row can change what
 * is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/field_class_lists.h"

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionLatinDefault, TwoWideCapitalsKeepTheirPrePassClasses) {
  FieldHarness h(60, 40, {{2, 10, 11, 29}, {20, 10, 35, 29}});
  h.LatinAt(0, 'A', {32});
  h.LatinAt(1, 'K', {42});
  h.Decide();
  EXPECT_EQ(h.Classes(), (std::vector<int>{8831 + 32, 8831 + 42}));
  // Nothing was scripted for the mixed classifier, so an empty log shows that it was not even
  // consulted.
  EXPECT_TRUE(h.MixedCalls().empty());
}

TEST(FieldDecisionLatinDefault, AColonHighAfterAHanziIsDropped) {
  struct Case {
    int colon_bottom;
    bool kept;
  } cases[] = {{18, false}, {19, true}};
  for (const Case& c : cases) {
    // The colon is nine rows high and moves as a whole: rows 10 to 18 are dropped, rows 11 to 19
    // are kept, beside a hanzi spanning rows 5 to 34.
    FieldHarness h(160, 40,
                   {{2, 5, 31, 34}, {40, c.colon_bottom - 8, 42, c.colon_bottom}, {50, 5, 79, 34}, {90, 5, 119, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
    h.LatinAt(1, ':', {25});
    h.Decide();
    ASSERT_GE(h.Count(), 1);
    // The count is tested first because an unwritten second entry still holds the fill pattern.
    EXPECT_EQ(h.Count() >= 2 && h.out[1].cls[0] == 8856, c.kept) << c.colon_bottom;
  }
}

TEST(FieldDecisionLatinDefault, ADigitPairReadsAsOneDigit) {
  // A narrow "1"-like stroke touching a fragment: together they read "4".
  FieldHarness h(120, 40, {{2, 5, 31, 34}, {40, 10, 43, 29}, {44, 10, 52, 29}, {70, 5, 99, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
  h.LatinAt(1, 'I', {40});
  h.LatinAt(2, 'K', {42});
  // The joint box covers columns 40 to 52 and rows 10 to 29, with no gap between the two cells.
  // Class 8831 + 19 is the digit expected in place of the two separate letters.
  h.MixedBox(1, 2, h.BoxOf(1, 2), 8831 + 19, 40);
  h.Decide();
  // The fourth cell has no scripted reading, so it adds no entry and the count is the hanzi plus
  // the merged digit.
  ASSERT_EQ(h.Count(), 2);
  EXPECT_EQ(h.out[1].cls[0], 8831 + 19);
  EXPECT_EQ(h.out[1].left, 40);
  EXPECT_EQ(h.out[1].right, 52);
  EXPECT_EQ(h.MixedCallsFor(3, 3, h.BoxOf(3, 3)), 1);  // the pair's second cell is not read again
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionLatinRules, StrokeAndCommaFragmentReadAsOneHanzi) {
  struct Case {
    int fragment_height;
    std::vector<int> classes;
  } cases[] = {{15, {1324, 210}}};
  for (const Case& c : cases) {
    // Cell 1 is 4 columns wide and 50 rows high; the fragment touches it and is 15 rows high.
    // Their joint box is 30 columns wide, as wide as the hanzi before it.
    FieldHarness h(140, 60,
                   {{2, 5, 31, 34}, {40, 2, 43, 51}, {44, 20, 69, 20 + c.fragment_height - 1}, {80, 5, 109, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
    h.LatinAt(1, '|', {91});
    h.LatinAt(2, GbkCharCode(0xA1, 0xA2), {63});
    h.MixedBox(1, 2, h.BoxOf(1, 2), 210, 40);
    h.Decide();
    const std::vector<int> got = h.Classes();
    ASSERT_GE(got.size(), 2u) << c.fragment_height;
    // Compares the first two entries alone, so whatever becomes of the unscripted last cell does
    // not matter here.
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 2), c.classes) << c.fragment_height;
  }
}

TEST(FieldDecisionLatinRules, AStrokeBeforeAFlatCellKeepsItsMark) {
  FieldHarness h(140, 40, {{2, 5, 31, 34}, {40, 5, 43, 34}, {50, 20, 69, 23}, {80, 5, 109, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
  h.LatinAt(1, '1', {16});
  // The joint reading is available and scores well, yet the stroke must still come out as 8831 +
  // 16.
  h.MixedBox(1, 2, h.BoxOf(1, 2), 8831 + 19, 30);  // a digit the confusable rule does not take
  h.Decide();
  ASSERT_GE(h.Count(), 2);
  EXPECT_EQ(h.out[1].cls[0], 8831 + 16);
  EXPECT_EQ(h.MixedCallsFor(1, 2, h.BoxOf(1, 2)), 1);  // read once, by the confusable rule
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionLatinRules, AOneBeforeASpacedDigitKeepsItsMarkUnread) {
  struct Case {
    int gap;
    int pair_reads;
  } cases[] = {{3, 0}, {2, 1}};
  for (const Case& c : cases) {
    // Cell 1 ends at column 43, so the digit starts at 47 for a gap of 3 and at 46 for a gap of 2.
    // The pair is read only at the smaller gap, and being unscripted it is rejected, so the mark
    // survives in both cases.
    const int two = 44 + c.gap;
    FieldHarness h(160, 40, {{2, 5, 31, 34}, {40, 10, 43, 29}, {two, 10, two + 11, 29}, {100, 5, 129, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
    h.LatinAt(1, '1', {16});
    h.LatinAt(2, '2', {17});
    h.Decide();
    ASSERT_GE(h.Count(), 2) << c.gap;
    EXPECT_EQ(h.out[1].cls[0], 8831 + 16) << c.gap;
    EXPECT_EQ(h.MixedCallsFor(1, 2, h.BoxOf(1, 2)), c.pair_reads) << c.gap;
  }
}

TEST(FieldDecisionLatinLookalike, JAndAFragmentReadAsEr) {
  // Brackets the acceptance limit for the joint reading: 60 is taken and 66 is not. A refusal
  // answers 0 and appends nothing.
  for (int score : {60, 66}) {
    FieldHarness h(80, 40, {{10, 5, 19, 34}, {24, 5, 39, 34}});
    h.SetPrePass(0, 'J', 8872);
    h.MixedBox(0, 1, h.BoxOf(0, 1), 652, score);
    FieldState st{};
    st.estimated_width = st.largest_width = st.last_width = 30;
    st.mean_height = 30;
    int index = 0;
    EXPECT_EQ(h.RunRule(ReadLatinLookalikeAsHanzi, &index, st), score == 60 ? 1 : 0);
    EXPECT_EQ(h.Classes(), score == 60 ? std::vector<int>{652} : std::vector<int>{});
  }
}

TEST(FieldDecisionLatinLookalike, AHanziCutInsideTheNextCellLeavesThatCellTrimmed) {
  FieldHarness h(80, 40, {{10, 5, 13, 34}, {16, 5, 60, 34}});
  h.SetPrePass(0, '|', 8922);
  // The box ends at column 39, inside cell 1, which runs from 16 to 60. That makes it 30 columns
  // wide, equal to the estimated width set below.
  h.MixedBox(0, 1, {10, 5, 39, 34}, 1324, 50);
  FieldState st{};
  st.estimated_width = st.largest_width = st.last_width = 30;
  st.mean_height = 30;
  int index = 0;
  EXPECT_EQ(h.RunRule(ReadLatinLookalikeAsHanzi, &index, st), 1);
  ASSERT_EQ(h.Classes(), (std::vector<int>{1324}));
  EXPECT_EQ(h.out[0].right, 39);
  EXPECT_EQ(index, 0);  // the loop goes on with the trimmed cell
  EXPECT_EQ(h.art.cells[1].left, 40);
}

TEST(FieldDecisionLatinLookalike, ASeparatedDigitKeepsItsMarkUnread) {
  // The digit has 10 free columns before it and 12 after it.
  FieldHarness h(120, 40, {{2, 5, 31, 34}, {42, 10, 53, 34}, {66, 5, 95, 34}});
  h.SetPrePass(1, '5', 8852);
  FieldState st{};
  st.estimated_width = st.largest_width = st.last_width = 30;
  st.mean_height = 30;
  int index = 1;
  EXPECT_EQ(h.RunRule(ReadLatinLookalikeAsHanzi, &index, st), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{8852}));
  EXPECT_TRUE(h.MixedCalls().empty());
}

}  // namespace
}  // namespace mirrit::travel::testing
