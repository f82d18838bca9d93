// Finding the code lines' rows on a label image: runs of text rows of a
// code line's height and glyphs, a card's three lines by their glyph
// counts.
#include "recognition/travel/document/code_lines/code_line_location.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mirrit::travel {
namespace {

// A label image with lines of `glyphs` blocks (12 wide, 22 apart) whose
// rows are given, from column 60.
struct LabelPage {
  int width, height;
  std::vector<int16_t> pixels;
  LabelPage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  void Line(int first_row, int rows, int glyphs) {
    for (int g = 0; g < glyphs; ++g)
      for (int y = first_row; y < first_row + rows; ++y)
        for (int x = 60 + 22 * g; x < 72 + 22 * g; ++x) pixels[static_cast<std::size_t>(y) * width + x] = 1;
  }
};

TEST(FindCodeLineRun, TwoLinesOf44GlyphsAreFoundAndARowOf15IsNot) {
  LabelPage page(1100, 300);
  page.Line(100, 25, 44);
  page.Line(140, 25, 44);
  CodeLineRows rows;
  ASSERT_TRUE(FindCodeLineRun(page.pixels.data(), page.width, page.height, &rows));
  EXPECT_EQ(rows.count, 2);
  EXPECT_EQ(rows.rows[0], 100);
  EXPECT_EQ(rows.rows[1], 125);  // first row + height
  EXPECT_EQ(rows.rows[2], 140);
  EXPECT_EQ(rows.rows[3], 165);

  LabelPage short_rows(1100, 300);
  short_rows.Line(100, 25, 15);
  short_rows.Line(140, 25, 15);
  EXPECT_FALSE(FindCodeLineRun(short_rows.pixels.data(), short_rows.width, short_rows.height, &rows));
}

TEST(FindCodeLineRun, ThreeLinesOfThirtyGlyphsCountThree) {
  const struct {
    int glyphs[3];
    int count;
  } cases[] = {{{30, 30, 30}, 3},
               {{30, 31, 29}, 3},
               {{30, 30, 34}, 2},
               {{30, 33, 30}, 2},
               // Soft print joins a pair or two of neighbours in a line:
               // the names' 30 count 28.
               {{28, 30, 30}, 3},
               {{30, 28, 29}, 3},
               {{28, 31, 30}, 2}};
  for (const auto& c : cases) {
    LabelPage page(1035, 780);
    page.Line(300, 25, c.glyphs[0]);
    page.Line(340, 25, c.glyphs[1]);
    page.Line(380, 25, c.glyphs[2]);
    CodeLineRows rows;
    ASSERT_TRUE(FindCodeLineRun(page.pixels.data(), page.width, page.height, &rows));
    EXPECT_EQ(rows.count, c.count) << c.glyphs[2];
  }
}

// Printed text touching the first code line (stored first) or, turned, the
// last one joins it into one taller run: the lines are still found, the
// joined run cut where the line ends.
TEST(FindCodeLineRun, ALineJoinedWithPrintAboveItIsCutFromIt) {
  const struct { int width, glyphs, lines; } codes[] = {{1035, 30, 3}, {1100, 44, 2}};
  for (const auto& code : codes)
    for (const bool turned : {false, true}) {
      LabelPage page(code.width, 400);
      const int first = 100, pitch = 40, last = first + (code.lines - 1) * pitch;
      for (int l = 0; l < code.lines; ++l) page.Line(first + l * pitch, 25, code.glyphs);
      // Small print of 40 narrow glyphs, 16 rows, touching the line.
      const int print_first = turned ? last + 25 : first - 16;
      for (int g = 0; g < 40; ++g)
        for (int y = print_first; y < print_first + 16; ++y)
          for (int x = 64 + 14 * g; x < 70 + 14 * g; ++x) page.pixels[static_cast<std::size_t>(y) * page.width + x] = 1;
      CodeLineRows rows;
      ASSERT_TRUE(FindCodeLineRun(page.pixels.data(), page.width, page.height, &rows)) << code.lines << turned;
      EXPECT_EQ(rows.count, code.lines) << turned;
      EXPECT_EQ(rows.rows[0], first) << code.lines << turned;
      EXPECT_EQ(rows.rows[2 * code.lines - 1], last + 25) << code.lines << turned;
    }
}

TEST(CountLineGlyphs, AWideGapInTheMiddleOrTooManyRunsCountNothing) {
  LabelPage page(1000, 40);
  page.Line(5, 20, 40);
  EXPECT_EQ(CountLineGlyphs(page.pixels.data(), 1000, 50, 5, 970, 24), 40);
  // Clear glyphs 18 to 23: a blank run of over 80 columns in the middle.
  for (int y = 5; y < 25; ++y)
    for (int x = 60 + 22 * 18; x < 72 + 22 * 23; ++x) page.pixels[static_cast<std::size_t>(y) * 1000 + x] = 0;
  EXPECT_EQ(CountLineGlyphs(page.pixels.data(), 1000, 50, 5, 970, 24), 0);
  LabelPage many(1500, 40);
  for (int g = 0; g < 61; ++g)
    for (int x = 40 + 22 * g; x < 45 + 22 * g; ++x) many.pixels[static_cast<std::size_t>(10) * 1500 + x] = 1;
  EXPECT_EQ(CountLineGlyphs(many.pixels.data(), 1500, 30, 0, 1450, 39), 0);
}

// A card's two lines found without their third say so; so do they when
// the third counts too many glyphs for a card's line, which the counts of
// print taken at its darkest (a printer's thin strokes parting a glyph or
// two more of each line) allow, in lines that count about as many.
TEST(FindCodeLineRun, ACardsLinesWithoutTheirThirdAreTold) {
  const struct {
    int glyphs[3];
    bool parted;  // counted as print taken at its darkest
    int count;
    bool card_pair;
  } cases[] = {{{30, 30, 30}, false, 3, false}, {{30, 30, 0}, false, 2, true},  {{30, 30, 35}, false, 2, true},
               {{34, 37, 35}, false, 2, false}, {{34, 37, 35}, true, 3, false}, {{30, 30, 34}, true, 3, false},
               {{30, 30, 0}, true, 2, true},    {{34, 38, 39}, true, 2, true},  {{30, 36, 30}, true, 2, false},
               {{44, 44, 0}, true, 2, false}};
  for (const auto& c : cases) {
    LabelPage page(1035, 780);
    for (int l = 0; l < 3; ++l)
      if (c.glyphs[l] > 0) page.Line(300 + 40 * l, 25, c.glyphs[l]);
    CodeLineRows rows;
    ASSERT_TRUE(FindCodeLineRun(page.pixels.data(), page.width, page.height, &rows,
                                c.parted ? kPartedCardGlyphs : kCardGlyphs));
    EXPECT_EQ(rows.count, c.count) << c.glyphs[0] << " " << c.glyphs[1] << " " << c.glyphs[2] << " " << c.parted;
    EXPECT_EQ(rows.card_pair, c.card_pair)
        << c.glyphs[0] << " " << c.glyphs[1] << " " << c.glyphs[2] << " " << c.parted;
  }
}

}  // namespace
}  // namespace mirrit::travel
