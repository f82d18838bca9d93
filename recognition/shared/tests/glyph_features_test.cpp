#include "recognition/shared/glyph_features.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "recognition/shared/contour_direction_table.h"

namespace mirrit::shared {
namespace {

// Each density byte is twice its block's sum, kept to 8 bits, for glyphs of
// ink pixels (0/1) and of any byte values (sums that pass 8 bits).
TEST(DensityFeatures, TwiceEachBlocksSumInItsPlace) {
  for (const int values : {2, 256}) {
    Glyph glyph{};
    for (std::size_t i = 0; i < glyph.size(); ++i)
      glyph[i] = static_cast<std::uint8_t>((i * 131 + i / 64 * 17 + 5) % static_cast<std::size_t>(values));
    std::array<std::uint8_t, kDensityFeatureCount> features{};
    ExtractDensityFeatures(glyph, features);
    for (int band = 0; band < kGlyphSide / 4; ++band)
      for (int block = 0; block < kGlyphSide / 4; ++block) {
        unsigned sum = 0;
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) sum += glyph[(4 * band + r) * kGlyphSide + 4 * block + c];
        EXPECT_EQ(features[16 * band + block], static_cast<std::uint8_t>(2 * sum)) << values << " " << band << " " << block;
      }
  }
}

// The contour features walked pixel by pixel: for each scan line the
// direction codes of its first ink pixel (planes 0-3) and of its first ink
// pixel after a white one (planes 4-7), summed per zone.
std::array<std::uint8_t, kContourFeatureCount> WalkedContourFeatures(const Glyph& g) {
  struct Scan {
    int row, col;  // where the line of position a starts: 0 the first, 1 the last, 2 a itself
    int row_step, col_step;
    int length;  // 0: 32, 1: a / 2, 2: (63 - a) / 2
    int cell_base, zone_shift;
  };
  constexpr Scan kScans[] = {
      {2, 0, 0, 1, 0, 0, 3},   {2, 1, 0, -1, 0, 8, 3},  {0, 2, 1, 0, 0, 16, 3}, {1, 2, -1, 0, 0, 24, 3},
      {2, 1, 1, -1, 2, 32, 4}, {0, 2, 1, -1, 1, 36, 4}, {2, 0, -1, 1, 1, 40, 4}, {1, 2, -1, 1, 2, 44, 4},
      {2, 0, 1, 1, 2, 48, 4},  {0, 2, 1, 1, 2, 52, 4},  {2, 1, -1, -1, 1, 56, 4}, {1, 2, -1, -1, 1, 60, 4},
  };
  const auto at = [&](int r, int c) { return static_cast<int>(g[static_cast<std::size_t>(r * kGlyphSide + c)]); };
  const auto code = [&](int r, int c) {
    return at(r - 1, c - 1) << 7 | at(r - 1, c) << 6 | at(r - 1, c + 1) << 5 | at(r, c - 1) << 4 | at(r, c + 1) << 3 |
           at(r + 1, c - 1) << 2 | at(r + 1, c) << 1 | at(r + 1, c + 1);
  };
  int counts[8][64] = {};
  for (int a = 1; a <= kGlyphSampled; ++a)
    for (const Scan& s : kScans) {
      const int start[3] = {0, kGlyphSide - 1, a};
      const int length = s.length == 0 ? 32 : s.length == 1 ? a / 2 : (63 - a) / 2;
      const int cell = s.cell_base + (a >> s.zone_shift);
      int state = 0;  // 0 before ink, 1 in the first ink, 2 after a white
      for (int i = 0; i < length && state < 3; ++i) {
        const int r = start[s.row] + i * s.row_step, c = start[s.col] + i * s.col_step;
        const bool ink = at(r, c) != 0;
        if ((state == 0 || state == 2) && ink) {
          for (int d = 0; d < 4; ++d) counts[(state == 0 ? 0 : 4) + d][cell] += ContourDirectionTable[d][code(r, c)];
          ++state;
        } else if (state == 1 && !ink) {
          state = 2;
        }
      }
    }
  std::array<std::uint8_t, kContourFeatureCount> out{};
  for (int plane = 0; plane < 8; ++plane)
    for (int cell = 0; cell < 64; ++cell)
      out[static_cast<std::size_t>(plane * 64 + cell)] =
          static_cast<std::uint8_t>(cell < 32 ? 2 * counts[plane][cell] : counts[plane][cell]);
  return out;
}

// Glyphs of ink pixels (0/1) within the border, from sparse specks to
// solid blocks, read as walking every scan line pixel by pixel reads them.
TEST(ContourFeatures, EveryScanLineAsWalkedPixelByPixel) {
  std::mt19937 random(20261216);
  for (const int percent : {3, 15, 40, 70, 95}) {
    for (int n = 0; n < 20; ++n) {
      Glyph glyph{};
      for (int r = 1; r <= kGlyphSampled; ++r)
        for (int c = 1; c <= kGlyphSampled; ++c)
          glyph[static_cast<std::size_t>(r * kGlyphSide + c)] = static_cast<int>(random() % 100) < percent ? 1 : 0;
      std::array<std::uint8_t, kContourFeatureCount> features{};
      ExtractContourFeatures(glyph, features);
      EXPECT_EQ(features, WalkedContourFeatures(glyph)) << percent << " " << n;
    }
  }
}

}  // namespace
}  // namespace mirrit::shared
