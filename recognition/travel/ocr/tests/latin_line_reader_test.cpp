/*
 * Checks the steps that lead from a strip's label image to a text line: choosing the inked band of
 * rows, smoothing pixels in place, judging a box implausible and reading a blank strip. Images are
 * row-major arrays where nonzero means ink, and box edges are inclusive. Smoothing is also
 * compared with a plain reference written here, so a change to its rules must be made in both
 * places.
 */
#include "recognition/travel/ocr/latin_line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/travel/ocr/tests/smoothing_cases.h"
#include "recognition/travel/ocr/tests/strip_image.h"

namespace mirrit::travel {
namespace {

using testing::Strip;

TEST(SelectTextBand, KeepsTheTallestRunOfInkedRows) {
  Strip s(50, 250);
  s.Fill(5, 20, 40, 50);    // 31 rows
  s.Fill(5, 100, 40, 180);  // 81 rows
  int top = 0, bottom = 0;
  ASSERT_TRUE(SelectTextBand(s.pixels.data(), s.width, s.height, &top, &bottom));
  EXPECT_EQ(top, 100);
  EXPECT_EQ(bottom, 180);
  Strip empty(50, 30);
  EXPECT_FALSE(SelectTextBand(empty.pixels.data(), empty.width, empty.height, &top, &bottom));
  // With 501 rows the whole height comes back as the band, although ink covers only rows 5 to 8.
  Strip tall(20, 501);
  tall.Fill(2, 5, 4, 8);
  ASSERT_TRUE(SelectTextBand(tall.pixels.data(), tall.width, tall.height, &top, &bottom));
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 500);
}

TEST(SmoothLineStrip, FillsPinholesAndRemovesBumps) {
  Strip s({
      "............",
      ".#####......",
      ".##.##......",  // a pinhole
      ".#####......",
      "......#.....",  // a speck touching the corner only stays
      "......###...",
      "......###...",
      "......###...",
      "............",
      "............",
  });
  SmoothLineStrip(s.pixels.data(), s.width, s.height);
  EXPECT_EQ(s.At(3, 2), 1);
  Strip tiny(3, 3);
  tiny.At(1, 1) = 1;
  SmoothLineStrip(tiny.pixels.data(), 3, 3);  // under 10 both ways: untouched
  EXPECT_EQ(tiny.At(1, 1), 1);
}

// The line strip's smoothing as written plainly: pixel by pixel, each
// pixel's neighbours read as smoothed so far; then the last row's bumps.
void PlainSmoothLineStrip(std::vector<int16_t>& s, int width, int height) {
  const auto ink = [&](int x, int y) { return s[y * width + x] != 0 ? 1 : 0; };
  for (int y = 1; y + 1 < height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      const int tl = ink(x - 1, y - 1), t = ink(x, y - 1), tr = ink(x + 1, y - 1);
      const int l = ink(x - 1, y), r = ink(x + 1, y);
      const int bl = ink(x - 1, y + 1), b = ink(x, y + 1), br = ink(x + 1, y + 1);
      const int g = tl + t + tr + l + r + bl + b + br;
      const bool full_side = tl + t + tr == 3 || bl + b + br == 3 || tl + l + bl == 3 || tr + r + br == 3;
      const bool side_empty = tl + t + tr == 0 || bl + b + br == 0 || tl + l + bl == 0 || tr + r + br == 0;
      int16_t& p = s[y * width + x];
      // A bump has exactly three inked neighbours, all on one side. A block's corner also has
      // three, but no side holds more than two of them, so it stays. The pinhole in the strip
      // above has eight, so it is filled.
      if (p != 0 && g == 3 && full_side)
        p = 0;
      else if (g > 6 || (g == 5 && side_empty))
        p = 1;
    }
  // The main loop needs a row below and so stops at height - 2. This pass only clears bumps,
  // treating the row below the image as blank, and fills nothing.
  const int y = height - 1;
  for (int x = 1; x + 1 < width; ++x)
    if (s[y * width + x] != 0 && ink(x - 1, y - 1) && ink(x, y - 1) && ink(x + 1, y - 1) && !ink(x - 1, y) &&
        !ink(x + 1, y))
      s[y * width + x] = 0;
}

TEST(SmoothLineStrip, AmidPaperAsPixelByPixel) {
  testing::ExpectSmoothingAsPixelByPixel(SmoothLineStrip, PlainSmoothLineStrip, {7, 8, 9, 10, 13, 40, 97}, 10, 10);
}

TEST(IsImplausibleLine, RejectsEmptyTinyAndSolidStrips) {
  Strip s(300, 20);
  s.Fill(10, 2, 250, 17);
  EXPECT_EQ(IsImplausibleLine(s.pixels.data(), s.width, 0, 10, 0, 250, 19), 1);
  EXPECT_EQ(IsImplausibleLine(s.pixels.data(), s.width, 1, 10, 0, 12, 1), 1);    // 6 pixels
  // Ink covers rows 2 to 17, 16 of the box's 18 rows or about 89 percent. The same box is refused
  // with 3 as the third argument and accepted with 6.
  EXPECT_EQ(IsImplausibleLine(s.pixels.data(), s.width, 3, 10, 0, 250, 17), 1);  // a solid block
  EXPECT_EQ(IsImplausibleLine(s.pixels.data(), s.width, 6, 10, 0, 250, 17), 0);
  EXPECT_EQ(IsImplausibleLine(s.pixels.data(), 200, 3, 10, 0, 150, 17), 0);  // a narrow strip may be dense
}

TEST(RecogStripLine, EmptyStripGivesNoCharacters) {
  Strip s(400, 40);
  auto result = std::make_unique<LineResult>();
  EXPECT_EQ(RecogStripLine(s.pixels.data(), s.width, s.height, result.get(), 1, 0), 0);
  EXPECT_EQ(result->count, 0);
}

}  // namespace
}  // namespace mirrit::travel
