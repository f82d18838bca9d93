/*
 * Runs the rules for doubtful capitals one at a time on small drawn bands. A test scripts what the
 * classifier will read for given rectangles, puts a cell under way, calls a single rule and
 * compares its answer, 1 for taken and 0 for passed, with the text that was appended. Cases sit in
 * pairs on either side of a limit, so a shifted score or width shows up as one failing row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/tests/split_cases.h"

namespace mirrit::travel::testing {
namespace {

// A "U" of two stems and a foot, 12 columns wide, deepest left of the
// middle.
const std::vector<std::string> kU = {
    "AA........AA", "AA........AA", "AA........AA", "AA........AA", "AA........AA", "AA........AA",
    "AA........AA", "AA........AA", "AA.....AAAAA", "AAAAAAAAAAAA", "AAAAAAAAAAAA", "............",
};

TEST(CapitalSplits, UIntoIAndJAfterBE) {
  struct Row {
    const char* what;
    const char* before;
    int left_score, right_score;
    std::string text;
  };
  const Row rows[] = {
      {"'l' at 40 and 'J' at 42 after 'BE'", "BE", 40, 42, "BEIJ"},
      {"the 'J' at 43", "BE", 40, 43, "BE"},
      {"after 'BF'", "BF", 40, 42, "BF"},
  };
  for (const Row& r : rows) {
    LineHarness h(kU);
    h.Read("A", "U", {60});
    LineContext ctx = h.CellUnderWay(0);
    PutText(h, r.before);
    // The rule looks for its own cut, so the scripted boxes must follow the same gap column or
    // their readings would not match. With l = 5 the left piece is columns 0..3 and the right one
    // 4..11. The lower bound on l keeps the left piece's right edge at 0 or more.
    const int l = DeepestTopGapColumn(ctx, 0, 0, 11, 10, 0);
    ASSERT_GE(l, 2);
    ASSERT_LE(l, 8);
    h.ReadBox(0, 0, 0, 0, l - 2, 10, "l", {r.left_score});
    h.ReadBox(0, 0, l - 1, 0, 11, 10, "J", {r.right_score});
    EXPECT_EQ(SplitUIntoIJ(ctx, 'U'), r.text.size() > 2 ? 1 : 0) << r.what;
    EXPECT_EQ(h.Text(), r.text) << r.what;
  }
}

// A remembered cut makes the rule pass, but the cut is used up: its column goes back to -1, so it
// cannot act on a later cell.
TEST(CapitalSplits, UWithACutAlreadyRememberedLosesItAndPasses) {
  LineHarness h(kU);
  h.Read("A", "U", {60});
  LineContext ctx = h.CellUnderWay(0);
  h.work.second_cut = RememberedCut{5, 'I', 10};
  EXPECT_EQ(SplitUIntoIJ(ctx, 'U'), 0);
  EXPECT_EQ(h.work.second_cut.column, -1);
}

TEST(CapitalSplits, MAndASliverReadAsW) {
  struct Row {
    const char* what;
    int pair_score;
    std::string text;
  };
  for (const Row& r : {Row{"the pair reads 'W' at 40", 40, "W"}, Row{"the pair at 41", 41, ""}}) {
    LineHarness h({"AAAAAAAAAABBBBB", "AAAAAAAAAABBBBB", "AAAAAAAAAABBBBB", "AAAAAAAAAABBBBB", "AAAAAAAAAABBBBB",
                   "AAAAAAAAAA.....", "AAAAAAAAAA.....", "AAAAAAAAAA.....", "AAAAAAAAAA.....", "AAAAAAAAAA.....",
                   "AAAAAAAAAA.....", "AAAAAAAAAA....."});
    h.Read("A", "M", {70});
    h.Read("AB", "W", {r.pair_score});
    LineContext ctx = h.CellUnderWay(0);
    EXPECT_EQ(SplitCapitalM(ctx, 'M'), r.text.empty() ? 0 : 1) << r.what;
    EXPECT_EQ(h.Text(), r.text) << r.what;
    if (!r.text.empty()) {
      EXPECT_EQ(ctx.index, 1) << r.what;
      // The first cell ends at column 9 and the sliver at 14, so this shows that the appended box
      // spans both cells.
      EXPECT_EQ(h.result.box[0].right, 14) << r.what;
    }
  }
}

TEST(CapitalSplits, CapitalWidthSplits) {
  // The inner lambda copies w because it is called after the outer one has returned.
  auto capital = [](int w) { return [=](LineHarness& h) { h.result.capital_width = w; }; };
  RunSplitCases(SplitAtCapitalWidth,
                {
                    {"no capital decided yet", 30, {{10, 10, "E", 20}}, capital(0), 0, ""},
                    {"a capital of the capital width first", 30, {{10, 22, "E", 45}}, capital(12), 1, "E", 23},
                    {"the cell only five columns wider than a capital", 17, {{10, 22, "E", 45}}, capital(12), 0, ""},
                });
}

TEST(CapitalSplits, HAfterALowSmallLetterIsDistrusted) {
  struct Row {
    const char* what;
    int last_top;
    std::string text;
  };
  // The cell and the capital line both start at row 2. A last letter starting at row 6 is 4 rows
  // lower and the "H" is split; at row 5 it is 3 rows lower and the "H" is left.
  for (const Row& r : {Row{"the small letter 4 rows lower", 6, "nlI"}, Row{"3 rows lower", 5, "n"}}) {
    LineHarness h(40, 20, {{10, 2, 29, 17}});
    h.ReadBox(0, 0, 10, 2, 29, 17, "H", {40});
    h.ReadBox(0, 0, 10, 2, 19, 17, "l", {90});
    h.ReadBox(0, 0, 20, 2, 29, 17, "I", {90});
    LineContext ctx = h.CellUnderWay(0);
    PutText(h, "n");
    h.result.box[0] = CharBox{2, static_cast<int16_t>(r.last_top), 9, 17, 8, static_cast<int16_t>(18 - r.last_top)};
    h.result.capital_top = 2;
    EXPECT_EQ(ResolveCapitalH(ctx, 'H'), r.text.size() > 1 ? 1 : 0) << r.what;
    EXPECT_EQ(h.Text(), r.text) << r.what;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
