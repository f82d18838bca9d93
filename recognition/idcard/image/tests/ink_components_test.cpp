/*
 * Checks how ink pixels are grouped into connected components, from a grey image with a threshold
 * and from a packed bitmap. Hand-made images pin down bounds, ink counts and joining, and random
 * ones compare the two collectors with each other. Results are optional: a failed collection has
 * no value, while a blank image gives an empty list.
 */
#include "recognition/idcard/image/ink_components.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "recognition/idcard/image/tests/grey_fixture.h"

namespace mirrit::idcard::testing {
namespace {

TEST(InkComponentsTest, BitmapRunsAcrossByteBorders) {
  // 0xF0 0x0F: columns 0-3 and 12-15; 0xFF 0xFF: one run 0-15.
  const std::vector<uint8_t> two = {0xF0, 0x0F, 0, 0};
  auto c = CollectBitmapComponents(two.data(), 32, 1);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ((*c)[0].left, 0);
  EXPECT_EQ((*c)[0].right, 3);
  EXPECT_EQ((*c)[1].left, 12);
  EXPECT_EQ((*c)[1].right, 15);
  // Ink that runs on over the byte border must stay one component of 16 pixels, not two of 8.
  const std::vector<uint8_t> one = {0xFF, 0xFF, 0, 0};
  c = CollectBitmapComponents(one.data(), 32, 1);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 1u);
  EXPECT_EQ((*c)[0].right, 15);
  EXPECT_EQ((*c)[0].ink, 16);
}

// Random images at widths around the 8- and 16-pixel steps: the grey
// collection and the bitmap collection of the same ink agree, and the ink
// adds up; thresholds outside 1..255 make nothing or everything ink.
TEST(InkComponentsTest, GreyAndBitmapRunsAgree) {
  // The fixed seed gives the same images on every run, so a mismatch can be reproduced.
  std::mt19937 rng(4);
  for (int32_t width : {1, 7, 8, 15, 16, 17, 33, 70}) {
    const int32_t height = 9;
    GreyFixture img(width, height, 255);
    std::vector<uint8_t> bitmap(static_cast<std::size_t>(BitmapStride(width)) * height, 0);
    int32_t ink = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        img.At(x, y) = static_cast<uint8_t>(rng() % 256);
        // Ink is strictly darker than the threshold: 99 is ink and 100 is paper, matching the
        // threshold of 100 passed to the collector below.
        if (img.At(x, y) < 100) {
          bitmap[static_cast<std::size_t>(y) * BitmapStride(width) + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
          ++ink;
        }
      }
    const auto grey = CollectInkComponents(img.pixels.data(), width, height, 100);
    const auto bits = CollectBitmapComponents(bitmap.data(), width, height);
    ASSERT_TRUE(grey.has_value() && bits.has_value());
    ASSERT_EQ(grey->size(), bits->size()) << width;
    int32_t counted = 0;
    // Components are compared index by index, so both collectors must also list them in the same
    // order.
    for (std::size_t i = 0; i < grey->size(); ++i) {
      const InkComponent &a = (*grey)[i], &b = (*bits)[i];
      EXPECT_TRUE(a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom && a.ink == b.ink)
          << width << " component " << i;
      counted += a.ink;
    }
    // Each ink pixel belongs to exactly one component, so the counts must add up to the pixels
    // drawn.
    EXPECT_EQ(counted, ink) << width;
    EXPECT_TRUE(CollectInkComponents(img.pixels.data(), width, height, 0)->empty());
    // At 256 even the 255 of the row padding would pass as ink; a count of width * height shows
    // that padding is left out.
    const auto all = CollectInkComponents(img.pixels.data(), width, height, 256);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ((*all)[0].ink, width * height);
  }
}

TEST(InkComponentsTest, ALaterRowJoinsTwoComponentsAndDiagonalsTouch) {
  GreyFixture img(12, 6, 255);
  img.Fill(1, 2, 0, 3, 0);  // left arm
  img.Fill(8, 9, 0, 3, 0);  // right arm
  img.Fill(1, 9, 4, 4, 0);  // joining bar
  img.At(10, 5) = 0;        // diagonal neighbour of the bar's end
  // The arms share no pixel until row 4, so two components already begun have to be merged into
  // one with the bounds and ink of both.
  auto c = CollectInkComponents(img.pixels.data(), img.width, img.height, 128);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 1u);
  const InkComponent& u = (*c)[0];
  EXPECT_EQ(u.left, 1);
  EXPECT_EQ(u.right, 10);
  EXPECT_EQ(u.top, 0);
  EXPECT_EQ(u.bottom, 5);
  // Two arms of 2 x 4 pixels, a bar of 9 and the diagonal pixel: 26.
  EXPECT_EQ(u.ink, 8 + 8 + 9 + 1);
}

TEST(InkComponentsTest, TooManyRunsInARowFailTheCollection) {
  // 1001 one-pixel runs in a row overrun the run table: the collection fails.
  const int32_t w = 2002;
  GreyFixture img(w, 1, 255);
  for (int32_t x = 0; x < w; x += 2) img.At(x, 0) = 0;
  EXPECT_FALSE(CollectInkComponents(img.pixels.data(), w, 1, 128).has_value());
  // 1000 runs in a row still fit, and as none touch, each is a component of its own.
  GreyFixture ok(2000, 1, 255);
  for (int32_t x = 0; x < 2000; x += 2) ok.At(x, 0) = 0;
  auto c = CollectInkComponents(ok.pixels.data(), 2000, 1, 128);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->size(), 1000u);
}

TEST(InkComponentsTest, BlankImagesHaveNoComponents) {
  GreyFixture img(30, 30, 255);
  auto c = CollectInkComponents(img.pixels.data(), 30, 30, 128);
  ASSERT_TRUE(c.has_value());
  EXPECT_TRUE(c->empty());
}

}  // namespace
}  // namespace mirrit::idcard::testing
