#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "recognition/travel/ocr/glyph_holes.h"
#include "recognition/travel/model/glyph_feature_memo.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "recognition/travel/ocr/tests/strip_image.h"

namespace mirrit::travel {
namespace {

using testing::Strip;

std::vector<uint8_t> GlyphOf(const std::vector<std::string>& rows) {
  std::vector<uint8_t> g;
  for (const auto& r : rows)
    for (char c : r) g.push_back(c == '#' ? 1 : 0);
  return g;
}

TEST(CountGlyphHoles, CountsEnclosedBackgroundRegions) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int min_size;
    int holes;
  } cases[] = {
      {"solid", {"......", ".####.", ".####.", ".####.", "......"}, 0, 0},
      {"ring", {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}, 4, 1},
      {"ring with a small hole", {"......", ".####.", ".#..#.", ".####.", "......"}, 4, 0},
      {"B-like",
       {".......", ".####..", ".#..#..", ".#..#..", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
       3,
       2},
      {"open C", {"......", ".####.", ".#....", ".#....", ".####.", "......"}, 0, 0},
      {"blank", {"....", "....", "...."}, 0, 0},
  };
  for (const auto& c : cases) {
    const auto g = GlyphOf(c.rows);
    EXPECT_EQ(
        CountGlyphHoles(g.data(), static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), c.min_size),
        c.holes)
        << c.name;
  }
}

TEST(FindStackedSplit, FindsAnUpperPartOverASmallLowerPart) {
  // An exclamation mark: a stem of rows 0-15, a gap of 3 rows, a dot of 3.
  Strip s(8, 24);
  s.Fill(2, 0, 4, 15);
  s.Fill(2, 19, 4, 21);
  EXPECT_EQ(FindStackedSplit(s.View(), 0, 0, 2, 0, 4, 21), 6);  // dot 3 rows, gap 3
  // Without the gap there is no split; a box of 7 rows or a width of 2 is too small.
  Strip solid(8, 24);
  solid.Fill(2, 0, 4, 21);
  EXPECT_EQ(FindStackedSplit(solid.View(), 0, 0, 2, 0, 4, 21), 0);
  EXPECT_EQ(FindStackedSplit(s.View(), 0, 0, 2, 15, 4, 21), 0);
  EXPECT_EQ(FindStackedSplit(s.View(), 0, 0, 3, 0, 4, 21), 0);
  // Labels outside lo..hi do not count.
  EXPECT_EQ(FindStackedSplit(s.View(), 1, 3, 2, 0, 4, 21), 0);
}

TEST(FindStackedSplit, ReadsOutsideTheImageAsEmpty) {
  Strip s(8, 24);
  s.Fill(2, 0, 4, 15);
  s.Fill(2, 19, 4, 21);
  // The box hangs 5 rows below and 3 columns right of the image.
  EXPECT_EQ(FindStackedSplit(s.View(), 0, 0, 2, 0, 10, 28), 0);
  EXPECT_EQ(FindStackedSplit(s.View(), 0, 0, -3, -2, 4, 21), 6);
}

TEST(NormaliseGlyph64, SamplesTheBoxIntoTheInnerSquare) {
  Strip s(4, 4);
  s.At(1, 1) = 1;
  uint8_t glyph[kGlyphBytes];
  int w = 0, h = 0;
  ASSERT_EQ(NormaliseGlyph64(s.View(), glyph, 0, 0, 1, 1, 1, 1, &w, &h), 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  int ink = 0;
  for (int r = 0; r < kGlyphSide; ++r)
    for (int c = 0; c < kGlyphSide; ++c) {
      const bool inner = r >= 1 && r <= 62 && c >= 1 && c <= 62;
      EXPECT_EQ(glyph[r * kGlyphSide + c], inner ? 1 : 0);
      ink += glyph[r * kGlyphSide + c];
    }
  EXPECT_EQ(ink, 62 * 62);
  ASSERT_EQ(NormaliseGlyph64(s.View(), glyph, 0, 0, 2, 2, 2, 2, &w, &h), 1);
  for (int i = 0; i < kGlyphBytes; ++i) ASSERT_EQ(glyph[i], 0);
  EXPECT_EQ(NormaliseGlyph64(s.View(), glyph, 0, 0, 3, 1, 2, 1, &w, &h), 0);
}

TEST(NormaliseGlyph64, LabelRangeAndImageEdges) {
  // Left half holds label 0 (value 1), right half label 1 (value 2).
  Strip s(10, 10);
  s.Fill(0, 0, 4, 9, 1);
  s.Fill(5, 0, 9, 9, 2);
  uint8_t glyph[kGlyphBytes];
  int w = 0, h = 0;
  ASSERT_EQ(NormaliseGlyph64(s.View(), glyph, 1, 1, 0, 0, 9, 9, &w, &h), 1);
  EXPECT_EQ(glyph[10 * kGlyphSide + 5], 0);
  EXPECT_EQ(glyph[10 * kGlyphSide + 60], 1);
  // A box reaching 10 rows below the image: its lower half is white.
  ASSERT_EQ(NormaliseGlyph64(s.View(), glyph, 0, 1, 0, 0, 9, 19, &w, &h), 1);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(glyph[10 * kGlyphSide + 30], 1);
  EXPECT_EQ(glyph[55 * kGlyphSide + 30], 0);
}

TEST(LatinGlyphFeatures, ThinStrokesAreThickenedAndFeaturesStayWithinSixteen) {
  uint8_t thin[kGlyphBytes] = {};
  for (int r = 5; r <= 58; ++r) thin[r * kGlyphSide + 30] = 1;  // a one-pixel bar
  ThickenLatinGlyph(thin);
  EXPECT_EQ(thin[10 * kGlyphSide + 29], 1);
  EXPECT_EQ(thin[10 * kGlyphSide + 31], 1);
  EXPECT_EQ(thin[4 * kGlyphSide + 30], 1);
  EXPECT_EQ(thin[10 * kGlyphSide + 28], 0);  // added ink does not spread

  uint8_t bold[kGlyphBytes] = {};
  for (int r = 5; r <= 58; ++r)
    for (int c = 20; c <= 40; ++c) bold[r * kGlyphSide + c] = 1;
  uint8_t copy[kGlyphBytes];
  std::copy(bold, bold + kGlyphBytes, copy);
  ThickenLatinGlyph(bold);
  EXPECT_TRUE(std::equal(bold, bold + kGlyphBytes, copy));

  uint8_t features[kLatinFeatures];
  LatinFeatureBlock(bold, features);
  int most = 0;
  for (uint8_t f : features) most = std::max<int>(most, f);
  EXPECT_LE(most, 16);
  EXPECT_EQ(features[512 + 16 * 2 + 6], 16);  // a full 4 x 4 block of ink
  EXPECT_EQ(features[512], 0);
}

TEST(LatinGlyphFeatures, ProjectionShiftsAndLimitsEachByte) {
  uint8_t features[kLatinFeatures] = {};
  features[0] = 16;
  features[1] = 1;
  static int8_t weights[kLatinVectorSize][kLatinFeatures] = {};
  weights[0][0] = 127;   // 16 x 127 = 2032 -> 31 + 128
  weights[1][0] = -128;  // -2048 -> -32 + 128
  weights[2][1] = -1;    // -1 >> 6 is -1 (arithmetic)
  for (int m = 0; m < kLatinFeatures; ++m) weights[3][m] = 127;
  features[2] = 16;
  features[3] = 16;
  features[4] = 16;
  uint8_t vector[kLatinVectorSize];
  ProjectLatinFeatures(features, weights, vector);
  EXPECT_EQ(vector[0], 159);
  EXPECT_EQ(vector[1], 96);
  EXPECT_EQ(vector[2], 127);
  EXPECT_EQ(vector[3], 255);  // 65 x 127 >> 6 = 128 overflows the byte
  EXPECT_EQ(vector[4], 128);
}

// The thickening and the projection as written plainly, pixel by pixel
// and product by product: the block-wise ones must give the same bytes.
void PlainThicken(uint8_t* g) {
  auto ink = [&](int r, int c) { return g[r * kGlyphSide + c] != 0 ? 1 : 0; };
  int total = 0, edge = 0;
  for (int i = 0; i < kGlyphBytes; ++i) total += g[i];
  for (int r = 1; r <= 62; ++r)
    for (int c = 1; c <= 62; ++c)
      if (ink(r, c) && ink(r - 1, c) + ink(r + 1, c) + ink(r, c - 1) + ink(r, c + 1) < 4) ++edge;
  if (edge == 0 || static_cast<double>(total) / edge >= 2.5) return;
  for (int r = 2; r <= 61; ++r)
    for (int c = 2; c <= 61; ++c)
      if (ink(r, c)) {
        g[(r - 1) * kGlyphSide + c - 1] = g[(r - 1) * kGlyphSide + c] = g[(r - 1) * kGlyphSide + c + 1] = 1;
        g[r * kGlyphSide + c - 1] = 1;
      }
}

// Random glyphs from sparse to full, ink in the border rows and columns
// and bytes other than 1 included (and the same glyphs with 0 and 1 only).
TEST(LatinGlyphFeatures, BlockwiseThickeningAndProjectionMatchThePlainOnes) {
  std::mt19937 rng(17);
  static int8_t weights[kLatinVectorSize][kLatinFeatures];
  for (auto& row : weights)
    for (int8_t& w : row) w = static_cast<int8_t>(rng());
  for (int round = 0; round < 300; ++round) {
    const unsigned density = 1 + round % 97;
    std::vector<uint8_t> glyph(kGlyphBytes);
    for (uint8_t& v : glyph) v = rng() % 100 < density ? (rng() % 9 == 0 ? 2 : 1) : 0;
    // The same ink as bytes of 0 and 1 alone, thickened row by row of bits;
    // and so, white border rows and columns as the feature extraction
    // takes them, as that extraction leaves the glyph.
    std::vector<uint8_t> binary = glyph;
    for (uint8_t& v : binary) v = v != 0 ? 1 : 0;
    std::vector<uint8_t> binary_want = binary;
    PlainThicken(binary_want.data());
    ThickenLatinGlyph(binary.data());
    ASSERT_EQ(binary, binary_want) << round;
    std::vector<uint8_t> extracted = glyph;
    for (int i = 0; i < kGlyphBytes; ++i) {
      const int r = i / kGlyphSide, c = i % kGlyphSide;
      const bool border = r == 0 || r == kGlyphSide - 1 || c == 0 || c == kGlyphSide - 1;
      extracted[i] = !border && extracted[i] != 0 ? 1 : 0;
    }
    std::vector<uint8_t> extracted_want = extracted;
    PlainThicken(extracted_want.data());
    uint8_t extracted_vector[kLatinVectorSize];
    ExtractGlyphFeatures(extracted.data(), extracted_vector);
    ASSERT_EQ(extracted, extracted_want) << round;

    std::vector<uint8_t> want = glyph;
    PlainThicken(want.data());
    ThickenLatinGlyph(glyph.data());
    ASSERT_EQ(glyph, want) << round;

    // Density bytes: each 4 x 4 block's ink count (the contour features
    // take only glyphs of 0 and 1 with white border rows and columns).
    for (int i = 0; i < kGlyphBytes; ++i) {
      const int r = i / kGlyphSide, c = i % kGlyphSide;
      const bool border = r == 0 || r == kGlyphSide - 1 || c == 0 || c == kGlyphSide - 1;
      glyph[i] = !border && glyph[i] != 0 ? 1 : 0;
    }
    uint8_t block[kLatinFeatures];
    LatinFeatureBlock(glyph.data(), block);
    for (int b = 0; b < 256; ++b) {
      unsigned sum = 0;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) sum += glyph[(4 * (b / 16) + r) * kGlyphSide + 4 * (b % 16) + c];
      ASSERT_EQ(block[512 + b], static_cast<uint8_t>(sum)) << round << " " << b;
    }

    uint8_t features[kLatinFeatures];
    for (uint8_t& f : features) f = static_cast<uint8_t>(round % 2 == 0 ? rng() % 17 : rng());
    uint8_t vector[kLatinVectorSize];
    ProjectLatinFeatures(features, weights, vector);
    for (int k = 0; k < kLatinVectorSize; ++k) {
      int32_t sum = 0;
      for (int m = 0; m < kLatinFeatures; ++m) sum += features[m] * weights[k][m];
      ASSERT_EQ(vector[k], std::clamp((sum >> 6) + 128, 0, 255)) << round << " " << k;
    }
  }
}

// A glyph met again during a read takes back its vector and is still
// thickened; a new read starts empty, so tables loaded between reads are
// used; outside a read nothing is kept.
TEST(GlyphFeatureMemo, KeepsVectorsForOneReadOnly) {
  auto& projection = MutableOcrTables().trained.latin_projection;
  std::vector<int8_t> saved(&projection[0][0], &projection[0][0] + sizeof projection);
  for (int m = 0; m < kLatinFeatures; ++m) projection[0][m] = 1;
  uint8_t thin[kGlyphBytes] = {};
  for (int r = 5; r <= 58; ++r) thin[r * kGlyphSide + 30] = 1;
  auto read = [&](std::vector<uint8_t>* glyph_after) {
    std::vector<uint8_t> glyph(thin, thin + kGlyphBytes);
    uint8_t vector[kLatinVectorSize];
    ExtractGlyphFeatures(glyph.data(), vector);
    if (glyph_after != nullptr) *glyph_after = glyph;
    return vector[0];
  };
  std::vector<uint8_t> first_glyph, again_glyph;
  uint8_t first = 0, again = 0;
  {
    const GlyphMemoScope scope;
    first = read(&first_glyph);
    again = read(&again_glyph);
  }
  EXPECT_EQ(again, first);
  EXPECT_EQ(again_glyph, first_glyph);
  EXPECT_EQ(again_glyph[10 * kGlyphSide + 29], 1);  // thickened on the second read too
  for (int m = 0; m < kLatinFeatures; ++m) projection[0][m] = 2;
  uint8_t changed = 0;
  {
    const GlyphMemoScope scope;
    changed = read(nullptr);
  }
  EXPECT_NE(changed, first);
  uint64_t rows[64] = {};
  rows[5] = 1;
  const uint8_t vector[kLatinVectorSize] = {7};
  KeepMemoVector(TravelEngine().glyph_memo, rows, vector);
  EXPECT_EQ(FindMemoVector(TravelEngine().glyph_memo, rows), nullptr);
  std::copy(saved.begin(), saved.end(), &projection[0][0]);
}

}  // namespace
}  // namespace mirrit::travel

#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel {
namespace {

TEST(HistogramSpread, ThresholdBelowZeroCountsAsZero) {
  int histogram[256] = {};
  histogram[0] = 10;
  histogram[240] = 100;
  // Means with one extra pixel: above 240 x 110 / 111 = 238, below 0.
  EXPECT_EQ(HistogramSpread(histogram, -15), (218 - 0) / 12);
  EXPECT_EQ(HistogramSpread(histogram, 1), (238 - 0) / 12);
}

}  // namespace
}  // namespace mirrit::travel
