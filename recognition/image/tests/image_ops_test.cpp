/*
 * Tests the in-memory image operations on small images whose pixel values tell their position.
 * Numbered builds the input with marked padding and At reads single pixels, so a turn can be
 * checked pixel by pixel against its index formula. The in-place reduction is compared with rows
 * worked out beforehand, and the turn by an angle with a second calculation of each source point.
 * Buffers handed back by the operations are released with FreeBuffer in each test.
 */
#include "recognition/image/image_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace mirrit {
namespace {

// 8-bit image with pixel (row, column) = row * 16 + column + 1.
std::vector<uint8_t> Numbered(int32_t width, int32_t height) {
  // Padding starts as 0xEE, which makes it visible if it ends up in a result. Values repeat once a
  // row is wider than 16: row 0, column 16 and row 1, column 0 are both 17.
  std::vector<uint8_t> pixels(ImageBytes(width, height, 8), 0xEE);
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) pixels[r * ImageStride(width, 8) + c] = static_cast<uint8_t>(r * 16 + c + 1);
  }
  return pixels;
}

uint8_t At(const uint8_t* pixels, int32_t width, int32_t row, int32_t column) {
  return pixels[row * ImageStride(width, 8) + column];
}

TEST(ImageOpsTest, QuarterAndHalfTurns) {
  const int32_t width = 5, height = 3;
  const std::vector<uint8_t> pixels = Numbered(width, height);
  uint8_t* quarter = nullptr;
  ASSERT_EQ(RotateQuarterTurn(pixels.data(), width, height, &quarter), 0);
  // The first new row is old column 0 read from the bottom: 33, 17, 1.
  for (int32_t i = 0; i < width; ++i) {
    for (int32_t j = 0; j < height; ++j) {
      EXPECT_EQ(At(quarter, height, i, j), At(pixels.data(), width, height - 1 - j, i));
    }
  }
  // The source's padding is 0xEE, so this 0 comes from the new buffer and not from the input.
  EXPECT_EQ(quarter[3], 0);  // padding of a 3-wide row is zero
  FreeBuffer(quarter);

  uint8_t* half = nullptr;
  ASSERT_EQ(CopyHalfTurned(pixels.data(), width, height, &half), 0);
  // The first pixel here is the old last one, row 2, column 4, with the value 37.
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      EXPECT_EQ(At(half, width, i, j), At(pixels.data(), width, height - 1 - i, width - 1 - j));
    }
  }
  FreeBuffer(half);
}

TEST(ImageOpsTest, MakeLandscapeTurnsPortraitsAndCopiesTheRest) {
  const std::vector<uint8_t> portrait = Numbered(3, 5);
  uint8_t* out = nullptr;
  int32_t w = 0, h = 0;
  ASSERT_EQ(MakeLandscape(portrait.data(), 3, 5, &out, &w, &h), 0);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  uint8_t* expected = nullptr;
  ASSERT_EQ(RotateQuarterTurn(portrait.data(), 3, 5, &expected), 0);
  // Whole buffers can be compared, padding included, because both were made by the same turn.
  EXPECT_EQ(0, std::memcmp(out, expected, ImageBytes(5, 3, 8)));
  FreeBuffer(out);
  FreeBuffer(expected);

  const std::vector<uint8_t> landscape = Numbered(5, 3);
  ASSERT_EQ(MakeLandscapeChecked(landscape.data(), 5, 3, 8, &out, &w, &h), 0);
  // Even an image that needs no turn comes back in a buffer of its own, which the caller can
  // release without touching the input.
  EXPECT_NE(out, landscape.data());
  // Covers the padding as well: the plain copy takes over the 0xEE bytes.
  EXPECT_EQ(0, std::memcmp(out, landscape.data(), landscape.size()));
  FreeBuffer(out);

  // The pointer still holds the released buffer; null lets the last check show that a refused
  // depth leaves it alone.
  out = nullptr;
  EXPECT_EQ(MakeLandscapeChecked(landscape.data(), 5, 3, 24, &out, &w, &h), -18);
  EXPECT_EQ(MakeLandscapeChecked(landscape.data(), 5, 3, 1, &out, &w, &h), -18);
  EXPECT_EQ(out, nullptr);
}

TEST(ImageOpsTest, KeepFirstChannelKeepsBlueAndZeroesPadding) {
  const int32_t width = 3, height = 2;
  // Three pixels of 24 bits take 9 bytes, padded to 12. The other channels and the padding hold
  // 0x77, so a byte taken from the wrong place stands out from the expected values.
  std::vector<uint8_t> pixels(ImageBytes(width, height, 24), 0x77);
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t x = 0; x < width; ++x) pixels[r * 12 + 3 * x] = static_cast<uint8_t>(10 * r + x);
  }
  KeepFirstChannel(pixels.data(), width, height);
  // Rows are now 4 bytes apart: the values of row 1 moved from bytes 12, 15 and 18 to 4, 5 and 6.
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 8),
            (std::vector<uint8_t>{0, 1, 2, 0, 10, 11, 12, 0}));
}

// Rows wide enough for the 16-pixel steps, with tails of each length after
// them: every pixel's blue byte lands in its place and padding is zeroed.
TEST(ImageOpsTest, KeepFirstChannelOfWideRows) {
  // Width 16 is a single wide step with no tail, 17 and 33 leave one pixel, 31 and 47 leave
  // fifteen, and 50 leaves two after three steps.
  for (const int32_t width : {16, 17, 31, 33, 47, 50}) {
    const int32_t height = 3;
    std::vector<uint8_t> pixels(ImageBytes(width, height, 24));
    // As 7 is odd, any 256 bytes in a row all differ, so a read that is off by a few bytes gives a
    // wrong value.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    // Worked out before the call, which overwrites its own input.
    std::vector<uint8_t> expected(ImageBytes(width, height, 8), 0);
    for (int32_t r = 0; r < height; ++r)
      for (int32_t x = 0; x < width; ++x)
        expected[r * ImageStride(width, 8) + x] = pixels[r * ImageStride(width, 24) + 3 * x];
    KeepFirstChannel(pixels.data(), width, height);
    // Only the 8-bit image is compared; the bytes after it are left over from the 24-bit one.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << "width " << width;
  }
}

TEST(ImageOpsTest, RotateByAngleTurnsOnlyInsideTheBand) {
  const int32_t width = 200, height = 120;
  const std::vector<uint8_t> pixels = Numbered(width, height);
  // The angles sit close to the limits: 0.003 is under the 0.0034906585 minimum and 0.0035 just
  // over it, while 0.08 and -0.06 themselves are already outside. Both modes share the same
  // negative limit, so -0.055 turns in either.
  struct Case {
    double angle;
    int32_t mode;
    bool turned;
  } cases[] = {
      {0.0, 1, false},    {0.003, 1, false}, {-0.003, 1, false}, {0.0035, 1, true}, {0.05, 1, true},
      {0.0799, 1, true},  {0.08, 1, false},  {0.1, 1, false},    {-0.041, 1, true}, {-0.045, 1, true},
      {-0.055, 1, true},  {-0.06, 1, false}, {-0.045, 2, true}, {-0.055, 2, true}, {-0.06, 2, false},
      {0.05, 2, true},
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    uint8_t* out = RotateByAngle(pixels.data(), width, height, c.angle, &w, &h, c.mode);
    ASSERT_NE(out, nullptr);
    if (!c.turned) {
      EXPECT_EQ(w, width) << c.angle;
      EXPECT_EQ(h, height) << c.angle;
      EXPECT_EQ(0, std::memcmp(out, pixels.data(), pixels.size())) << c.angle;
    } else {
      // For 0.05 radians the 200 x 120 image grows to 206 x 130.
      const double s = std::sin(c.angle), co = std::cos(c.angle);
      EXPECT_EQ(w, static_cast<int32_t>(std::fabs(co) * width + std::fabs(s) * height + 0.5)) << c.angle;
      EXPECT_EQ(h, static_cast<int32_t>(std::fabs(s) * width + std::fabs(co) * height + 0.5)) << c.angle;
    }
    FreeBuffer(out);
  }
}

TEST(ImageOpsTest, RotateByAngleSamplesNearestSourceAndLeavesCornersWhite) {
  const int32_t width = 100, height = 60;
  const std::vector<uint8_t> pixels = Numbered(width, height);
  const double a = 0.05;
  int32_t w = 0, h = 0;
  uint8_t* out = RotateByAngle(pixels.data(), width, height, a, &w, &h, 1);
  ASSERT_NE(out, nullptr);
  const double s = std::sin(a), c = std::cos(a);
  // Same starting point as in RotateByAngle, including the halves cut to whole numbers; using
  // exact halves would shift the expected picture for odd sizes.
  const double x0 = width / 2 - (w / 2) * c + (h / 2) * s + 0.5;
  const double y0 = height / 2 - (w / 2) * s - (h / 2) * c + 0.5;
  int white = 0;
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t k = 0; k < w; ++k) {
      // Multiplies instead of adding up step by step. The cast cuts toward zero, so a point at
      // -0.4 counts as column 0 and is expected to be covered.
      const int32_t col = static_cast<int32_t>(x0 + k * c - r * s);
      const int32_t row = static_cast<int32_t>(y0 + k * s + r * c);
      const bool inside = col >= 0 && col < width && row >= 0 && row < height;
      const uint8_t got = At(out, w, r, k);
      if (!inside) {
        ++white;
        ASSERT_EQ(got, 255) << r << "," << k;
      } else if (got != At(pixels.data(), width, row, col)) {
        // Running sums may land a hair beside the direct product at a pixel edge.
        const bool neighbour = got == At(pixels.data(), width, row, std::max(col - 1, 0)) ||
                               got == At(pixels.data(), width, row, std::min(col + 1, width - 1)) ||
                               got == At(pixels.data(), width, std::max(row - 1, 0), col) ||
                               got == At(pixels.data(), width, std::min(row + 1, height - 1), col);
        // The neighbours are clamped to the image, so at an edge the pixel is compared with itself
        // instead of one outside.
        ASSERT_TRUE(neighbour) << r << "," << k;
      }
    }
  }
  // Makes sure the white branch was really reached: 103 x 65 is 6695 pixels, more than the 6000 of
  // the source.
  EXPECT_GT(white, 0);
  FreeBuffer(out);
}

TEST(ImageBufferTest, CopyImageHoldsEveryByteAndNothingForNone) {
  const std::vector<uint8_t> pixels = Numbered(7, 4);
  // The length is in bytes and includes padding: 7 x 4 pixels make 4 rows of 8, 32 bytes.
  uint8_t* copy = CopyImage(pixels.data(), pixels.size());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(copy, copy + pixels.size()), pixels);
  FreeBuffer(copy);
  // No bytes or no source gives null, so null does not always mean that memory ran out.
  EXPECT_EQ(CopyImage(pixels.data(), 0), nullptr);
  EXPECT_EQ(CopyImage(nullptr, 16), nullptr);
}

}  // namespace
}  // namespace mirrit
