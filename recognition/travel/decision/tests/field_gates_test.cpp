/*
 * Checks which cells the field decision passes over before reading them. The evidence is the log
 * of mixed reader calls: a skipped cell has no call for its own box, while its neighbours are
 * still read. Each case sets the gaps or sizes that open or close a gate.
 */
#include "recognition/travel/decision/field_gates.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionGates, ARunOfDotsIsNotText) {
  for (bool with_hanzi : {false, true}) {
    std::vector<CellRect> rects;
    // Seven dots of 3 by 3, ten columns apart. Two cells of 30 by 30 after them are enough for the
    // reader to be called.
    for (int k = 0; k < 7; ++k) rects.push_back({2 + 10 * k, 30, 4 + 10 * k, 32});
    if (with_hanzi) {
      rects.push_back({80, 5, 109, 34});
      rects.push_back({120, 5, 149, 34});
    }
    FieldHarness h(160, 40, rects);
    h.Decide();
    EXPECT_EQ(h.MixedCalls().empty(), !with_hanzi) << with_hanzi;
  }
}

TEST(FieldDecisionGates, FourSpacedDotsAreSkippedTogether) {
  struct Case {
    int second_gap;  // before the third dot
    bool skipped;
  } cases[] = {{31, true}, {30, false}};
  for (const Case& c : cases) {
    // The second dot ends at column 7, so a gap of 31 puts the third at 39, with 8..38 blank. The
    // fourth follows after 25 blank columns. One column less in the wide gap and the first dot is
    // read.
    const int x2 = 8 + c.second_gap;
    const int x3 = x2 + 2 + 25;
    const int x4 = x3 + 2 + 25;
    FieldHarness h(200, 40,
                   {{2, 30, 3, 31},
                    {6, 30, 7, 31},
                    {x2, 30, x2 + 1, 31},
                    {x3, 30, x3 + 1, 31},
                    {x4, 5, x4 + 29, 34},
                    {x4 + 40, 5, x4 + 69, 34}});
    h.Decide();
    EXPECT_EQ(h.MixedCallsFor(0, 0, h.BoxOf(0, 0)), c.skipped ? 0 : 1) << c.second_gap;
    EXPECT_EQ(h.MixedCallsFor(4, 4, h.BoxOf(4, 4)), 1) << c.second_gap;
  }
}

TEST(FieldDecisionGates, SpecksBetweenHanziAndLongRulesAreSkipped) {
  struct Case {
    int gap;
    CellRect middle;
    bool skipped;
  } cases[] = {{12, {0, 20, 1, 21}, true}, {8, {0, 20, 1, 21}, false}, {12, {0, 40, 299, 44}, true}};
  for (const Case& c : cases) {
    // The middle rectangle's columns are used just for its width. The first cell ends at 46, so a
    // gap of 12 starts the middle one at 59, and the same gap follows it. The long rule is 300
    // columns wide and 5 rows high.
    const int mid_left = 2 + 45 + c.gap;
    const int mid_right = mid_left + c.middle.right - c.middle.left;
    const int right_left = mid_right + 1 + c.gap;
    FieldHarness h(right_left + 50, 64,
                   {{2, 5, 46, 59},
                    {mid_left, c.middle.top, mid_right, c.middle.bottom},
                    {right_left, 5, right_left + 44, 59},
                    {right_left + 46, 5, right_left + 48, 59}});
    h.Decide();
    EXPECT_EQ(h.MixedCallsFor(1, 1, h.BoxOf(1, 1)), c.skipped ? 0 : 1) << c.gap << " " << c.middle.right;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
