/*
 * Runs the whole field decision over cells that carry pre-pass Latin readings, to see how
 * neighbouring strokes and marks turn into one symbol. The plain cells beside them have no
 * scripted reading and add no class to the result. What counts is the shape and place of the
 * strokes together with their characters, and the right edge shows how many cells were taken in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionSymbolPairs, FlatStrokes) {
  struct Case {
    CellRect stroke;
    int ch;
    std::vector<int> classes;
  } cases[] = {{{50, 20, 69, 27}, '=', {8859}},
               {{50, 20, 69, 27}, 0, {3222}},
               {{50, 20, 259, 25}, 0, {}}};  // a rule line is dropped
  for (const Case& c : cases) {
    // The first two cases have the same stroke of 20 by 8 and differ in the pre-pass character.
    // The third is 210 columns wide and 6 rows high and leaves nothing.
    FieldHarness h(c.stroke.right + 50, 40,
                   {{2, 5, 31, 34}, c.stroke, {c.stroke.right + 10, 5, c.stroke.right + 39, 34}});
    if (c.ch != 0) h.LatinAt(1, c.ch, {28});
    h.Decide();
    std::vector<int> got = h.Classes();
    EXPECT_EQ(got, c.classes) << c.stroke.right;
  }
}

TEST(FieldDecisionSymbolPairs, DoubleAnglesAndQuotes) {
  struct Case {
    std::vector<CellRect> cells;
    std::vector<int> chars;  // pre-pass characters, 0 for none
    std::vector<int> classes;
    int right;  // right of the first field cell
  } cases[] = {
      {{{2, 10, 9, 29}, {10, 10, 17, 29}, {40, 5, 69, 34}}, {'<', '<', 0}, {8929}, 17},
      {{{2, 1, 5, 6}, {9, 1, 12, 6}, {40, 5, 69, 44}},
       {GbkCharCode(0xA1, 0xAE), GbkCharCode(0xA1, 0xAE), 0},
       {8927},
       12},
      {{{2, 12, 5, 17}, {9, 12, 12, 17}, {40, 5, 69, 44}},
       {GbkCharCode(0xA1, 0xAE), GbkCharCode(0xA1, 0xAE), 0},
       {8832},
       12},
  };
  for (const Case& c : cases) {
    // Both quote cases use the same character code and the same columns. Only the rows differ,
    // 1..6 against 12..17, and that changes the class from 8927 to 8832.
    FieldHarness h(80, 50, c.cells);
    for (std::size_t k = 0; k < c.chars.size(); ++k) {
      if (c.chars[k] != 0) h.LatinAt(static_cast<int>(k), c.chars[k], {27});
    }
    h.Decide();
    ASSERT_EQ(h.Classes(), c.classes) << c.cells.size() << " " << c.cells[0].top;
    EXPECT_EQ(h.out[0].right, c.right);
  }
}

TEST(FieldDecisionSymbolPairs, ADoubleAngleSwallowsAThinAlignedStroke) {
  // The second "<" covers columns 4..7 and the thin stroke 7..8, so the two share column 7. The
  // stroke gives no class of its own, and the field cell still ends at 7 and not at 8.
  FieldHarness h({"....................DDDDDDDDDDDD..", "AAAABBBB............DDDDDDDDDDDD..",
                  "AAAABBBCC...........DDDDDDDDDDDD..", "AAAABBBCC...........DDDDDDDDDDDD..",
                  "AAAABBBCC...........DDDDDDDDDDDD..", "AAAABBBCC...........DDDDDDDDDDDD..",
                  "AAAABBBCC...........DDDDDDDDDDDD..", "AAAABBBCC...........DDDDDDDDDDDD..",
                  "AAAABBBCC...........DDDDDDDDDDDD..", "AAAABBBCC...........DDDDDDDDDDDD..",
                  "AAAABBBCC...........DDDDDDDDDDDD..", "....................DDDDDDDDDDDD.."});
  h.Latin('A', '<', {27});
  h.Latin('B', '<', {27});
  h.Latin('C', '|', {91});
  h.Decide();
  ASSERT_EQ(h.Classes(), (std::vector<int>{8929}));
  EXPECT_EQ(h.out[0].right, 7);  // the right of the second "<"
  EXPECT_EQ(h.out[0].bottom, 10);
}

}  // namespace
}  // namespace mirrit::travel::testing
