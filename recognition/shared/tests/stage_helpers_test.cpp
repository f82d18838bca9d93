/*
 * Pins down the small numeric and run-length helpers with hand-worked inputs, many of them at the
 * edges: ties, empty ranges, negative values and windows turned inside out. The in-place
 * run-length functions are called on a buffer that is then compared whole, so a zero that changed
 * would show as well. One test checks random rows against a slow direct count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "recognition/shared/ink_count.h"
#include "recognition/shared/numeric_helpers.h"
#include "recognition/shared/run_lengths.h"

namespace mirrit {
using shared::ArgMaxByte;
using shared::ArgMaxInt;
using shared::ArgMaxShort;
using shared::ArgMinByte;
using shared::ArgMinInt;
using shared::CountInkInWindow;
using shared::FillRunLengths;
using shared::RightRunLengths;
using shared::RoundToInt;

namespace {

TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
  // A half goes to the even side whatever its sign, so 2.5 gives 2 and 3.5 gives 4; the other
  // values go to the nearest integer.
  const struct {
    float in;
    int out;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {0.0f, 0}, {-0.6f, -1}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(ArgMaxMin, FirstIndexOnTiesAndZeroForEmpty) {
  const int32_t ints[] = {3, 7, 7};
  EXPECT_EQ(ArgMaxInt(ints, 3), 1);
  const int32_t falling[] = {5, 2, 2};
  EXPECT_EQ(ArgMinInt(falling, 3), 1);
  EXPECT_EQ(ArgMinInt(falling, 1), 0);
  EXPECT_EQ(ArgMaxInt(ints, 0), 0);
  // A negative count is treated like an empty array.
  EXPECT_EQ(ArgMaxInt(ints, -4), 0);
  const int16_t shorts[] = {-5, -1, -3, -1};
  EXPECT_EQ(ArgMaxShort(shorts, 4), 1);
  const uint8_t bytes[] = {10, 200, 3, 200, 3};
  EXPECT_EQ(ArgMaxByte(bytes, 5), 1);  // unsigned: 200 is the largest
  EXPECT_EQ(ArgMinByte(bytes, 5), 2);
  EXPECT_EQ(ArgMinByte(bytes, 1), 0);
}

TEST(CountInkInWindow, CountsPositivePixels) {
  // A 6 x 4 label image.
  constexpr int kW = 6;
  const std::vector<int16_t> image{0, 0, 0, 0, 0, 0,  //
                                   0, 1, 1, 0, 2, 0,  //
                                   0, 1, 0, 0, 2, 2,  //
                                   0, 0, 0, 0, 0, 0};
  const int16_t* p = image.data();
  EXPECT_EQ(CountInkInWindow(p, kW, 0, 0, 5, 3), 6);
  // Window edges are left, top, right, bottom, all inclusive: columns 1-2 of rows 1-2 hold 1, 1,
  // 1, 0 and count 3.
  EXPECT_EQ(CountInkInWindow(p, kW, 1, 1, 2, 2), 3);
  EXPECT_EQ(CountInkInWindow(p, kW, 3, 0, 3, 3), 0);
  EXPECT_EQ(CountInkInWindow(p, kW, 0, 2, 5, 1), 0);  // bottom < top
  EXPECT_EQ(CountInkInWindow(p, kW, 4, 0, 3, 3), 0);  // right < left
  std::vector<int16_t> negative{-1, 1, 0, 2};
  // Only 1 and 2 count; a test for non-zero would give 3.
  EXPECT_EQ(CountInkInWindow(negative.data(), 4, 0, 0, 3, 0), 2);
}

TEST(RightRunLengths, EachInkPixelHoldsItsRunToTheRight) {
  std::vector<int16_t> image{1, 1, 1, 0, 1, 0, 1, 1,  //
                             0, 0, 0, 0, 0, 1, 1, 1};
  RightRunLengths(image.data(), 8, 2);
  const std::vector<int16_t> expected{3, 2, 1, 0, 1, 0, 2, 1,  //
                                      0, 0, 0, 0, 0, 3, 2, 1};
  EXPECT_EQ(image, expected);
}

// Sparse random rows (long blank stretches between runs) against counting
// each pixel's run to its right end.
TEST(RightRunLengths, SparseRowsAgreeWithCounting) {
  std::mt19937 rng(6);
  // The widths straddle the block skips: the scan starts at width - 2, so 5 is the first width to
  // try four pixels and 9 the first to try eight where SSE2 is built in.
  for (int width : {1, 3, 4, 5, 9, 31, 64}) {
    std::vector<int16_t> image(static_cast<std::size_t>(width) * 3);
    for (auto& p : image) p = rng() % 5 == 0 ? 1 : 0;
    std::vector<int16_t> expected(image.size(), 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x)
        for (int k = x; k < width && image[y * width + k] != 0; ++k) ++expected[y * width + x];
    RightRunLengths(image.data(), width, 3);
    EXPECT_EQ(image, expected) << width;
  }
}

TEST(FillRunLengths, EveryElementHoldsItsRunLength) {
  struct Case {
    std::vector<int16_t> values, expected;
  } cases[] = {
      {{1, 1, 0, 1, 1, 1, 0}, {2, 2, 0, 3, 3, 3, 0}},
      {{0, 1}, {0, 1}},
      {{1}, {1}},
      {{}, {}},
      {{1, 1, 1, 1}, {4, 4, 4, 4}},
      {{0, 0, 1, 0, 1}, {0, 0, 1, 0, 1}},
  };
  for (Case& c : cases) {
    // The empty case passes a count of 0, so its data pointer is never read.
    FillRunLengths(c.values.data(), static_cast<int32_t>(c.values.size()));
    EXPECT_EQ(c.values, c.expected);
  }
}

}  // namespace
}  // namespace mirrit
