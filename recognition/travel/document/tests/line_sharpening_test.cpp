#include "recognition/travel/document/line_sharpening.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mirrit::travel {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 12;

// Grey paper with two dark strokes three columns apart, blurred into each
// other as a camera out of focus leaves them: the gap between them barely
// lighter than the strokes.
std::vector<uint8_t> BlurredStrokes() {
  std::vector<uint8_t> grey(static_cast<std::size_t>(kWidth) * kHeight);
  const int profile[kWidth] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 98, 92,
                               80,  66,  55,  50,  52,  56,  52,  50,  55,  66,  80,  92,  98, 100,
                               100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) grey[static_cast<std::size_t>(y) * kWidth + x] = static_cast<uint8_t>(profile[x]);
  return grey;
}

uint8_t At(const std::vector<uint8_t>& grey, int x) { return grey[static_cast<std::size_t>(kHeight / 2) * kWidth + x]; }

TEST(LineSharpeningTest, TheGapBetweenBlurredStrokesComesBack) {
  std::vector<uint8_t> grey = BlurredStrokes();
  const int before = At(grey, 19) - At(grey, 17);  // gap against stroke
  ASSERT_TRUE(SharpenLine(grey.data(), kWidth, kHeight, 1.5, 1.0));
  const int after = At(grey, 19) - At(grey, 17);
  EXPECT_GT(after, before + 2);
  // The strokes darker, the paper far from them as it was.
  EXPECT_LT(At(grey, 17), 50);
  EXPECT_EQ(At(grey, 2), 100);
  EXPECT_EQ(At(grey, 37), 100);
}

TEST(LineSharpeningTest, EvenGreyStaysAsItIs) {
  std::vector<uint8_t> grey(static_cast<std::size_t>(kWidth) * kHeight, 77);
  ASSERT_TRUE(SharpenLine(grey.data(), kWidth, kHeight, 2.0, 1.0));
  for (const uint8_t g : grey) EXPECT_EQ(g, 77);
}

TEST(LineSharpeningTest, RefusesWhatItCannotSharpen) {
  std::vector<uint8_t> grey = BlurredStrokes();
  const std::vector<uint8_t> as_given = grey;
  EXPECT_FALSE(SharpenLine(nullptr, kWidth, kHeight, 1.5, 1.0));
  EXPECT_FALSE(SharpenLine(grey.data(), 0, kHeight, 1.5, 1.0));
  EXPECT_FALSE(SharpenLine(grey.data(), kWidth, -1, 1.5, 1.0));
  EXPECT_FALSE(SharpenLine(grey.data(), kWidth, kHeight, 0.0, 1.0));
  EXPECT_EQ(grey, as_given);
}

}  // namespace
}  // namespace mirrit::travel
