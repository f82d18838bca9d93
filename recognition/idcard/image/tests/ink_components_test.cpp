#include "recognition/idcard/image/ink_components.h"

#include <gtest/gtest.h>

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
  const std::vector<uint8_t> one = {0xFF, 0xFF, 0, 0};
  c = CollectBitmapComponents(one.data(), 32, 1);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 1u);
  EXPECT_EQ((*c)[0].right, 15);
  EXPECT_EQ((*c)[0].ink, 16);
}

TEST(InkComponentsTest, ALaterRowJoinsTwoComponentsAndDiagonalsTouch) {
  GreyFixture img(12, 6, 255);
  img.Fill(1, 2, 0, 3, 0);  // left arm
  img.Fill(8, 9, 0, 3, 0);  // right arm
  img.Fill(1, 9, 4, 4, 0);  // joining bar
  img.At(10, 5) = 0;        // diagonal neighbour of the bar's end
  auto c = CollectInkComponents(img.pixels.data(), img.width, img.height, 128);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 1u);
  const InkComponent& u = (*c)[0];
  EXPECT_EQ(u.left, 1);
  EXPECT_EQ(u.right, 10);
  EXPECT_EQ(u.top, 0);
  EXPECT_EQ(u.bottom, 5);
  EXPECT_EQ(u.ink, 8 + 8 + 9 + 1);
}

TEST(InkComponentsTest, TooManyRunsInARowFailTheCollection) {
  // 1001 one-pixel runs in a row overrun the run table: the collection fails.
  const int32_t w = 2002;
  GreyFixture img(w, 1, 255);
  for (int32_t x = 0; x < w; x += 2) img.At(x, 0) = 0;
  EXPECT_FALSE(CollectInkComponents(img.pixels.data(), w, 1, 128).has_value());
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
