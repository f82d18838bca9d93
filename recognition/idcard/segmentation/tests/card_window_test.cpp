#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/segmentation/corner_block.h"
#include "recognition/idcard/segmentation/half_turn.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard::testing {
namespace {

TEST(TurnImageHalfTest, EqualsCopyHalfTurnedForEveryPadding) {
  for (int32_t width : {8, 9, 10, 11}) {
    const int32_t height = 5, stride = GreyStride(width);
    std::vector<uint8_t> img(static_cast<std::size_t>(stride) * height, 0);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) img[y * stride + x] = static_cast<uint8_t>(y * 16 + x);
    uint8_t* copy = nullptr;
    ASSERT_EQ(CopyHalfTurned(img.data(), width, height, &copy), 0);
    TurnImageHalf(img.data(), width, height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) EXPECT_EQ(img[y * stride + x], copy[y * stride + x]) << width;
    FreeBuffer(copy);
  }
}

struct Page {
  // Textured paper, and ink with lighter dots in it: the windows are
  // thresholded 15 below their Otsu threshold, which lies at the top of the
  // ink's greys.
  Page(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<std::size_t>(GreyStride(w)) * h, 220) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        pixels[static_cast<std::size_t>(y) * GreyStride(w) + x] = 212 + (x * 5 + y * 3) % 17;
  }
  void Fill(int32_t l, int32_t r, int32_t t, int32_t b, uint8_t v) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x)
        pixels[static_cast<std::size_t>(y) * GreyStride(width) + x] =
            static_cast<uint8_t>(x % 10 == 0 && y % 10 == 0 ? v + 50 : v);
  }
  int32_t width, height;
  std::vector<uint8_t> pixels;
};

TEST(DetectCornerBlockTest, LargeBlocksInEitherCornerWindow) {
  struct Case {
    const char* name;
    int32_t l, r, t, b;
    int answer;
  };
  const Case cases[] = {
      {"none", 0, 0, 0, 0, 0},
      {"block in window A", 800, 950, 450, 700, 1},
      {"block in window B", 80, 230, 80, 320, 1},
      {"character-sized marks", 800, 840, 450, 490, 0},
  };
  for (const Case& c : cases) {
    Page page(1110, 780);
    for (int32_t x = 420; x < 700; x += 50) page.Fill(x, x + 30, 300, 340, 20);  // text away from the corners
    if (c.r > c.l) page.Fill(c.l, c.r, c.t, c.b, 20);
    EXPECT_EQ(DetectCornerBlock(page.pixels.data(), page.width, page.height), c.answer) << c.name;
  }
  // Windows that do not fit: 0, whatever the image holds.
  for (auto [w, h] : {std::pair{300, 300}, std::pair{370, 780}, std::pair{1110, 340}}) {
    Page page(w, h);
    page.Fill(0, w - 1, 0, h - 1, 0);
    EXPECT_EQ(DetectCornerBlock(page.pixels.data(), w, h), 0) << w << "x" << h;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
