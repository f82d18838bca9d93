/*
 * Checks SampleLabelGlyph against a plain per-pixel sampler on an image of random labels. A case
 * gives a box, a label range and how much of the grid is cut away; the test turns these into row
 * and column tables plus an optional mask and runs both samplers on the same input. The glyphs are
 * compared whole, so a stray write into the outer ring fails as well as a wrong sample.
 */
#include "recognition/travel/characters/label_glyph_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace mirrit::travel {
namespace {

// The sampling pixel by pixel: what the glyph must hold.
std::vector<uint8_t> SampledOneByOne(const std::vector<int16_t>& image, int width, const int* rows, const int* cols,
                                     const uint8_t* inside, int lo, int hi) {
  // Skipped rows and columns rely on this zero fill: a missing sample must come out as 0, not as
  // leftover memory.
  std::vector<uint8_t> glyph(kSampledGlyphSide * kSampledGlyphSide, 0);
  for (int r = 0; r < kGlyphSamples; ++r) {
    if (rows[r] < 0) continue;
    for (int c = 0; c < kGlyphSamples; ++c) {
      if (inside != nullptr && inside[c] == 0) continue;
      const int v = image[static_cast<std::size_t>(rows[r]) * width + cols[c]];
      // Labels lo..hi are stored in the image one higher, so the range 0..1 matches pixels 1 and
      // 2. The shift of r and c by one puts the 62 samples into rows and columns 1 to 62 of 64.
      glyph[(r + 1) * kSampledGlyphSide + c + 1] = v >= lo + 1 && v <= hi + 1 ? 1 : 0;
    }
  }
  return glyph;
}

struct SamplingCase {
  const char* name;
  int box_left, box_width;  // the sampled columns spread evenly over these
  int box_top, box_height;
  int lo, hi;
  int outside_columns;  // leading columns marked outside
  int rows_missing;     // trailing rows given as -1
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SamplingCase& c, std::ostream* os) { *os << c.name; }

class SampleLabelGlyphTest : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(SampleLabelGlyphTest, HoldsEverySamplePixelByPixel) {
  const SamplingCase& c = GetParam();
  constexpr int kWidth = 1400, kHeight = 120;
  // The fixed seed gives the same image on every run, so a failing case can be repeated.
  std::mt19937 random(7);
  // Labels of every kind the images hold, the extremes among them.
  const int16_t values[] = {0, 1, 2, 3, 4, 5, 7, 100, 255, 256, 32767, -1, -2, -32768};
  std::vector<int16_t> image(static_cast<std::size_t>(kWidth) * kHeight);
  for (int16_t& v : image) v = values[random() % std::size(values)];
  int rows[kGlyphSamples], cols[kGlyphSamples];
  uint8_t inside[kGlyphSamples];
  for (int k = 0; k < kGlyphSamples; ++k) {
    // The first sample falls on the box's first column and the last on its last. For a width of 9
    // from column 100, samples 0 to 7 all read column 100 and sample 61 reads 108.
    cols[k] = c.box_left + k * (c.box_width - 1) / (kGlyphSamples - 1);
    rows[k] = k >= kGlyphSamples - c.rows_missing ? -1 : c.box_top + k * (c.box_height - 1) / (kGlyphSamples - 1);
    inside[k] = k < c.outside_columns ? 0 : 1;
  }
  // Without outside columns the mask is null, so the cases cover the call with a mask and the call
  // without one.
  const uint8_t* mask = c.outside_columns > 0 ? inside : nullptr;
  std::vector<uint8_t> glyph(kSampledGlyphSide * kSampledGlyphSide, 0);
  SampleLabelGlyph(image.data(), kWidth, rows, cols, mask, c.lo, c.hi, glyph.data());
  EXPECT_EQ(glyph, SampledOneByOne(image, kWidth, rows, cols, mask, c.lo, c.hi));
}

// The last cases test the range limits: 5..4 must leave the glyph empty, and 32766 must match
// pixel 32767 without the added one overflowing 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SampleLabelGlyphTest,
    ::testing::Values(SamplingCase{"small_letter", 100, 9, 30, 14, 0, 1, 0, 0},
                      SamplingCase{"hanzi_sized", 200, 45, 10, 44, 2, 5, 0, 0},
                      SamplingCase{"exactly_62", 300, 62, 20, 62, 0, 0, 0, 0},
                      SamplingCase{"wider_than_kept_span", 10, 1300, 0, 120, 1, 3, 0, 0},
                      SamplingCase{"columns_outside", 0, 30, 5, 20, 0, 2, 12, 0},
                      SamplingCase{"rows_outside", 50, 20, 60, 60, 0, 2, 0, 17},
                      SamplingCase{"every_label", 400, 70, 0, 100, -40000, 40000, 0, 0},
                      SamplingCase{"negative_labels", 500, 33, 3, 50, -3, -1, 0, 0},
                      SamplingCase{"no_label_range", 600, 20, 3, 20, 5, 4, 0, 0},
                      SamplingCase{"top_label", 700, 25, 3, 20, 32766, 32766, 0, 0}),
    [](const ::testing::TestParamInfo<SamplingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mirrit::travel
