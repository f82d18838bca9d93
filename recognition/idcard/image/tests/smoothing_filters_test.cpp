#include "recognition/idcard/image/smoothing_filters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {
namespace {

// Both filters against their weights applied to a copy, on widths around
// the eight- and sixteen-pixel steps (padded rows included) with extreme
// values.
TEST(SmoothingFiltersTest, AgreeWithTheirWeightsOnACopy) {
  const struct {
    const char* name;
    void (*filter)(uint8_t*, int32_t, int32_t);
    int weights[9];
    int bias, divisor;
  } filters[] = {
      {"mean", MeanFilter3x3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 5, 9},
      {"smooth", SmoothFilter3x3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 0, 16},
  };
  std::mt19937 rng(3);
  for (const auto& f : filters) {
    for (int32_t width : {1, 2, 3, 4, 9, 10, 11, 17, 18, 19, 26, 33, 34, 35, 50, 61}) {
      const int32_t height = 5, stride = GreyStride(width);
      std::vector<uint8_t> image(static_cast<std::size_t>(stride) * height);
      for (auto& p : image) p = rng() % 3 == 0 ? static_cast<uint8_t>(255 * (rng() % 2)) : static_cast<uint8_t>(rng());
      std::vector<uint8_t> expected = image;
      for (int32_t y = 1; y + 1 < height && width >= 3; ++y)
        for (int32_t x = 1; x + 1 < width; ++x) {
          int sum = 0;
          for (int k = 0; k < 9; ++k) sum += f.weights[k] * image[(y - 1 + k / 3) * stride + x - 1 + k % 3];
          expected[y * stride + x] = static_cast<uint8_t>((sum + f.bias) / f.divisor);
        }
      f.filter(image.data(), width, height);
      EXPECT_EQ(image, expected) << f.name << " width " << width;
    }
  }
}

// The mean filter over a window gives its pixels the whole image's values
// and leaves the rest as it was; windows over the edges are clipped to the
// inner pixels.
TEST(SmoothingFiltersTest, MeanOverAWindowAgreesWithTheWholeImage) {
  const struct {
    PixelWindow window;
  } cases[] = {{{3, 20, 2, 6}}, {{0, 32, 0, 8}}, {{10, 10, 4, 4}}, {{-5, 40, -3, 12}}, {{12, 4, 2, 6}}};
  std::mt19937 rng(5);
  const int32_t width = 33, height = 9, stride = GreyStride(width);
  for (const auto& c : cases) {
    std::vector<uint8_t> image(static_cast<std::size_t>(stride) * height);
    for (auto& p : image) p = static_cast<uint8_t>(rng());
    std::vector<uint8_t> whole = image;
    MeanFilter3x3(whole.data(), width, height);
    std::vector<uint8_t> expected = image;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if (x >= c.window.left && x <= c.window.right && y >= c.window.top && y <= c.window.bottom)
          expected[y * stride + x] = whole[y * stride + x];
    MeanFilter3x3(image.data(), width, height, c.window);
    EXPECT_EQ(image, expected) << c.window.left << ".." << c.window.right << " x " << c.window.top << ".."
                               << c.window.bottom;
  }
}

}  // namespace
}  // namespace mirrit::idcard
