// The newer card's layout on component lists: line grouping and the card
// window found from the number line (separate, touching or in a smaller
// type), from two groups or the centre.
#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/document/newcard/new_card_layout.h"

namespace mirrit::idcard {
namespace {

InkComponent Box(int32_t left, int32_t width, int32_t top = 100, int32_t height = 32) {
  return {left, left + width - 1, top, top + height - 1, width * height / 2};
}

TEST(LineGroupingTest, JoinsUntilStableAndCapsGroups) {
  // Slot order A, C, B: C reaches the group only through B.
  auto groups = GroupIntoLines({Box(0, 20), Box(100, 20), Box(50, 20)}, kMaxFrontGroups);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[0].right, 119);

  // 25 characters in a row: 20 members, then the rest.
  std::vector<InkComponent> row;
  for (int i = 0; i < 25; ++i) row.push_back(Box(i * 30, 22));
  groups = GroupIntoLines(row, kMaxFrontGroups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].count, 20);
  EXPECT_EQ(groups[1].count, 5);

  // A line below the overlap limit stays apart; at most max_groups groups.
  groups = GroupIntoLines({Box(0, 20, 100), Box(25, 20, 120), Box(400, 20, 300)}, 2);
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].count, 1);
}

TEST(LineGroupingTest, NumberLineInTwoPartsIsJoined) {
  std::vector<InkComponent> digits;
  for (int i = 0; i < 10; ++i) digits.push_back(Box(300 + i * 30, 22));  // 300 .. 591
  for (int i = 0; i < 7; ++i) digits.push_back(Box(645 + i * 30, 22));   // 54 columns on, .. 846
  auto groups = GroupIntoLines(digits, kMaxFrontGroups);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].count, 17);
  EXPECT_EQ(groups[0].Width(), 546);
  // 601 columns together: apart.
  digits.push_back(Box(855, 22));
  digits.push_back(Box(885, 22));
  groups = GroupIntoLines(digits, kMaxFrontGroups);
  EXPECT_EQ(groups.size(), 2u);
}

LineGroup Group(int count, int32_t left, int32_t right, int32_t top, int32_t bottom) {
  LineGroup g;
  g.count = count;
  g.left = left;
  g.right = right;
  g.top = top;
  g.bottom = bottom;
  return g;
}

TEST(CardWindowTest, FromTheNumberLineTwoGroupsOrTheCentre) {
  constexpr int32_t W = 1050, H = 660;
  struct Case {
    const char* what;
    std::vector<LineGroup> groups;
    PixelWindow window;
    bool eighteen, half_turn;
  } cases[] = {
      {"17 members 520 wide count as 18", {Group(17, 380, 900, 70, 104)}, {365, 915, 67, 107}, true, false},
      {"a narrower line", {Group(16, 380, 885, 70, 104)}, {19, 1009, 67, 107}, false, false},
      {"upside down: mirrored and clamped",
       {Group(18, 150, 670, 555, 589)},
       {W - 1 - 670 - 15, W - 1 - 150 + 15, H - 1 - 589 - 3, H - 1 - 555 + 3},
       true,
       true},
      {"upside down near the edge", {Group(16, 5, 510, 600, 640)}, {178, W - 1, 16, 62}, false, true},
      {"two groups on one band",
       {Group(5, 100, 300, 60, 90), Group(6, 400, 700, 62, 92)},
       {0, 1024, 59, 95},
       false,
       false},
      {"nothing: the central window", {Group(5, 100, 300, 60, 90)}, {W / 4, 3 * W / 4, H / 4, 3 * H / 4}, false, false},
  };
  for (const Case& c : cases) {
    const CardWindow w = CardWindowFromGroups(c.groups, W, H);
    EXPECT_EQ(w.eighteen, c.eighteen) << c.what;
    EXPECT_EQ(w.half_turn, c.half_turn) << c.what;
    EXPECT_EQ(w.window.left, c.window.left) << c.what;
    EXPECT_EQ(w.window.right, c.window.right) << c.what;
    EXPECT_EQ(w.window.top, c.window.top) << c.what;
    EXPECT_EQ(w.window.bottom, c.window.bottom) << c.what;
  }
}

// The number line's box is looked for around an 18-character line, else at
// the layout's offsets from the window's left; a line printed wider than
// those offsets reach (digits at a wider pitch, 583 columns) keeps its last
// digit whole: the window reaches 20 columns past its last column.
TEST(CardWindowTest, TheNumberWindowReachesPastAWideNumberLine) {
  constexpr int32_t W = 1050, H = 660;
  struct Case {
    const char* what;
    LineGroup group;
    int32_t left, right;
  } cases[] = {
      {"18 characters", Group(18, 380, 900, 70, 104), 365, 920},
      {"a narrower line", Group(16, 380, 885, 70, 104), 29, 919},
      {"a line set wide", Group(18, 380, 963, 70, 104), 29, 983},
      {"a line set wide to the image's edge", Group(18, 440, 1035, 70, 104), 89, W - 10},
  };
  for (const Case& c : cases) {
    const CardWindow card = CardWindowFromGroups({c.group}, W, H);
    const PixelWindow number = NumberWindow(card, W, H);
    EXPECT_EQ(number.left, c.left) << c.what;
    EXPECT_EQ(number.right, c.right) << c.what;
  }
}

// Components of one line from (left, digits held) runs printed at `pitch`:
// a run of n touching digits is one component n - 1 pitches plus a digit
// wide.
std::vector<InkComponent> PrintedRuns(int32_t left, int32_t pitch, int32_t digit, std::vector<int> runs) {
  std::vector<InkComponent> out;
  for (int n : runs) {
    out.push_back(Box(left, (n - 1) * pitch + digit, 70, 36));
    left += n * pitch;
  }
  return out;
}

TEST(CardWindowTest, NumberLineWithTouchingDigits) {
  constexpr int32_t W = 1050, H = 660;
  struct Case {
    const char* what;
    std::vector<InkComponent> components;
    bool found;
  } cases[] = {
      {"18 digits at pitch 23 in 7 runs", PrintedRuns(380, 23, 26, {2, 1, 1, 1, 1, 1, 11}), true},
      {"18 digits at pitch 27 in 9 runs", PrintedRuns(380, 27, 28, {3, 2, 2, 2, 2, 2, 2, 2, 1}), true},
      {"15 separate characters, none wide", PrintedRuns(380, 28, 26, std::vector<int>(15, 1)), false},
      {"18 digits at pitch 20: too narrow", PrintedRuns(380, 20, 22, {2, 1, 1, 1, 1, 1, 11}), false},
      // At the card's own pitch, spread ink joining neighbours.
      {"18 digits at pitch 29 in 14 runs", PrintedRuns(380, 29, 26, {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), true},
      {"18 digits at pitch 30 in 13 runs", PrintedRuns(380, 30, 28, {2, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1}), true},
      // Spread ink: lone digits a little wider than the line's width over 18.
      {"18 digits at pitch 29, 31 wide, in 14 runs",
       PrintedRuns(380, 29, 31, {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), true},
      {"18 digits at pitch 29, 30 wide, in 12 runs", PrintedRuns(380, 29, 30, {2, 1, 1, 1, 1, 5, 1, 1, 2, 1, 1, 1}),
       true},
      {"13 hanzi at pitch 42, two pairs touching", PrintedRuns(380, 42, 40, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}), false},
      {"five pairs spread over 424 columns",
       {Box(380, 49, 70, 36), Box(474, 49, 70, 36), Box(568, 49, 70, 36), Box(662, 49, 70, 36), Box(756, 49, 70, 36)},
       false},
  };
  for (const Case& c : cases) {
    const std::vector<LineGroup> groups = GroupIntoLines(c.components, kMaxFrontGroups);
    ASSERT_FALSE(groups.empty()) << c.what;
    const CardWindow w = CardWindowFromGroups(groups, W, H, c.components);
    EXPECT_EQ(w.eighteen, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(w.window.left, 380 - 15) << c.what;
      EXPECT_EQ(w.window.top, 70 - 3) << c.what;
    }
  }
}

// Heavy print joins some digits of a number line of the card's own width
// (14 components over 519 columns), too few for the number-line test; an
// address line of touching hanzi met first passes for a narrower line of
// touching digits (each hanzi two digits at its pitch). The number line
// is taken.
TEST(CardWindowTest, NumberLineOfItsOwnWidthWithJoinedDigits) {
  constexpr int32_t W = 1050, H = 660;
  std::vector<InkComponent> components;
  for (int k = 0; k < 9; ++k) components.push_back(Box(200 + 47 * k, 44, 300, 36));
  const std::vector<InkComponent> number = PrintedRuns(380, 29, 26, {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  components.insert(components.end(), number.begin(), number.end());
  const std::vector<LineGroup> groups = GroupIntoLines(components, kMaxFrontGroups);
  ASSERT_EQ(groups.size(), 2u);
  const CardWindow w = CardWindowFromGroups(groups, W, H, components);
  EXPECT_TRUE(w.eighteen);
  EXPECT_FALSE(w.half_turn);
  EXPECT_EQ(w.window.left, 380 - 15);
  EXPECT_EQ(w.window.top, 70 - 3);
}

// 18 separate digits of a smaller type: `widths` in turn (a "1" narrower),
// centres `pitch` apart from `left`, `height` rows high.
std::vector<InkComponent> SmallTypeDigits(int32_t left, int32_t pitch, int32_t height, std::vector<int32_t> widths) {
  std::vector<InkComponent> out;
  for (int k = 0; k < 18; ++k) {
    const int32_t w = widths[static_cast<std::size_t>(k) % widths.size()];
    out.push_back(Box(left + k * pitch + (pitch - w) / 2, w, 70, height));
  }
  return out;
}

// A number line of 18 separate digits in a smaller type (421 columns, 26
// rows on a front drawn by another generator) gives the window; lines of
// other characters of that size do not.
TEST(CardWindowTest, NumberLineInASmallerType) {
  constexpr int32_t W = 1050, H = 660;
  std::vector<InkComponent> seventeen = SmallTypeDigits(374, 24, 26, {16});
  seventeen.pop_back();
  std::vector<InkComponent> uneven = SmallTypeDigits(374, 24, 26, {16});
  for (std::size_t k = 9; k < 18; ++k) {
    uneven[k].left += 30;
    uneven[k].right += 30;
  }
  std::vector<InkComponent> pieces = SmallTypeDigits(374, 24, 26, {16});
  for (std::size_t k = 0; k < 18; k += 3) pieces[k].top += 8;  // pieces of hanzi, of uneven height
  struct Case {
    const char* what;
    std::vector<InkComponent> components;
    bool found;
  } cases[] = {
      {"pitch 24, 26 rows, its ones narrower", SmallTypeDigits(374, 24, 26, {10, 16, 16, 15, 17}), true},
      {"pitch 22, 24 rows", SmallTypeDigits(374, 22, 24, {14}), true},
      {"pitch 27, 33 rows", SmallTypeDigits(374, 27, 33, {18}), true},
      {"17 digits", seventeen, false},
      {"a wide gap in the middle", uneven, false},
      {"members of uneven height", pieces, false},
      {"characters as wide as the pitch and more", SmallTypeDigits(374, 24, 26, {27}), false},
  };
  for (const Case& c : cases) {
    const std::vector<LineGroup> groups = GroupIntoLines(c.components, kMaxFrontGroups);
    ASSERT_FALSE(groups.empty()) << c.what;
    const CardWindow w = CardWindowFromGroups(groups, W, H, c.components);
    EXPECT_EQ(w.eighteen, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(w.window.left, c.components.front().left - 15) << c.what;
      EXPECT_EQ(w.number_right, c.components.back().right) << c.what;
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard
