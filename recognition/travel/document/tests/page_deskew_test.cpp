#include "recognition/travel/document/deskew/page_deskew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "recognition/image/image_buffer.h"

namespace mirrit::travel {
namespace {

constexpr double kDegree = 0.0174532925;

// A white grey page with three rows of 6 x 8 blocks, 16 columns apart, the
// rows rising by tan(angle) per column. One pixel a little lighter than the
// ink gives the threshold a level above the ink's (ink lies strictly below
// the threshold).
struct BlockPage {
  int width, height;
  std::vector<uint8_t> pixels;
  BlockPage(int w, int h, double angle, uint8_t paper = 255, uint8_t ink = 20)
      : width(w), height(h), pixels(ImageBytes(w, h, 8), paper) {
    const int stride = ImageStride(w, 8);
    pixels[static_cast<std::size_t>(h - 1) * stride + w - 1] = static_cast<uint8_t>(ink + 10);
    for (int row : {h / 2 - 60, h / 2, h / 2 + 60})
      for (int x0 = 40; x0 + 6 < w - 40; x0 += 16) {
        const int y0 = row + static_cast<int>(std::lround(std::tan(angle) * (x0 - w / 2)));
        for (int y = y0; y < y0 + 8; ++y)
          for (int x = x0; x < x0 + 6; ++x)
            if (y >= 0 && y < h) pixels[static_cast<std::size_t>(y) * stride + x] = ink;
      }
  }
};

struct Deskewed {
  int result = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

Deskewed Deskew(BlockPage& page, int restrict_turn = 0) {
  Deskewed d;
  uint8_t* out = nullptr;
  d.result = DeskewImage(page.pixels.data(), page.width, page.height, &out, &d.width, &d.height, restrict_turn);
  if (out != nullptr) {
    d.pixels.assign(out, out + ImageBytes(d.width, d.height, 8));
    FreeBuffer(out);
  }
  return d;
}

TEST(SearchSkewAngle, FindsTheAngleOfRowsOfComponents) {
  for (double degrees : {-5.0, -1.0, 3.0, 7.0}) {
    BlockPage page(1200, 600, degrees * kDegree);
    const int threshold = InkThresholdOrInvert(page.pixels.data(), page.width, page.height);
    std::vector<InkComponent> components;
    ASSERT_TRUE(CollectDeskewComponents(page.pixels.data(), page.width, page.height, threshold, &components));
    FilterDeskewComponents(&components);
    ASSERT_GT(components.size(), 100u);
    double angle = 0;
    int score = 0;
    ASSERT_EQ(SearchSkewAngle(components.data(), static_cast<int>(components.size()), -0.20943951, 0.20943951, kDegree,
                              5, &angle, &score),
              0)
        << degrees;
    EXPECT_NEAR(angle / kDegree, degrees, 1.0) << degrees;
    EXPECT_GT(score, 14);
  }
  double angle = 0;
  int score = 0;
  EXPECT_EQ(SearchSkewAngle(nullptr, 0, -0.2, 0.2, kDegree, 5, &angle, &score), 1);  // no component kept
}

TEST(DeskewImage, TurnsAFiveDegreePageAndANearlyStraightOneHardly) {
  BlockPage skewed(1200, 600, 5 * kDegree);
  const Deskewed turned = Deskew(skewed);
  ASSERT_EQ(turned.result, 0);
  // The turned bounding box of about five degrees, white in its corners.
  const double s = std::sin(5 * kDegree), c = std::cos(5 * kDegree);
  EXPECT_NEAR(turned.width, 1200 * c + 600 * s, 12);
  EXPECT_NEAR(turned.height, 600 * c + 1200 * s, 12);
  EXPECT_EQ(turned.pixels[0], 255);
  EXPECT_EQ(turned.pixels[ImageBytes(turned.width, turned.height, 8) - ImageStride(turned.width, 8)], 255);

  // A page skewed by 0.1 degree is answered with the middle of the fine
  // step after its sample, a quarter of a degree: turned by that much at
  // most, hardly larger.
  BlockPage straight(1200, 600, 0.1 * kDegree);
  const Deskewed nearly = Deskew(straight);
  ASSERT_EQ(nearly.result, 0);
  EXPECT_NEAR(nearly.width, 1200, 4);  // 1200 cos a + 600 sin a, a <= 0.3 degree
  EXPECT_NEAR(nearly.height, 600, 7);
}

// A document smaller than the glass: grey paper over 30 % of a white image
// (paper against glass would split better than print against paper), its
// rows of blocks skewed with it, is turned by the blocks' angle.
TEST(DeskewImage, AGreyDocumentOnWhiteGlassIsTurnedByItsPrint) {
  for (const uint8_t paper : {150, 180, 210}) {
    BlockPage page(2000, 1000, 0, 255);
    const int stride = ImageStride(page.width, 8);
    std::fill(page.pixels.begin(), page.pixels.end(), 255);
    const double angle = 4 * kDegree;
    for (int y = 200; y < 800; ++y)
      for (int x = 500; x < 1500; ++x)  // paper of a scan: its levels spread by up to 10 either way
        page.pixels[static_cast<std::size_t>(y) * stride + x] = static_cast<uint8_t>(paper + (x * 7 + y * 13) % 21 - 10);
    page.pixels[static_cast<std::size_t>(700) * stride + 1400] = 30;  // a level above the ink's, as BlockPage's
    for (int row : {300, 360, 420, 480, 540, 600})
      for (int x0 = 540; x0 + 6 < 1460; x0 += 16) {
        const int y0 = row + static_cast<int>(std::lround(std::tan(angle) * (x0 - 1000)));
        for (int y = y0; y < y0 + 8; ++y)
          for (int x = x0; x < x0 + 6; ++x) page.pixels[static_cast<std::size_t>(y) * stride + x] = 20;
      }
    const Deskewed turned = Deskew(page);
    ASSERT_EQ(turned.result, 0);
    // Turned by about four degrees: the bounding box grows.
    EXPECT_NEAR(turned.width, 2000 * std::cos(angle) + 1000 * std::sin(angle), 16) << int{paper};
    EXPECT_NEAR(turned.height, 1000 * std::cos(angle) + 2000 * std::sin(angle), 16) << int{paper};
  }
}

TEST(DeskewImage, ABlankPageIsCopiedAndAMostlyDarkOneInvertedFirst) {
  BlockPage blank(300, 200, 0);
  std::fill(blank.pixels.begin(), blank.pixels.end(), 255);
  const Deskewed copy = Deskew(blank);
  EXPECT_EQ(copy.result, 0);
  EXPECT_EQ(copy.width, 300);
  EXPECT_EQ(copy.pixels, blank.pixels);

  BlockPage dark(600, 400, 0, 0, 255);  // white blocks on black
  Deskew(dark);
  EXPECT_EQ(dark.pixels[0], 255);  // inverted in place
  EXPECT_EQ(dark.pixels[static_cast<std::size_t>(140) * ImageStride(600, 8) + 42], 0);
}

TEST(DeskewImage, ARowOfMoreThan2500RunsFailsTheCollection) {
  BlockPage stripes(5002, 4, 0);
  for (int x = 0; x < 5002; x += 2) stripes.pixels[static_cast<std::size_t>(ImageStride(5002, 8)) + x] = 0;
  EXPECT_EQ(Deskew(stripes).result, -10);
  BlockPage fewer(4998, 4, 0);
  for (int x = 0; x < 4998; x += 2) fewer.pixels[static_cast<std::size_t>(ImageStride(4998, 8)) + x] = 0;
  EXPECT_EQ(Deskew(fewer).result, 0);
}

TEST(RotateImage, TheRestrictFlagKeepsSmallNegativeTurns) {
  BlockPage page(400, 300, 0);
  const struct {
    double angle;
    int restrict_turn;
    bool turned;
  } cases[] = {{-0.06, 1, false}, {0.06, 1, true}, {-0.06, 0, true}, {0.003, 0, false}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    uint8_t* out = RotateImage(page.pixels.data(), 400, 300, c.angle, &w, &h, c.restrict_turn);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(w != 400 || h != 300, c.turned) << c.angle << " " << c.restrict_turn;
    FreeBuffer(out);
  }
}

// Every pixel of a turned page is the bilinear mix of its four source
// pixels, written pixel by pixel here: the two- and four-pixel steps must
// give the same bytes, at both ends of odd and even rows and where the
// source ends (100 columns: rows without padding, the last pixel the
// buffer's last), and where four sources lie side by side in a row (small
// turns of wide pages) and where the run steps to the next row.
TEST(RotateImage, EveryPixelIsTheBilinearMixOfItsSource) {
  for (const int width : {100, 101, 102, 403}) {
    const int height = width > 200 ? 90 : 77;
    std::vector<uint8_t> grey(ImageBytes(width, height, 8));
    const std::size_t stride = ImageStride(width, 8);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>((i * 37 + i / stride * 11) % 256);
    for (const double angle : {0.05, -0.031, 0.2, 0.006, -0.009}) {
      int w = 0, h = 0;
      uint8_t* out = RotateImage(grey.data(), width, height, angle, &w, &h, 0);
      ASSERT_NE(out, nullptr);
      const double s = std::sin(angle), c = std::cos(angle);
      const std::size_t out_stride = ImageStride(w, 8);
      int differing = 0, inside = 0;
      for (int Y = 0; Y < h; ++Y)
        for (int X = 0; X < w; ++X) {
          const double x = width / 2 - s * (Y - h / 2) + 0.5 + c * (X - w / 2);
          const double y = height / 2 + c * (Y - h / 2) + 0.5 + s * (X - w / 2);
          const int xi = static_cast<int>(x), yi = static_cast<int>(y);
          uint8_t expected = 255;
          if (xi > 0 && xi < width - 1 && yi > 0 && yi < height - 1) {
            ++inside;
            const double fx = x - xi, fy = y - yi;
            const uint8_t* p = grey.data() + stride * static_cast<std::size_t>(yi) + xi;
            const uint8_t* q = p + stride;
            expected = static_cast<uint8_t>(p[0] * (1 - fx) * (1 - fy) + p[1] * fx * (1 - fy) + q[0] * (1 - fx) * fy +
                                            q[1] * fx * fy);
          }
          differing += out[out_stride * static_cast<std::size_t>(Y) + X] != expected;
        }
      EXPECT_EQ(differing, 0) << width << " " << angle;
      EXPECT_GT(inside, width * height / 2);
      FreeBuffer(out);
    }
  }
}

TEST(CollectDeskewComponents, JoinsDiagonalRunsAndMergesBranches) {
  // A "V": two strokes that meet at the bottom, and a lone pixel.
  BlockPage page(20, 10, 0);
  std::fill(page.pixels.begin(), page.pixels.end(), 255);
  const int stride = ImageStride(20, 8);
  for (int y = 0; y < 5; ++y) {
    page.pixels[static_cast<std::size_t>(y) * stride + 2 + y] = 0;
    page.pixels[static_cast<std::size_t>(y) * stride + 10 - y] = 0;
  }
  page.pixels[static_cast<std::size_t>(8) * stride + 15] = 0;
  std::vector<InkComponent> components;
  ASSERT_TRUE(CollectDeskewComponents(page.pixels.data(), 20, 10, 128, &components));
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].left, 2);
  EXPECT_EQ(components[0].right, 10);
  EXPECT_EQ(components[0].top, 0);
  EXPECT_EQ(components[0].bottom, 4);
  EXPECT_EQ(components[0].count, 9);
  EXPECT_EQ(components[1].count, 1);
  FilterDeskewComponents(&components);
  EXPECT_EQ(components.size(), 1u);
}

// Components found by following each pixel's eight neighbours, as boxes
// and counts in order: what the run-by-run collection must find.
std::vector<std::array<int, 5>> ComponentsOneByOne(const std::vector<uint8_t>& pixels, int width, int height,
                                                   int threshold) {
  const int stride = ImageStride(width, 8);
  const auto ink = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * stride + x] < threshold; };
  std::vector<uint8_t> seen(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::array<int, 5>> found;
  for (int y0 = 0; y0 < height; ++y0)
    for (int x0 = 0; x0 < width; ++x0) {
      if (!ink(x0, y0) || seen[static_cast<std::size_t>(y0) * width + x0]) continue;
      std::array<int, 5> box{x0, x0, y0, y0, 0};
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[static_cast<std::size_t>(y0) * width + x0] = 1;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        box = {std::min(box[0], x), std::max(box[1], x), std::min(box[2], y), std::max(box[3], y), box[4] + 1};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !ink(nx, ny)) continue;
            if (seen[static_cast<std::size_t>(ny) * width + nx]) continue;
            seen[static_cast<std::size_t>(ny) * width + nx] = 1;
            stack.emplace_back(nx, ny);
          }
      }
      found.push_back(box);
    }
  std::sort(found.begin(), found.end());
  return found;
}

// Runs crossing every place of a sixteen-pixel block, rows starting and
// ending in ink, a row all ink, and thresholds at the ends of the greys.
TEST(CollectDeskewComponents, FindsEveryComponentOfSpeckledRows) {
  constexpr int kWidth = 83, kHeight = 40;
  const int stride = ImageStride(kWidth, 8);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(stride) * kHeight, 255);
  uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      pixels[static_cast<std::size_t>(y) * stride + x] = static_cast<uint8_t>((seed >> 16) % 4 == 0 ? (seed >> 8) % 256 : 250);
    }
  std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(7) * stride, kWidth, 0);
  for (const int threshold : {0, 1, 100, 251, 255, 256}) {
    std::vector<InkComponent> components;
    ASSERT_TRUE(CollectDeskewComponents(pixels.data(), kWidth, kHeight, threshold, &components)) << threshold;
    std::vector<std::array<int, 5>> collected;
    for (const InkComponent& c : components) collected.push_back({c.left, c.right, c.top, c.bottom, c.count});
    std::sort(collected.begin(), collected.end());
    EXPECT_EQ(collected, ComponentsOneByOne(pixels, kWidth, kHeight, threshold)) << threshold;
  }
}

}  // namespace
}  // namespace mirrit::travel
