// The newer card's layout steps on small synthetic images and component
// lists: masks, line grouping, the card window, the line boxes and the
// back's title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/document/newcard/line_boxes.h"
#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/document/newcard/mask_helpers.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/newcard/new_card_layout.h"
#include "recognition/idcard/document/newcard/touching_number_line.h"

namespace mirrit::idcard {
namespace {

// A grey engine image of paper with dark blocks (buffer rows).
struct Page {
  int32_t width, height;
  std::vector<uint8_t> pixels;
  Page(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<std::size_t>(GreyStride(w)) * h, 220) {}
  // Ink of 10-39 (a scan's ink is never one grey value).
  void Block(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = left; x <= right; ++x)
        pixels[static_cast<std::size_t>(y) * GreyStride(width) + x] = static_cast<uint8_t>(10 + (x * 7 + y) % 30);
  }
};

TEST(MaskHelpersTest, DarkPixelsSumsAndSpecks) {
  Page page(10, 6);
  page.Block(2, 4, 1, 3);  // a 3 x 3 block
  page.Block(8, 8, 4, 4);  // a lone pixel
  DarkMask mask;
  MarkDarkPixels(page.pixels.data(), page.width, page.height, -2, 0, 9, 5, 100, &mask);
  ASSERT_EQ(mask.width, 12);  // two columns outside the image count as paper
  int16_t rows[6];
  RowSums(mask, 0, 11, 6, rows);
  EXPECT_EQ(rows[2], 3);
  EXPECT_EQ(rows[4], 1);
  int32_t columns[12] = {};
  ColumnSums(mask, 0, 0, 11, 5, columns);
  EXPECT_EQ(columns[0], 0);
  EXPECT_EQ(columns[4], 3);
  RemoveSpecks(&mask);
  RowSums(mask, 0, 11, 6, rows);
  EXPECT_EQ(rows[4], 0);  // the lone pixel is gone
  EXPECT_EQ(rows[2], 3);  // the block keeps its middle row
}

// Speck removal against the plain pixel-by-pixel loop on random masks of
// several widths and densities: long runs of paper, pixels at the edges,
// and specks whose clearing changes the count of the pixels after them.
TEST(MaskHelpersTest, SpeckRemovalAgreesWithThePlainLoop) {
  std::mt19937 rng(7);
  for (const int32_t w : {3, 4, 5, 6, 9, 13, 37, 64}) {
    for (const unsigned density : {3u, 8u, 30u}) {
      DarkMask mask;
      mask.width = w;
      mask.height = 11;
      mask.bits.assign(static_cast<std::size_t>(w) * 11, 0);
      for (int16_t& b : mask.bits) b = rng() % density == 0 ? 1 : 0;
      std::vector<int16_t> want = mask.bits;
      for (int32_t r = 1; r + 1 < mask.height; ++r)
        for (int32_t c = 1; c + 1 < w; ++c) {
          int16_t* p = want.data() + static_cast<std::size_t>(r) * w + c;
          if (*p == 0) continue;
          int neighbours = 0;
          for (int32_t dr = -1; dr <= 1; ++dr)
            for (int32_t dc = -1; dc <= 1; ++dc) neighbours += (dr != 0 || dc != 0) && p[dr * w + dc] != 0;
          if (neighbours <= 2) *p = 0;
        }
      RemoveSpecks(&mask);
      EXPECT_EQ(mask.bits, want) << w << " " << density;
    }
  }
}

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
      {"13 hanzi at pitch 42, two pairs touching", PrintedRuns(380, 42, 40, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}),
       false},
      {"five pairs spread over 424 columns",
       {Box(380, 49, 70, 36), Box(474, 49, 70, 36), Box(568, 49, 70, 36), Box(662, 49, 70, 36),
        Box(756, 49, 70, 36)},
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

TEST(LineBoxesTest, TextLinesFromTheTopAndTheirCount) {
  struct Case {
    int lines;
    int answer;
  } cases[] = {{3, -1}, {4, 4}, {6, 6}, {9, 7}};
  for (const Case& c : cases) {
    Page page(500, 600);
    for (int i = 0; i < c.lines; ++i) page.Block(60, 400, 40 + 60 * i, 70 + 60 * i);
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    const PixelWindow window{20, 480, 20, 590};
    ASSERT_EQ(TextLineBoxes(page.pixels.data(), page.width, page.height, window, boxes), c.answer) << c.lines;
    if (c.answer < 0) continue;
    // The card's top line (the highest rows) first.
    EXPECT_EQ(boxes[0].top, 40 + 60 * (c.lines - 1)) << c.lines;
    EXPECT_EQ(boxes[0].bottom, 70 + 60 * (c.lines - 1)) << c.lines;
    EXPECT_LE(boxes[0].left, 60) << c.lines;
    EXPECT_GE(boxes[0].right, 400) << c.lines;
  }
}

// A line whose characters all leave the same row or two without ink (曹,
// 京, 浩 do) is one line; lines 8 rows apart, the closest a card prints
// them, stay apart.
TEST(LineBoxesTest, WhiteRowsInsideALineKeepItWhole) {
  struct Case {
    int32_t gap;  // white rows inside the top line
    int lines;
  } cases[] = {{1, 4}, {2, 4}, {8, 5}};
  for (const Case& c : cases) {
    Page page(500, 600);
    for (int i = 0; i < 3; ++i) page.Block(60, 400, 40 + 60 * i, 70 + 60 * i);
    page.Block(60, 400, 220, 234);
    page.Block(60, 400, 235 + c.gap, 250 + c.gap);
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    const PixelWindow window{20, 480, 20, 590};
    const int count = TextLineBoxes(page.pixels.data(), page.width, page.height, window, boxes);
    EXPECT_EQ(count, c.lines) << c.gap;
    if (count != 4) continue;
    EXPECT_EQ(boxes[0].top, 220) << c.gap;
    EXPECT_EQ(boxes[0].bottom, 250 + c.gap) << c.gap;
    EXPECT_EQ(boxes[1].top, 160) << c.gap;
  }
  // The back's two lines the same way.
  Page back(600, 300);
  back.Block(100, 400, 40, 70);
  back.Block(100, 300, 110, 124);
  back.Block(100, 300, 126, 140);
  PixelWindow boxes[2] = {};
  ASSERT_EQ(BackLineBoxes(back.pixels.data(), back.width, back.height, {50, 550, 20, 160}, boxes), 2);
  EXPECT_EQ(boxes[0].top, 110);
  EXPECT_EQ(boxes[0].bottom, 140);
}

// A part of a character standing alone above a blank of a few rows (口
// of 吴, 山 of 岩, too short to be a line itself) belongs to the line
// beside it; 6 rows away it does not, and being short it is no line. The
// 口 of a 号 alone on an address's last line is up to 14 rows high.
TEST(LineBoxesTest, ShortPartJoinsTheLineBesideIt) {
  struct Case {
    int32_t part;  // rows of the part
    int32_t gap;   // white rows between the part and the line
    bool joins;
  } cases[] = {{9, 3, true}, {9, 5, true}, {9, 6, false}, {12, 3, true}, {14, 5, true}};
  for (const Case& c : cases) {
    Page page(500, 600);
    for (int i = 0; i < 3; ++i) page.Block(60, 400, 40 + 60 * i, 70 + 60 * i);
    const int32_t line_top = 220 + c.part + c.gap;
    page.Block(60, 400, 220, 220 + c.part - 1);
    page.Block(60, 400, line_top, line_top + 21);
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    const PixelWindow window{20, 480, 20, 590};
    ASSERT_EQ(TextLineBoxes(page.pixels.data(), page.width, page.height, window, boxes), 4) << c.part << " " << c.gap;
    EXPECT_EQ(boxes[0].top, c.joins ? 220 : line_top) << c.part << " " << c.gap;
    EXPECT_EQ(boxes[0].bottom, line_top + 21) << c.part << " " << c.gap;
  }
}

// Heavy print of two lines set close leaves no white row between them: a
// run twice as tall as the other lines is cut at its row of least ink; a
// line half again as tall as the others stays whole.
TEST(LineBoxesTest, TwoLinesWithoutAWhiteRowBetweenAreCut) {
  struct Case {
    int32_t second_line_rows;  // rows of the line drawn over the top line, 0 for none
    int lines;
    int32_t top_box_top, top_box_bottom, next_box_top, next_box_bottom;
  } cases[] = {
      {30, 5, 252, 282, 220, 250},  // cut at the strip's middle row
      {0, 4, 220, 264, 160, 190},   // a 45-row line: one line
  };
  for (const Case& c : cases) {
    Page page(500, 600);
    for (int i = 0; i < 3; ++i) page.Block(60, 400, 40 + 60 * i, 70 + 60 * i);
    if (c.second_line_rows > 0) {
      page.Block(60, 400, 220, 249);
      page.Block(60, 70, 250, 252);  // a stroke reaching from one line to the other
      page.Block(60, 400, 253, 252 + c.second_line_rows);
    } else {
      page.Block(60, 400, 220, 264);
    }
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    const PixelWindow window{20, 480, 20, 590};
    ASSERT_EQ(TextLineBoxes(page.pixels.data(), page.width, page.height, window, boxes), c.lines)
        << c.second_line_rows;
    EXPECT_EQ(boxes[0].top, c.top_box_top) << c.second_line_rows;
    EXPECT_EQ(boxes[0].bottom, c.top_box_bottom) << c.second_line_rows;
    EXPECT_EQ(boxes[1].top, c.next_box_top) << c.second_line_rows;
    EXPECT_EQ(boxes[1].bottom, c.next_box_bottom) << c.second_line_rows;
  }
}

// A third address line may stand as little as 40 rows above the number
// line, lower than the photo's foot: the text window reaches down to just
// above the number line, and that line's box keeps all its rows.
TEST(LineBoxesTest, LastLineCloseAboveTheNumberLineIsWhole) {
  struct Case {
    int32_t gap;  // rows between the last line's lowest ink and the number's top
  } cases[] = {{40}, {46}, {60}};
  for (const Case& c : cases) {
    Page page(1000, 700);
    const int32_t number_top = 100, number_bottom = 140;  // the digits' rows
    page.Block(400, 930, number_top, number_bottom);
    page.Block(100, 280, number_top + 8, number_bottom - 8);  // the label, lower than the digits
    const int32_t last = number_bottom + c.gap;
    for (int i = 0; i < 6; ++i) page.Block(230, 600, last + 55 * i, last + 40 + 55 * i);
    CardWindow card;
    card.eighteen = true;
    card.window = {400 - 15, 930 + 15, number_top - 3, number_bottom + 3};
    const PixelWindow photo{card.window.left + 280, card.window.left + 610, card.window.top + 98,
                            card.window.top + 470};
    const PixelWindow text = FrontTextWindow(card, photo, page.height);
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    ASSERT_EQ(TextLineBoxes(page.pixels.data(), page.width, page.height, text, boxes), 6) << c.gap;
    EXPECT_EQ(boxes[5].top, last) << c.gap;
    EXPECT_EQ(boxes[5].bottom, last + 40) << c.gap;
  }
}

// The values usually start 180 columns left of the number line's window;
// cards set with the value column nearer the labels start them up to 35
// further left. Lines starting there keep their first character whole,
// and a last line holding one character at the value column is found;
// lines starting where they usually do keep their edges as ever (a white
// lead of 30 columns and more ends 5 columns before the ink).
TEST(LineBoxesTest, ValuesSetNearerTheLabelsKeepTheirFirstCharacter) {
  struct Case {
    int32_t values;  // the lines' first ink column
    bool labels;     // labels printed left of the values
    int32_t left;    // the boxes' left edge
  } cases[] = {{235, false, 230}, {235, true, 230}, {220, true, 220}, {180, false, 175}, {180, true, 175}, {195, true, 190}};
  for (const Case& c : cases) {
    Page page(1000, 700);
    const int32_t number_top = 100, number_bottom = 140;
    page.Block(400, 930, number_top, number_bottom);
    const int32_t last = number_bottom + 46;
    page.Block(c.values, c.values + 32, last, last + 36);  // 号 alone on the last address line
    for (int i = 1; i < 6; ++i) {
      page.Block(c.values, 600, last + 55 * i, last + 36 + 55 * i);
      if (c.labels) page.Block(90, 150, last + 55 * i + 4, last + 32 + 55 * i);
    }
    CardWindow card;
    card.eighteen = true;
    card.window = {400 - 15, 930 + 15, number_top - 3, number_bottom + 3};
    const PixelWindow photo{card.window.left + 280, card.window.left + 610, card.window.top + 98,
                            card.window.top + 470};
    PixelWindow boxes[kMaxNewCardBoxes] = {};
    ASSERT_EQ(FrontTextLineBoxes(page.pixels.data(), page.width, page.height, card, photo, boxes), 6) << c.values;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(boxes[i].left, c.left) << c.values << (c.labels ? " labels" : "") << " line " << i;
    EXPECT_EQ(boxes[5].top, last) << c.values;
  }
}

TEST(LineBoxesTest, BackLinesAndTheNumberLine) {
  Page page(600, 300);
  page.Block(100, 400, 40, 70);
  page.Block(100, 300, 110, 140);
  PixelWindow boxes[2] = {};
  const PixelWindow window{50, 550, 20, 160};
  ASSERT_EQ(BackLineBoxes(page.pixels.data(), page.width, page.height, window, boxes), 2);
  EXPECT_EQ(boxes[0].top, 110);  // the upper line first
  EXPECT_EQ(boxes[1].top, 40);
  EXPECT_GE(boxes[1].right, 400);
  page.Block(100, 300, 180, 150 + 0);  // nothing: bottom above top
  page.Block(100, 300, 10, 25);
  const PixelWindow three{50, 550, 5, 160};
  EXPECT_EQ(BackLineBoxes(page.pixels.data(), page.width, page.height, three, boxes), 3);

  const PixelWindow number = NumberLineBox(page.pixels.data(), page.width, page.height, {50, 550, 30, 80});
  EXPECT_EQ(number.top, 40);
  EXPECT_EQ(number.bottom, 70);
  EXPECT_LE(number.left, 100);
}

TEST(BackTitleTest, FourToSixLargeCharactersMakeTheBack) {
  struct Case {
    int characters;
    bool back;
  } cases[] = {{3, false}, {5, true}, {6, true}, {7, false}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    for (int i = 0; i < c.characters; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 485);
    EXPECT_EQ(FindBackTitle(page.pixels.data(), page.width, page.height, kMaxSideTestGroups).has_value(), c.back)
        << c.characters;
    // Upside down the side test turns the page.
    Page turned(1050, 660);
    for (int i = 0; i < c.characters; ++i) turned.Block(320 + i * 95, 359 + i * 95, 174, 259);
    EXPECT_EQ(IsBackSide(turned.pixels.data(), turned.width, turned.height), c.back ? 1 : 0);
    if (c.back) {
      EXPECT_GE(FindBackTitle(turned.pixels.data(), turned.width, turned.height, 10)->top, 330);
    }
  }
}

TEST(BackTitleTest, TitleCharactersFromTightToWideTracking) {
  struct Case {
    int32_t gap;  // white columns between two title characters
    bool back;
  } cases[] = {{35, false}, {46, true}, {55, true}, {110, true}, {121, false}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    const int32_t width = c.gap > 100 ? 30 : 80;  // the title stays 401-649 wide
    for (int i = 0; i < 5; ++i) {
      const int32_t left = 300 + i * (width + c.gap + 1);
      page.Block(left, left + width - 1, 400, 485);
    }
    EXPECT_EQ(FindBackTitle(page.pixels.data(), page.width, page.height, kMaxSideTestGroups).has_value(), c.back)
        << c.gap;
  }
}

TEST(BackTitleTest, TitleCharactersFromShortToTall) {
  // Light thin print draws the title 80 rows high.
  struct Case {
    int32_t rows;
    bool back;
  } cases[] = {{77, false}, {78, true}, {80, true}, {94, true}, {95, false}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 400 + c.rows - 1);
    EXPECT_EQ(FindBackTitle(page.pixels.data(), page.width, page.height, kMaxSideTestGroups).has_value(), c.back)
        << c.rows;
  }
}

TEST(BackTitleTest, ValueLinesStartingCloseToTheTitlesLeft) {
  // The values start about 90 columns right of the title's left, and by a
  // few more or less where the print or a line is shifted: the lines' boxes
  // begin at their first ink column, not inside the first character.
  for (const int32_t value_left : {380, 400, 420}) {
    Page page(1050, 660);
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 485);
    for (const int32_t top : {90, 150}) {
      page.Block(230, 300, top, top + 24);  // the label, left of the values
      for (int i = 0; i < 8; ++i) page.Block(value_left + i * 40, value_left + 29 + i * 40, top, top + 29);
    }
    PixelWindow boxes[2] = {};
    ASSERT_EQ(BackLayout(page.pixels.data(), page.width, page.height, boxes, nullptr), 2) << value_left;
    EXPECT_NEAR(boxes[0].left, value_left, 1) << value_left;
    EXPECT_NEAR(boxes[1].left, value_left, 1) << value_left;
    EXPECT_NEAR(boxes[0].top, 150, 1) << value_left;
  }
}

TEST(BackTitleTest, ValueLinesRunningPastTheUsualWindow) {
  // A long bureau, or a validity line set wide (widened glyphs, characters
  // spaced apart), runs past the window the lines are first found in: that
  // line is found again reaching further right, the other stays as found.
  struct Case {
    int32_t bureau_end, dates_end;  // the last ink column of each line
  } cases[] = {{629, 669}, {629, 869}, {869, 669}, {869, 869}, {949, 669}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 485);
    const auto line = [&](int32_t top, int32_t end) {
      page.Block(230, 300, top, top + 24);
      for (int32_t left = 400; left + 29 <= end; left += 40) page.Block(left, left + 29, top, top + 29);
    };
    line(150, c.bureau_end);
    line(90, c.dates_end);
    PixelWindow boxes[2] = {};
    ASSERT_EQ(BackLayout(page.pixels.data(), page.width, page.height, boxes, nullptr), 2);
    EXPECT_NEAR(boxes[0].top, 150, 1);
    // A box reaches a few columns past its last ink (the line's margin).
    EXPECT_THAT(boxes[0].right, ::testing::AllOf(::testing::Ge(c.bureau_end), ::testing::Le(c.bureau_end + 6)))
        << c.bureau_end << " " << c.dates_end;
    EXPECT_THAT(boxes[1].right, ::testing::AllOf(::testing::Ge(c.dates_end), ::testing::Le(c.dates_end + 6)))
        << c.bureau_end << " " << c.dates_end;
  }
}

TEST(BackTitleTest, AValidityLineWhoseGapStraddlesTheWindowsEdge) {
  // The window first ends 850 columns in. A validity line set wide whose
  // last character inside it ends short of that edge, a dot's room on,
  // with more past the edge ("2032.04" found, ".14" beyond), is found
  // again reaching further; one ending well inside stays as found.
  struct Case {
    int32_t last_inside, past;  // the end of the last block inside; the block past the edge (0: none)
    int32_t right;              // where the dates' box ends
  } cases[] = {{829, 862, 891}, {809, 842, 871}, {729, 0, 729}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 485);
    page.Block(230, 300, 150, 174);
    for (int32_t left = 400; left + 29 <= 629; left += 40) page.Block(left, left + 29, 150, 179);
    page.Block(230, 300, 90, 114);
    for (int32_t left = 400 + (c.last_inside - 29 - 400) % 40; left + 29 <= c.last_inside; left += 40)
      page.Block(left, left + 29, 90, 119);
    if (c.past > 0) page.Block(c.past, c.past + 29, 90, 119);
    PixelWindow boxes[2] = {};
    ASSERT_EQ(BackLayout(page.pixels.data(), page.width, page.height, boxes, nullptr), 2);
    EXPECT_THAT(boxes[1].right, ::testing::AllOf(::testing::Ge(c.right), ::testing::Le(c.right + 6))) << c.last_inside;
    EXPECT_THAT(boxes[0].right, ::testing::AllOf(::testing::Ge(629), ::testing::Le(635))) << c.last_inside;
  }
}

TEST(BackTitleTest, TheValueLinesTellTheWayUp) {
  // A back lying low in the scanner window, or tilted, has its title on
  // either half of the buffer: the two value lines below the title (lower
  // buffer rows) mean upright, above it upside down.
  struct Case {
    int32_t title_top;
    int lines;  // -1 below the title, +1 above it, 0 none
    bool turned;
  } cases[] = {{270, -1, false}, {270, +1, true}, {300, 0, true}, {420, +1, true}, {420, -1, false}, {420, 0, false}};
  for (const Case& c : cases) {
    Page page(1035, 780);  // the taller scanner window: its middle row is 390
    const int32_t title_bottom = c.title_top + 85;
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, c.title_top, title_bottom);
    if (c.lines != 0) {
      for (const int32_t offset : {190, 240}) {
        const int32_t middle = c.lines < 0 ? c.title_top - offset : title_bottom + offset;
        for (int i = 0; i < 8; ++i) page.Block(420 + i * 35, 440 + i * 35, middle - 15, middle + 14);
      }
    }
    // The side test answers the title where it stands in the turned page.
    const auto upright = UprightBackTitle(page.pixels.data(), page.width, page.height);
    ASSERT_TRUE(upright.has_value()) << c.title_top << " " << c.lines;
    const auto title = FindBackTitle(page.pixels.data(), page.width, page.height, kMaxSideTestGroups);
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->top, c.turned ? page.height - 1 - title_bottom : c.title_top) << c.title_top << " " << c.lines;
    EXPECT_EQ(upright->top, title->top) << c.title_top << " " << c.lines;
    EXPECT_EQ(upright->bottom, title->bottom) << c.title_top << " " << c.lines;
    EXPECT_EQ(upright->left, title->left) << c.title_top << " " << c.lines;
    EXPECT_EQ(upright->right, title->right) << c.title_top << " " << c.lines;
  }
}

}  // namespace
}  // namespace mirrit::idcard
