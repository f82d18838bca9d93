/*
 * Runs the whole field decision on drawn cells with scripted readings and checks which classes
 * come out. The call counts also show whether a cell was read again as the current cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionAcceptance, ANarrowGongIsAnI) {
  struct Case {
    int width;
    int expected;
  } cases[] = {{10, 8871}, {16, 849}};
  for (const Case& c : cases) {
    // Both cells are 30 rows high and get the same reading, so only the width, 10 or 16 columns,
    // changes the class.
    FieldHarness h(120, 40, {{2, 5, 2 + c.width - 1, 34}, {30, 5, 41, 34}, {50, 5, 61, 34}, {70, 5, 81, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 849, 40);
    h.Decide();
    ASSERT_GE(h.Count(), 1) << c.width;
    EXPECT_EQ(h.out[0].cls[0], c.expected) << c.width;
  }
}

TEST(FieldDecisionAcceptance, AOneBeforeAHanziIsReadWithItOrDroppedWhenRaised) {
  struct Case {
    int one_bottom;
    std::vector<int> classes;
    int reads_of_next;  // alone for the "1", then as the next current cell
  } cases[] = {{44, {1324, 8847, 1324}, 1}, {12, {1324, 1324}, 2}};
  for (const Case& c : cases) {
    // The "1" stands in rows 5..44 or is cut short at row 12. The short one leaves no class, and
    // the hanzi after it is then read a second time.
    FieldHarness h(160, 50, {{2, 5, 41, 44}, {55, 5, 59, c.one_bottom}, {62, 5, 101, 44}, {115, 5, 154, 44}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 20);
    h.MixedBox(1, 1, h.BoxOf(1, 1), 8847, 60);
    h.MixedBox(2, 2, h.BoxOf(2, 2), 1324, 30);
    h.Decide();
    EXPECT_EQ(h.Classes(), c.classes) << c.one_bottom;
    EXPECT_EQ(h.MixedCallsFor(2, 2, h.BoxOf(2, 2)), c.reads_of_next) << c.one_bottom;
  }
}

TEST(FieldDecisionAcceptance, ARejectedCellDisappears) {
  FieldHarness h(160, 50, {{2, 5, 41, 44}, {55, 5, 94, 44}, {105, 5, 144, 44}});
  // Cell 0 is scripted with class 0 at score 300 and leaves no entry, not even an empty one.
  h.MixedBox(0, 0, h.BoxOf(0, 0), 0, 300);
  h.MixedBox(1, 1, h.BoxOf(1, 1), 1324, 20);
  h.Decide();
  EXPECT_EQ(h.Classes(), (std::vector<int>{1324}));
}

}  // namespace
}  // namespace mirrit::travel::testing
