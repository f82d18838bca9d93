// A hanzi's glyph measured by its darkest ink too, through the full model
// the test run generates once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::travel {
namespace {

constexpr int kWidth = 64, kHeight = 48;  // the row stride is the width
constexpr uint8_t kPaper = 230;

// A square ring (口) of `stroke` pixels drawn in inks of 10-19, its inside
// grey from `inside` (a heavy print's gap filled with ink spread), on
// paper.
std::vector<uint8_t> Ring(int stroke, uint8_t inside) {
  std::vector<uint8_t> page(static_cast<std::size_t>(kWidth) * kHeight, kPaper);
  const int left = 16, top = 8, side = 32;
  for (int y = top; y < top + side; ++y)
    for (int x = left; x < left + side; ++x) {
      const bool stroke_pixel =
          x < left + stroke || x >= left + side - stroke || y < top + stroke || y >= top + side - stroke;
      page[static_cast<std::size_t>(y) * kWidth + x] =
          stroke_pixel ? static_cast<uint8_t>(10 + (7 * x + 3 * y) % 10)
                       : static_cast<uint8_t>(inside == kPaper ? inside : inside + (x + y) % 6);
    }
  return page;
}

RegionBox Box(int left, int top, int right, int bottom) {
  return {.top = static_cast<int16_t>(top),
          .left = static_cast<int16_t>(left),
          .right = static_cast<int16_t>(right),
          .bottom = static_cast<int16_t>(bottom),
          .tag = 0};
}

class TextCharGlyphVariantsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    folder_ = ::mirrit::testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder_.empty()) << error;
    ResetTravelEngineState();
    ASSERT_EQ(LoadTravelTrainedTables(folder_.c_str()), 0);
    ASSERT_EQ(LoadClassifierTables(folder_.c_str()), 0);
    ASSERT_EQ(LoadLegIndex(folder_.c_str()), 0);  // the hanzi classes' codes
  }
  static std::string folder_;
};
std::string TextCharGlyphVariantsTest::folder_;

// Heavy strokes get the variants of their darkest ink after the glyph as
// binarised, thin strokes the glyph as binarised alone; the first variant
// is the glyph's vector. A heavy 口 whose gap the binarisation filled (a
// solid block as binarised) lies nearer 口 by the variants' mean than as
// binarised.
TEST_F(TextCharGlyphVariantsTest, HeavyPrintIsAlsoMeasuredByItsDarkestInk) {
  const struct {
    const char* what;
    int stroke;
    uint8_t inside;
    int variants;
  } cases[] = {
      {"heavy strokes, the gap filled grey", 9, 45, kGlyphInkShares},
      {"heavy strokes, the gap open", 8, kPaper, kGlyphInkShares},
      {"thin strokes", 2, kPaper, 1},
  };
  const std::string kou = korvan::text::Gbk("口");
  const auto classes =
      HanziClassesOfCodes({static_cast<uint16_t>(static_cast<uint8_t>(kou[0]) << 8 | static_cast<uint8_t>(kou[1]))});
  ASSERT_EQ(classes.size(), 1u);
  const int kou_class = classes.front().second;
  const RegionBox region = Box(0, 0, kWidth - 1, kHeight - 1);
  const RegionBox box = Box(14, 6, 49, 41);
  for (const auto& c : cases) {
    const std::vector<uint8_t> page = Ring(c.stroke, c.inside);
    GlyphVariants variants;
    ASSERT_TRUE(TextCharGlyphVariants(page.data(), kWidth, kHeight, region, box, &variants)) << c.what;
    EXPECT_EQ(variants.count, c.variants) << c.what;
    uint8_t vector[kLatinVectorSize] = {};
    ASSERT_TRUE(TextCharGlyphVector(page.data(), kWidth, kHeight, region, box, vector)) << c.what;
    EXPECT_EQ(std::memcmp(vector, variants.vector[0], kLatinVectorSize), 0) << c.what;
    if (c.inside != kPaper) {
      EXPECT_LT(HanziClassDistance(variants, kou_class), HanziClassDistance(vector, kou_class))
          << c.what << ": the darkest ink shows the gap the binarisation filled";
    }
  }
  GlyphVariants none;
  const std::vector<uint8_t> blank(static_cast<std::size_t>(kWidth) * kHeight, kPaper);
  EXPECT_FALSE(TextCharGlyphVariants(blank.data(), kWidth, kHeight, region, box, &none));
  EXPECT_EQ(none.count, 0);
  EXPECT_FALSE(TextCharGlyphVariants(nullptr, kWidth, kHeight, region, box, &none));
  EXPECT_EQ(HanziClassDistance(none, kou_class), -1);
}

// A block capital drawn from strokes (rectangles: left, top, right,
// bottom) in ink on paper, 24 pixels wide and 32 high at (20, 8).
std::vector<uint8_t> BlockLetter(const std::vector<std::array<int, 4>>& strokes) {
  std::vector<uint8_t> page(static_cast<std::size_t>(kWidth) * kHeight, kPaper);
  for (const auto& [left, top, right, bottom] : strokes)
    for (int y = 8 + top; y <= 8 + bottom; ++y)
      for (int x = 20 + left; x <= 20 + right; ++x) page[static_cast<std::size_t>(y) * kWidth + x] = 20;
  return page;
}

// A box read alone as Latin answers the letter it holds among the nearest
// few characters, and nothing for a box with no ink.
TEST_F(TextCharGlyphVariantsTest, ABoxReadAloneAsLatinAnswersItsLetter) {
  const struct {
    char letter;
    std::vector<std::array<int, 4>> strokes;
  } cases[] = {
      {'I', {{9, 0, 14, 31}}},
      {'H', {{0, 0, 5, 31}, {18, 0, 23, 31}, {0, 13, 23, 18}}},
      {'E', {{0, 0, 5, 31}, {0, 0, 23, 5}, {0, 13, 20, 18}, {0, 26, 23, 31}}},
      {'B', {{0, 0, 5, 31}, {0, 0, 19, 5}, {0, 13, 21, 18}, {0, 26, 21, 31}, {18, 3, 23, 28}}},
  };
  const RegionBox region = Box(0, 0, kWidth - 1, kHeight - 1);
  const RegionBox box = Box(20, 8, 43, 39);
  for (const auto& c : cases) {
    const std::vector<uint8_t> page = BlockLetter(c.strokes);
    const std::vector<int> codes = TextCharLatinCodes(page.data(), kWidth, kHeight, region, box);
    ASSERT_FALSE(codes.empty()) << c.letter;
    const auto at = std::find(codes.begin(), codes.end(), c.letter);
    EXPECT_LT(at - codes.begin(), 3) << c.letter << " read first as " << static_cast<char>(codes.front());
  }
  const std::vector<uint8_t> blank(static_cast<std::size_t>(kWidth) * kHeight, kPaper);
  EXPECT_TRUE(TextCharLatinCodes(blank.data(), kWidth, kHeight, region, box).empty());
  EXPECT_TRUE(TextCharLatinCodes(nullptr, kWidth, kHeight, region, box).empty());
}

}  // namespace
}  // namespace mirrit::travel
