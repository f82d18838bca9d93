/*
 * Checks a threshold chosen from a grey box and two 3x3 filters on small made-up images whose
 * answers can be worked out by hand.
 */
#include "recognition/idcard/image/otsu_threshold.h"

#include <gtest/gtest.h>

#include "recognition/idcard/image/smoothing_filters.h"
#include "recognition/idcard/image/tests/grey_fixture.h"

namespace mirrit::idcard::testing {
namespace {

TEST(OtsuThresholdTest, SplitsInkFromPaperAndAnswersZeroWithoutASplit) {
  GreyFixture img(40, 30, 220);
  img.Fill(5, 14, 5, 24, 40);  // a third of the box dark
  const int t = OtsuThreshold(img.pixels.data(), img.width, img.height, {0, 39, 0, 29});
  // A cut at 40 or above but below 220 parts the two greys when a pixel equal to the cut counts as
  // dark.
  EXPECT_GE(t, 40);
  EXPECT_LT(t, 220);
  GreyFixture flat(10, 10, 128);
  EXPECT_EQ(OtsuThreshold(flat.pixels.data(), 10, 10, {0, 9, 0, 9}), 0);
}

TEST(OtsuThresholdTest, BoxesReachingOutsideTheImageGiveNoThreshold) {
  GreyFixture img(20, 20, 200);
  img.Fill(0, 9, 0, 19, 30);
  // Bounds are inclusive, so 20 is one past the last column or row; the fifth box has left past
  // right.
  for (const PixelWindow& box : {PixelWindow{-1, 10, 0, 10}, PixelWindow{0, 20, 0, 10}, PixelWindow{0, 10, -3, 10},
                                 PixelWindow{0, 10, 0, 20}, PixelWindow{5, 4, 0, 10}})
    EXPECT_EQ(OtsuThreshold(img.pixels.data(), img.width, img.height, box), 0);
}

TEST(SmoothingFiltersTest, InnerPixelsAverageAndTheRimStays) {
  GreyFixture img(5, 5, 0);
  img.At(2, 2) = 90;
  GreyFixture mean = img;
  MeanFilter3x3(mean.pixels.data(), 5, 5);
  EXPECT_EQ(mean.At(2, 2), (90 + 5) / 9);
  // Still 95 / 9 = 10, so sums must come from the unfiltered pixels although the filter writes in
  // place.
  EXPECT_EQ(mean.At(1, 1), (90 + 5) / 9);
  EXPECT_EQ(mean.At(0, 0), 0);
  GreyFixture smooth = img;
  img.At(0, 2) = 200;
  smooth.At(0, 2) = 200;
  SmoothFilter3x3(smooth.pixels.data(), 5, 5);
  EXPECT_EQ(smooth.At(2, 2), (4 * 90) >> 4);
  EXPECT_EQ(smooth.At(1, 2), (2 * 90 + 2 * 200) >> 4);
  EXPECT_EQ(smooth.At(0, 2), 200);
}

}  // namespace
}  // namespace mirrit::idcard::testing
