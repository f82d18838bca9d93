#include "recognition/shared/glyph_features.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "recognition/shared/contour_direction_table.h"

namespace mirrit::idcard {
using shared::ContourDirectionTable;
using shared::ExtractGlyphFeatures;
using shared::FeatureBlock;
using shared::Glyph;
using shared::GlyphAt;
using shared::kHorizontal;
using shared::kVertical;

namespace {

int Feature(const FeatureBlock& f, int plane, int cell) { return f[plane * 64 + cell]; }

TEST(ContourDirectionTableTest, EachTableHoldsItsCodes) {
  int one = 0, two = 0, none = 0;
  for (int code = 0; code < 256; ++code) {
    int n = 0;
    for (int d = 0; d < 4; ++d) n += ContourDirectionTable[d][code];
    one += n == 1;
    two += n == 2;
    none += n == 0;
  }
  EXPECT_EQ(one, 120);
  EXPECT_EQ(two, 88);
  EXPECT_EQ(none, 48);
  for (int d = 0; d < 4; ++d) {
    int set = 0;
    for (int code = 0; code < 256; ++code) set += ContourDirectionTable[d][code];
    EXPECT_EQ(set, 74) << d;
  }
  EXPECT_EQ(ContourDirectionTable[kVertical][0x6B], 1);
  EXPECT_EQ(ContourDirectionTable[kHorizontal][0x6B], 0);
}

TEST(GlyphFeaturesTest, WhiteGlyphHasNoFeatures) {
  Glyph glyph{};
  FeatureBlock f;
  f.fill(7);
  ExtractGlyphFeatures(glyph, f);
  for (auto v : f) EXPECT_EQ(v, 0);
}

// Two vertical bars, columns 10-12 and 20-22, rows 5-58. A scan from the
// left over an inner row meets the first bar's left edge (code 0x6B:
// vertical) and then the second bar's; the scans from the right see white
// only (they cover columns 63..32).
TEST(GlyphFeaturesTest, TwoBarsFromTheLeft) {
  Glyph glyph{};
  for (int r = 5; r <= 58; ++r)
    for (int c : {10, 11, 12, 20, 21, 22}) GlyphAt(glyph, r, c) = 1;
  FeatureBlock f;
  ExtractGlyphFeatures(glyph, f);
  for (int zone = 1; zone <= 6; ++zone) {  // rows 8..55: eight inner rows each
    for (int plane = 0; plane < 8; ++plane) {
      const int expected = plane == 1 || plane == 5 ? 16 : 0;  // 8 lines, doubled
      EXPECT_EQ(Feature(f, plane, zone), expected) << "plane " << plane << " zone " << zone;
    }
  }
  for (int cell = 8; cell < 16; ++cell)
    for (int plane = 0; plane < 8; ++plane) EXPECT_EQ(Feature(f, plane, cell), 0);
}

// A single bar: the scans from the left find a first contour and nothing
// after it.
TEST(GlyphFeaturesTest, OneBarAddsFirstContourOnly) {
  Glyph glyph{};
  for (int r = 5; r <= 58; ++r)
    for (int c : {10, 11, 12}) GlyphAt(glyph, r, c) = 1;
  FeatureBlock f;
  ExtractGlyphFeatures(glyph, f);
  EXPECT_EQ(Feature(f, 1, 3), 16);
  for (int plane = 4; plane < 8; ++plane)
    for (int cell = 0; cell < 8; ++cell) EXPECT_EQ(Feature(f, plane, cell), 0);
}

// The contour planes walked pixel by pixel, as the feature description
// reads: for each line position a (1..62) twelve scans, from each side along
// rows and columns (32 pixels) and along both diagonals from the sides and
// corners (a / 2 or (63 - a) / 2 pixels).
std::array<int, 512> WalkedContours(const Glyph& g) {
  struct Scan {
    int row, col, row_step, col_step, length, cell;
  };
  std::array<int, 512> f{};
  for (int a = 1; a <= 62; ++a) {
    const int n = 63 - a, o = a >> 3, d = a >> 4;
    const Scan scans[] = {
        {a, 0, 0, 1, 32, o},        {a, 63, 0, -1, 32, 8 + o},      {0, a, 1, 0, 32, 16 + o},
        {63, a, -1, 0, 32, 24 + o}, {a, 63, 1, -1, n / 2, 32 + d},  {0, a, 1, -1, a / 2, 36 + d},
        {a, 0, -1, 1, a / 2, 40 + d}, {63, a, -1, 1, n / 2, 44 + d}, {a, 0, 1, 1, n / 2, 48 + d},
        {0, a, 1, 1, n / 2, 52 + d},  {a, 63, -1, -1, a / 2, 56 + d}, {63, a, -1, -1, a / 2, 60 + d},
    };
    for (const Scan& s : scans) {
      int found = 0;
      bool previous = false;
      for (int k = 0; k < s.length && found < 2; ++k) {
        const int r = s.row + k * s.row_step, c = s.col + k * s.col_step;
        const bool ink = GlyphAt(g, r, c) != 0;
        if (ink && (found == 0 || !previous)) {
          const int code = GlyphAt(g, r - 1, c - 1) << 7 | GlyphAt(g, r - 1, c) << 6 | GlyphAt(g, r - 1, c + 1) << 5 |
                           GlyphAt(g, r, c - 1) << 4 | GlyphAt(g, r, c + 1) << 3 | GlyphAt(g, r + 1, c - 1) << 2 |
                           GlyphAt(g, r + 1, c) << 1 | GlyphAt(g, r + 1, c + 1);
          for (int dir = 0; dir < 4; ++dir) f[(4 * found + dir) * 64 + s.cell] += ContourDirectionTable[dir][code];
          ++found;
        }
        previous = ink;
      }
    }
  }
  for (int plane = 0; plane < 8; ++plane)
    for (int cell = 0; cell < 32; ++cell) f[plane * 64 + cell] *= 2;
  return f;
}

// Random glyphs of every density, and strokes that reach the border.
TEST(GlyphFeaturesTest, ContoursAgreeWithAPixelWalk) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 40; ++trial) {
    Glyph glyph{};
    const unsigned density = 1 + trial % 9;
    for (int r = 1; r <= 62; ++r)
      for (int c = 1; c <= 62; ++c) GlyphAt(glyph, r, c) = rng() % 10 < density ? 1 : 0;
    FeatureBlock f;
    ExtractGlyphFeatures(glyph, f);
    const std::array<int, 512> walked = WalkedContours(glyph);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(f[i], walked[i]) << "trial " << trial << " byte " << i;
  }
}

TEST(GlyphFeaturesTest, DensityCountsBlocksTwice) {
  Glyph glyph{};
  for (int r = 1; r <= 62; ++r)
    for (int c = 1; c <= 62; ++c) GlyphAt(glyph, r, c) = 1;
  FeatureBlock f;
  ExtractGlyphFeatures(glyph, f);
  const std::uint8_t* density = f.data() + 512;
  EXPECT_EQ(density[0], 18);       // rows 1-3 x columns 1-3
  EXPECT_EQ(density[1], 24);       // rows 1-3 x columns 4-7
  EXPECT_EQ(density[16 + 1], 32);  // a full block
  EXPECT_EQ(density[255], 18);
  for (int i = 0; i < 256; ++i) EXPECT_LE(density[i], 32);
}

}  // namespace
}  // namespace mirrit::idcard
