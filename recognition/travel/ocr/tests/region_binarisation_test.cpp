#include "recognition/travel/ocr/region_binarisation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace mirrit::travel {
namespace {

// The share of dark pixels on a stroke's edge, pixel by pixel: a pixel
// inside the box not above the threshold whose four neighbours are below
// it is no edge.
double PlainEdgeRatio(const GreyRegion& r, int threshold) {
  const int stride = (r.width + 3) / 4 * 4;
  const auto at = [&](int x, int y) { return static_cast<int>(r.pixels[static_cast<std::size_t>(y) * stride + x]); };
  long dark = 0, inner = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      dark += at(x, y) < threshold;
      if (y > r.top && y < r.bottom && x > r.left && x < r.right && at(x, y) <= threshold &&
          at(x - 1, y) < threshold && at(x + 1, y) < threshold && at(x, y - 1) < threshold && at(x, y + 1) < threshold)
        ++inner;
    }
  if (dark < 32) return 2.0;
  return static_cast<double>(dark - inner) / static_cast<double>(dark + 1);
}

// Boxes of one row, one column, two of each and wider ones, at the image's
// edges and inside, over greys near the threshold (equal ones included).
TEST(RegionBinarisation, EdgeRatioCountsAsPixelByPixel) {
  constexpr int kWidth = 61, kHeight = 47, kStride = 64;
  std::mt19937 random(23);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kStride) * kHeight);
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % 3 == 0 ? 100 + random() % 5 : random() % 256);
  struct Box {
    int left, top, right, bottom;
  };
  const Box boxes[] = {{0, 0, kWidth - 1, kHeight - 1}, {5, 7, 5, 40}, {3, 9, 50, 9},  {10, 10, 11, 30},
                       {2, 20, 58, 21},                  {0, 30, 60, 46}, {17, 0, 40, 12}, {30, 30, 31, 31}};
  for (const Box& b : boxes)
    for (const int threshold : {0, 102, 103, 180, 256}) {
      const GreyRegion r{pixels.data(), kWidth, kHeight, b.left, b.top, b.right, b.bottom};
      EXPECT_EQ(EdgeRatio(r, threshold), PlainEdgeRatio(r, threshold))
          << b.left << "," << b.top << "-" << b.right << "," << b.bottom << " at " << threshold;
    }
}

}  // namespace
}  // namespace mirrit::travel
