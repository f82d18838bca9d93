/*
 * Draws small grey images, runs BinariseBox over a pixel box and checks the return code and the
 * packed bitmap. The bitmap's origin is the box's top-left corner, so image coordinates are
 * shifted by the box's left and top before BitSet reads them.
 */
#include "recognition/idcard/image/box_binariser.h"

#include <gtest/gtest.h>

#include "recognition/idcard/image/tests/grey_fixture.h"

namespace mirrit::idcard::testing {
namespace {

int CountInk(const std::vector<uint8_t>& bitmap, int32_t w, int32_t h) {
  int n = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) n += BitSet(bitmap, w, x, y);
  return n;
}

TEST(BinariseBoxTest, StrokesOnUnevenPaperBecomeInk) {
  // Paper darkening from left to right, with vertical strokes every 12
  // columns: every stroke is ink, the paper between is not.
  GreyFixture img(200, 80, 255);
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 200; ++x) img.At(x, y) = static_cast<uint8_t>(235 - x / 4);
  for (int32_t x = 20; x < 180; x += 12) img.Fill(x, x + 2, 15, 64, 60);
  std::vector<uint8_t> bitmap;
  const PixelWindow box = {10, 189, 5, 74};
  ASSERT_EQ(BinariseBox(img.pixels.data(), img.width, img.height, box, &bitmap, 15), 0);
  // Both bounds count: 189 - 10 + 1 = 180 columns and 74 - 5 + 1 = 70 rows.
  const int32_t w = 180, h = 70;
  EXPECT_EQ(static_cast<int32_t>(bitmap.size()), BitmapStride(w) * h);
  for (int32_t x = 20; x < 180; x += 12) {
    EXPECT_TRUE(BitSet(bitmap, w, x + 1 - 10, 40 - 5)) << x;
    // Column x + 7 is the middle of the paper between strokes: for x = 20 it is 27, between 20-22
    // and 32-34.
    EXPECT_FALSE(BitSet(bitmap, w, x + 7 - 10, 40 - 5)) << x;
  }
  // The first and last 8 rows are background.
  for (int32_t x = 0; x < w; ++x) {
    EXPECT_FALSE(BitSet(bitmap, w, x, 7));
    EXPECT_FALSE(BitSet(bitmap, w, x, h - 8));
  }
}

TEST(BinariseBoxTest, FlatPaperAndTinyBoxesHoldNoInk) {
  GreyFixture flat(64, 64, 200);
  std::vector<uint8_t> bitmap;
  ASSERT_EQ(BinariseBox(flat.pixels.data(), 64, 64, {0, 63, 0, 63}, &bitmap, 15), 0);
  EXPECT_EQ(CountInk(bitmap, 64, 64), 0);
  // Uniformly black pixels give no ink either, though 0 is the darkest grey.
  GreyFixture dark(12, 12, 0);
  ASSERT_EQ(BinariseBox(dark.pixels.data(), 12, 12, {0, 11, 0, 11}, &bitmap, 15), 0);
  EXPECT_EQ(CountInk(bitmap, 12, 12), 0);
}

TEST(BinariseBoxTest, BoxesOutsideTheImageFail) {
  GreyFixture img(40, 40, 200);
  std::vector<uint8_t> bitmap;
  EXPECT_EQ(BinariseBox(img.pixels.data(), 40, 40, {-1, 20, 0, 20}, &bitmap, 15), -1);
  // Bounds are inclusive, so 40 is one past the last column, 39.
  EXPECT_EQ(BinariseBox(img.pixels.data(), 40, 40, {0, 40, 0, 20}, &bitmap, 15), -1);
  EXPECT_TRUE(bitmap.empty());
}

}  // namespace
}  // namespace mirrit::idcard::testing
