#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/segmentation/card_window.h"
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

// The window's sides against a plain reading of the rule: each side moves
// in to the first column or row, from a third of the way in outwards,
// whose longest run of 255 reaches a third of the other side (columns over
// the untrimmed rows, rows over the trimmed columns). Paper of white specks
// in every density, windows wide and narrow (runs longer and shorter than
// sixteen), at odd offsets.
TEST(TrimCardWindowTest, SidesMoveToTheFirstLineWithALongWhiteRun) {
  const auto longest_run = [](const std::vector<uint8_t>& img, int32_t stride, int32_t x, int32_t y, int32_t dx,
                              int32_t dy, int32_t count) {
    int32_t run = 0, best = 0;
    for (int32_t k = 0; k < count; ++k) {
      run = img[static_cast<std::size_t>(y + k * dy) * stride + x + k * dx] == 255 ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  std::mt19937 rng(7);
  int moved = 0;
  for (const auto& [width, height] : {std::pair{330, 230}, std::pair{61, 47}})
    for (const int white_percent : {50, 90, 96, 98, 99, 100})
      for (int round = 0; round < 4; ++round) {
        const int32_t stride = GreyStride(width);
        std::vector<uint8_t> img(static_cast<std::size_t>(stride) * height);
        for (auto& p : img) p = static_cast<int>(rng() % 100) < white_percent ? 255 : 200;
        const PixelWindow start{3 + round, width - 2 - round, 2 + round, height - 3};
        PixelWindow expected = start;
        const int32_t cw = start.right - start.left + 1, ch = start.bottom - start.top + 1;
        const auto column_open = [&](int32_t x) {
          return longest_run(img, stride, x, start.top, 0, 1, ch) >= ch / 3;
        };
        const auto row_open = [&](int32_t y) {
          return longest_run(img, stride, expected.left, y, 1, 0, expected.right - expected.left + 1) >= cw / 3;
        };
        for (int32_t x = start.right - cw / 3; x <= start.right - 1; ++x)
          if (x >= start.left && column_open(x)) {
            expected.right = x;
            break;
          }
        for (int32_t x = start.left + cw / 3; x >= start.left + 1; --x)
          if (x <= expected.right && column_open(x)) {
            expected.left = x;
            break;
          }
        for (int32_t y = start.bottom - ch / 3; y <= start.bottom - 1; ++y)
          if (y >= start.top && row_open(y)) {
            expected.bottom = y;
            break;
          }
        for (int32_t y = start.top + ch / 3; y >= start.top + 1; --y)
          if (y <= expected.bottom && row_open(y)) {
            expected.top = y;
            break;
          }
        PixelWindow window = start, portrait{};
        SegmentTable table{};
        // A threshold of 0 marks nothing dark: no block is whitened.
        ASSERT_EQ(TrimCardWindow(img.data(), width, window, portrait, 0, table), 0);
        EXPECT_EQ(window.left, expected.left) << width << " " << white_percent << " " << round;
        EXPECT_EQ(window.right, expected.right) << width << " " << white_percent << " " << round;
        EXPECT_EQ(window.top, expected.top) << width << " " << white_percent << " " << round;
        EXPECT_EQ(window.bottom, expected.bottom) << width << " " << white_percent << " " << round;
        if (expected.left != start.left || expected.top != start.top) ++moved;
      }
  EXPECT_GT(moved, 10);  // the paper does give open lines
}

}  // namespace
}  // namespace mirrit::idcard::testing
