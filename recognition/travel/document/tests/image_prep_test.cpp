#include "recognition/travel/document/image_prep.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/image/image_buffer.h"

namespace mirrit::travel {
namespace {

std::vector<uint8_t> Take(uint8_t* buffer, std::size_t size) {
  std::vector<uint8_t> out(buffer, buffer + size);
  FreeBuffer(buffer);
  return out;
}

TEST(GreyFromColour, TruncatedMeanWithPaddingOf255) {
  // 2 x 2 colour image, stride 8 (6 bytes of pixels, 2 of padding).
  const std::vector<uint8_t> colour = {
      0,   1,   2,   10, 20, 31, 0, 0,  // bottom row: means 1 and 20
      255, 255, 254, 3,  3,  3,  9, 9,  // top row: means 254 and 3
  };
  uint8_t* grey = nullptr;
  ASSERT_EQ(GreyFromColour(colour.data(), 2, 2, &grey), 0);
  EXPECT_EQ(Take(grey, 8), (std::vector<uint8_t>{1, 20, 255, 255, 254, 3, 255, 255}));
}

TEST(GreyFromColour, RefusesUnusableSizes) {
  uint8_t* grey = reinterpret_cast<uint8_t*>(1);
  EXPECT_EQ(GreyFromColour(nullptr, 0, 5, &grey), 1);
  EXPECT_EQ(grey, nullptr);
}

TEST(HalfTurns, RotateByHalfAndClearPadding) {
  // 8-bit 3 x 2, stride 4.
  std::vector<uint8_t> grey = {1, 2, 3, 99, 4, 5, 6, 99};
  HalfTurnImage(grey.data(), 3, 2);
  EXPECT_EQ(grey, (std::vector<uint8_t>{6, 5, 4, 0, 3, 2, 1, 0}));

  std::vector<int16_t> labels = {1, 2, 3, 4, 5, 6};
  HalfTurnLabelImage(labels.data(), 3, 2);
  EXPECT_EQ(labels, (std::vector<int16_t>{6, 5, 4, 3, 2, 1}));

  // 24-bit 2 x 1, stride 8: pixels keep their byte order.
  std::vector<uint8_t> colour = {1, 2, 3, 4, 5, 6, 77, 77};
  HalfTurnColourImage(colour.data(), 2, 1);
  EXPECT_EQ(colour, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3, 0, 0}));
}

TEST(HalfTurns, GreyRowsOfEveryWidthAgainstThePixelByPixelTurn) {
  // Rows are reversed eight pixels at a time: widths around those steps,
  // odd and even heights (a middle row turns on itself).
  for (const int width : {1, 7, 8, 9, 16, 23, 33}) {
    for (const int height : {1, 2, 5}) {
      const int stride = (width + 3) / 4 * 4;
      std::vector<uint8_t> grey(static_cast<std::size_t>(stride) * height, 0xEE);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) grey[static_cast<std::size_t>(y) * stride + x] = static_cast<uint8_t>(y * 40 + x);
      std::vector<uint8_t> want(grey.size(), 0);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          want[static_cast<std::size_t>(height - 1 - y) * stride + (width - 1 - x)] =
              grey[static_cast<std::size_t>(y) * stride + x];
      HalfTurnImage(grey.data(), width, height);
      EXPECT_EQ(grey, want) << width << " x " << height;
    }
  }
}

TEST(QuarterTurnLeft, TurnsAgainstTheClock) {
  // 3 x 2 (stride 4): old row j, column i goes to new row 2 - i, column j.
  const std::vector<uint8_t> grey = {1, 2, 3, 0, 4, 5, 6, 0};
  uint8_t* out = nullptr;
  ASSERT_EQ(QuarterTurnLeft(grey.data(), 3, 2, &out), 0);
  // New image 2 wide (stride 4), 3 rows.
  EXPECT_EQ(Take(out, 12), (std::vector<uint8_t>{3, 6, 0, 0, 2, 5, 0, 0, 1, 4, 0, 0}));
}

TEST(SmoothImage, InnerPixelsOnlyReadingSmoothedNeighbours) {
  // 4 x 3 (stride 4); inner pixels (1,1) and (2,1).
  std::vector<uint8_t> image = {0, 0,   0, 0,  //
                                0, 160, 0, 0,  //
                                0, 0,   0, 0};
  SmoothImage(image.data(), 4, 3);
  // (1,1): 4 x 160 >> 4 = 40; (2,1) then reads the smoothed left 40: 2 x 40 >> 4 = 5.
  EXPECT_EQ(image, (std::vector<uint8_t>{0, 0, 0, 0, 0, 40, 5, 0, 0, 0, 0, 0}));

  for (auto [w, h] : {std::pair{2, 5}, std::pair{5, 2}}) {
    std::vector<uint8_t> small(static_cast<std::size_t>((w + 3) / 4 * 4 * h));
    for (std::size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> before = small;
    SmoothImage(small.data(), w, h);
    EXPECT_EQ(small, before) << w << " x " << h;
  }
}

TEST(SmoothImageRows, InStepsAsSmoothingTheWholeImage) {
  const int w = 37, h = 23;
  const std::size_t stride = (w + 3) / 4 * 4;
  std::vector<uint8_t> image(stride * h);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 97 + i / 7 * 13) % 256);
  std::vector<uint8_t> whole = image;
  SmoothImage(whole.data(), w, h);
  for (const std::vector<std::pair<int, int>>& steps : {std::vector<std::pair<int, int>>{{0, 4}, {5, 5}, {6, 40}},
                                                        std::vector<std::pair<int, int>>{{1, 21}, {22, 22}}}) {
    std::vector<uint8_t> stepped = image;
    for (const auto& [first, last] : steps) SmoothImageRows(stepped.data(), w, h, first, last);
    EXPECT_EQ(stepped, whole);
  }
  // Rows beyond the last asked stay as they were.
  std::vector<uint8_t> part = image;
  SmoothImageRows(part.data(), w, h, 1, 9);
  EXPECT_TRUE(std::equal(part.begin(), part.begin() + 10 * stride, whole.begin()));
  EXPECT_TRUE(std::equal(part.begin() + 11 * stride, part.end(), image.begin() + 11 * stride));
}

TEST(HalfTurns, OddAndEvenHeightsTwiceGiveTheImageBack) {
  for (int h : {1, 4, 5}) {
    const int w = 5;
    std::vector<uint8_t> colour(static_cast<std::size_t>((3 * w + 3) / 4 * 4 * h), 0);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < 3 * w; ++i) colour[static_cast<std::size_t>(y) * 16 + i] = static_cast<uint8_t>(y * 40 + i);
    std::vector<uint8_t> turned = colour;
    HalfTurnColourImage(turned.data(), w, h);
    // The first pixel of the first row is the last pixel of the last row, its bytes in order.
    const std::size_t last = static_cast<std::size_t>(h - 1) * 16 + 3 * (w - 1);
    EXPECT_EQ((std::vector<uint8_t>(turned.begin(), turned.begin() + 3)),
              (std::vector<uint8_t>(colour.begin() + last, colour.begin() + last + 3)));
    HalfTurnColourImage(turned.data(), w, h);
    EXPECT_EQ(turned, colour) << h;
  }
}

}  // namespace
}  // namespace mirrit::travel
