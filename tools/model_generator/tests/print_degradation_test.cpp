#include "tools/model_generator/print_degradation.h"

#include <gtest/gtest.h>

#include <optional>

#include "tools/model_generator/glyph_sample.h"

namespace mirrit::modelgen {
namespace {

// A bar 4 columns wide and 20 rows high, full ink.
fonts::GreyBitmap Bar() {
  fonts::GreyBitmap b;
  b.width = 4;
  b.height = 20;
  b.pixels.assign(80, 255);
  return b;
}

int InkAt(const fonts::GreyBitmap& b, int threshold) {
  int ink = 0;
  for (auto v : b.pixels) ink += v >= threshold;
  return ink;
}

int InkWidth(const fonts::GreyBitmap& b, int threshold) {
  const std::optional<InkLabels> ink = LabelInk(b, threshold);
  return ink ? ink->right - ink->left + 1 : 0;
}

TEST(PrintDegradation, NeutralKeepsTheBitmap) {
  const fonts::GreyBitmap bar = Bar();
  const fonts::GreyBitmap out = DegradePrint(bar, {}, 20);
  EXPECT_EQ(out.width, bar.width);
  EXPECT_EQ(out.pixels, bar.pixels);
}

// A blur taken at a low threshold swells a stroke, at a high one thins it;
// a squeeze narrows it; a soft scan keeps its ink about where it was.
TEST(PrintDegradation, ThresholdsOfABlurredStrokeSwellOrThinIt) {
  const fonts::GreyBitmap bar = Bar();
  const struct {
    const char* what;
    PrintDegradation d;
    int threshold;
    int least_width, most_width;
  } cases[] = {
      {"blur, low threshold", {1.0, 0, 0.1}, 40, 6, 9},
      {"blur, high threshold", {1.0, 0, 0.1}, 160, 1, 3},
      {"squeezed", {0.75, 0, 0}, 128, 3, 3},
      {"widened", {1.25, 0, 0}, 128, 5, 5},
      {"soft scan", {1.0, 0.5, 0}, 128, 3, 6},
  };
  for (const auto& c : cases) {
    const fonts::GreyBitmap out = DegradePrint(bar, c.d, 20);
    const int width = InkWidth(out, c.threshold);
    EXPECT_GE(width, c.least_width) << c.what;
    EXPECT_LE(width, c.most_width) << c.what;
    EXPECT_GT(InkAt(out, c.threshold), 0) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::modelgen
