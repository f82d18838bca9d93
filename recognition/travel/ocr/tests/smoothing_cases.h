// Test helper: a strip smoothing that passes over paper several pixels at
// once, compared with its plain pixel-by-pixel form on random strips and on
// a pinhole and a spur after every length of paper.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace mirrit::travel::testing {

// `Smoothing` takes (int16_t* pixels, int width, int height), `Plain`
// (std::vector<int16_t>&, int width, int height).
template <typename Smoothing, typename Plain>
void ExpectSmoothingAsPixelByPixel(Smoothing smooth, Plain plain, std::initializer_list<int> widths, int min_height,
                                   int pinhole_height) {
  // Strips of every width near the columns passed over at once, from paper
  // with specks to dense ink, labels other than 1 among the ink.
  std::mt19937 random(20261217);
  for (const int width : widths)
    for (const int percent : {1, 5, 20, 60, 90})
      for (int n = 0; n < 4; ++n) {
        const int height = min_height + static_cast<int>(random() % 20);
        std::vector<int16_t> strip(static_cast<std::size_t>(width) * height, 0);
        for (int16_t& v : strip)
          if (static_cast<int>(random() % 100) < percent) v = static_cast<int16_t>(random() % 5 == 0 ? 7 : 1);
        std::vector<int16_t> want = strip;
        plain(want, width, height);
        smooth(strip.data(), width, height);
        EXPECT_EQ(strip, want) << width << " " << percent << " " << n;
      }
  // A pinhole in a block of ink and a spur under a bar, each at every
  // column after a stretch of paper.
  for (int at = 2; at < 30; ++at) {
    const int width = 40, height = pinhole_height;
    std::vector<int16_t> strip(static_cast<std::size_t>(width) * height, 0);
    for (int y = 1; y <= 3; ++y)
      for (int x = at - 1; x <= at + 1; ++x) strip[y * width + x] = y == 2 && x == at ? 0 : 1;
    for (int x = at - 1; x <= at + 1; ++x) strip[5 * width + x] = 1;
    strip[6 * width + at] = 1;
    std::vector<int16_t> want = strip;
    plain(want, width, height);
    ASSERT_NE(want, strip) << at;
    smooth(strip.data(), width, height);
    EXPECT_EQ(strip, want) << at;
  }
}

}  // namespace mirrit::travel::testing
