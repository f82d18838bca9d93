#include "recognition/shared/glyph_features.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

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

}  // namespace
}  // namespace mirrit::shared
