#include "recognition/idcard/image/smoothing_filters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {
namespace {

// Both filters against their weights applied to a copy, on widths around
// the eight-pixel steps (padded rows included) with extreme values.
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
    for (int32_t width : {1, 2, 3, 4, 9, 10, 11, 17, 26, 33}) {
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

}  // namespace
}  // namespace mirrit::idcard
