// The newer card's layout steps on small synthetic images: masks, the
// line boxes and the back's title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/document/newcard/line_boxes.h"
#include "recognition/idcard/document/newcard/mask_helpers.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/newcard/new_card_layout.h"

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

// A line whose last character runs past the text window's right edge
// (column 59; 幸福街4 read 幸福街珥): its box is widened to the first column
// without ink within reach; where the ink runs on (the photo's edge), where
// the box stops short of the window's edge or its last column is blank, it
// stays.
TEST(LineBoxesTest, ALineCutAtTheWindowsRightEdgeIsWidenedToItsLastCharactersEnd) {
  struct Case {
    const char* what;
    int32_t box_right, ink_right;
    int32_t widened;
  } cases[] = {
      {"its last character ends 6 columns on", 59, 65, 66},
      {"it ends just within reach", 59, 59 + kLastGlyphReach - 1, 59 + kLastGlyphReach},
      {"the ink runs on past the reach", 59, 59 + kLastGlyphReach + 10, 59},
      {"the box stops short of the window's edge", 50, 65, 50},
  };
  for (const Case& c : cases) {
    Page page(120, 40);
    page.Block(10, c.ink_right, 10, 30);
    PixelWindow box{10, c.box_right, 5, 35};
    WidenLinesCutAtTheRight(page.pixels.data(), page.width, page.height, 100, 59, &box, 1);
    EXPECT_EQ(box.right, c.widened) << c.what;
    EXPECT_EQ(box.left, 10) << c.what;
  }
  // A last column without ink: the box holds its line whole.
  Page page(120, 40);
  page.Block(10, 56, 10, 30);
  page.Block(62, 70, 10, 30);
  PixelWindow box{10, 59, 5, 35};
  WidenLinesCutAtTheRight(page.pixels.data(), page.width, page.height, 100, 59, &box, 1);
  EXPECT_EQ(box.right, 59);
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

TEST(BackTitleTest, ShortValueLinesKeepTheirStart) {
  // A short county bureau and a long-term validity (阜宁县公安局,
  // 2008.05.13-长期) end well inside the window's left half: the blank after
  // them is no gap before the values, and the boxes still begin at the
  // lines' first ink.
  struct Case {
    int bureau_characters, dates_characters;
  } cases[] = {{4, 4}, {3, 4}, {2, 3}, {8, 8}};
  for (const Case& c : cases) {
    Page page(1050, 660);
    for (int i = 0; i < 5; ++i) page.Block(320 + i * 95, 359 + i * 95, 400, 485);
    const auto line = [&](int32_t top, int characters) {
      page.Block(230, 300, top, top + 24);  // the label, left of the values
      for (int i = 0; i < characters; ++i) page.Block(400 + i * 40, 429 + i * 40, top, top + 29);
    };
    line(150, c.bureau_characters);
    line(90, c.dates_characters);
    PixelWindow boxes[2] = {};
    ASSERT_EQ(BackLayout(page.pixels.data(), page.width, page.height, boxes, nullptr), 2);
    EXPECT_NEAR(boxes[0].left, 400, 1) << c.bureau_characters << " " << c.dates_characters;
    EXPECT_NEAR(boxes[1].left, 400, 1) << c.bureau_characters << " " << c.dates_characters;
    EXPECT_GE(boxes[0].right, 389 + 40 * c.bureau_characters) << c.bureau_characters << " " << c.dates_characters;
    EXPECT_GE(boxes[1].right, 389 + 40 * c.dates_characters) << c.bureau_characters << " " << c.dates_characters;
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
