// The sharpened copy labels are read again on: only the boxes asked for
// change, each grey pushed away from its neighbourhood's mean, paper left
// as it is, the page's edge never read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

namespace mirrit::travel::labelled {
namespace {

constexpr int kWidth = 12, kHeight = 8, kStride = 12;  // rows padded to 4 bytes

std::vector<uint8_t> PaperWithStroke() {
  std::vector<uint8_t> page(static_cast<std::size_t>(kStride) * kHeight, 200);
  // A blurred vertical stroke two columns wide: its core 120, its edges 160.
  for (int y = 0; y < kHeight; ++y) {
    page[static_cast<std::size_t>(y) * kStride + 4] = 160;
    page[static_cast<std::size_t>(y) * kStride + 5] = 120;
    page[static_cast<std::size_t>(y) * kStride + 6] = 120;
    page[static_cast<std::size_t>(y) * kStride + 7] = 160;
  }
  return page;
}

Piece Box(int left, int right, int first, int last) {
  Piece p;
  p.left = left;
  p.right = right;
  p.first = first;
  p.last = last;
  return p;
}

TEST(SharpenedInk, OnlyTheBoxAskedForIsSharpened) {
  const std::vector<uint8_t> page = PaperWithStroke();
  SharpenedInk sharpened(page.data(), kWidth, kHeight);
  const uint8_t* copy = sharpened.Around(Box(3, 8, 2, 5));
  ASSERT_NE(copy, nullptr);
  const auto at = [&](const uint8_t* pixels, int x, int y) { return pixels[static_cast<std::size_t>(y) * kStride + x]; };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 3 && x <= 8 && y >= 2 && y <= 5;
      if (!inside) {
        EXPECT_EQ(at(copy, x, y), at(page.data(), x, y)) << x << "," << y;
      }
    }
  // The stroke's core darkens, the paper beside it brightens, paper far
  // from ink stays.
  EXPECT_LT(at(copy, 5, 3), 120);
  EXPECT_LT(at(copy, 6, 3), 120);
  EXPECT_GT(at(copy, 3, 3), 200);
  EXPECT_GT(at(copy, 8, 3), 200);
  SharpenedInk far(page.data(), kWidth, kHeight);
  EXPECT_EQ(at(far.Around(Box(9, 10, 2, 5)), 10, 3), 200);
}

TEST(SharpenedInk, BoxesAreSharpenedFromThePageNotFromEachOther) {
  const std::vector<uint8_t> page = PaperWithStroke();
  SharpenedInk once(page.data(), kWidth, kHeight), twice(page.data(), kWidth, kHeight);
  const std::vector<uint8_t> first(once.Around(Box(3, 8, 2, 5)), once.Around(Box(3, 8, 2, 5)) + page.size());
  twice.Around(Box(3, 8, 2, 5));
  const uint8_t* again = twice.Around(Box(3, 8, 1, 6));
  for (int x = 3; x <= 8; ++x)
    for (int y = 2; y <= 5; ++y)
      EXPECT_EQ(again[static_cast<std::size_t>(y) * kStride + x], first[static_cast<std::size_t>(y) * kStride + x]);
}

TEST(SharpenedInk, ABoxAtThePagesEdgeOrBeyondStaysInside) {
  const std::vector<uint8_t> page = PaperWithStroke();
  SharpenedInk sharpened(page.data(), kWidth, kHeight);
  const uint8_t* copy = sharpened.Around(Box(-5, kWidth + 5, -3, kHeight + 3));
  ASSERT_NE(copy, nullptr);
  // The outermost rows and columns have no full neighbourhood: as the page's.
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(copy[x], page[static_cast<std::size_t>(x)]);
    EXPECT_EQ(copy[static_cast<std::size_t>(kHeight - 1) * kStride + x],
              page[static_cast<std::size_t>(kHeight - 1) * kStride + x]);
  }
  SharpenedInk tiny(page.data(), 2, 2);
  EXPECT_EQ(tiny.Around(Box(0, 1, 0, 1)), nullptr);
}

}  // namespace
}  // namespace mirrit::travel::labelled
