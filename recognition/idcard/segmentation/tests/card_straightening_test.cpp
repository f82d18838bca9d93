#include "recognition/idcard/segmentation/card_straightening.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <ostream>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/image/otsu_threshold.h"
#include "recognition/idcard/image/projection_angle_search.h"
#include "recognition/idcard/segmentation/corner_block.h"
#include "recognition/idcard/segmentation/tests/rendered_card.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::idcard::testing {
namespace {

using cardrender::Face;
using cardrender::Variant;

constexpr double kDegree = std::numbers::pi / 180.0;
// The tilt search scores an angle by its two fullest 2-row bins; over a
// line of 500 columns a quarter degree moves its ends by 2 rows, so angles
// that close tie and the first of them wins. Measured errors on these cards
// stay within this.
constexpr double kSkewTolerance = 0.25;

struct Scan {
  std::vector<uint8_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
  cardrender::CardTruth truth;
};

Scan Render(const cardrender::RenderRequest& request) {
  auto card = cardrender::RenderCard(Drawer(), request);
  EXPECT_TRUE(card.has_value());
  EXPECT_TRUE(card->violations.empty());
  return {card->image.pixels, card->image.width, card->image.height, card->truth};
}

// Through a JPEG file and back, as a scanner would deliver it.
Scan ThroughJpeg(Scan scan) {
  korvan::testing::TempDir folder("straighten");
  const std::string path = folder.File("scan.jpg");
  EXPECT_EQ(SaveImageFile(path.c_str(), scan.pixels.data(), scan.width, scan.height, 8), 0);
  uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, depth = 0;
  EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &depth), 0);
  scan.pixels.assign(pixels, pixels + ImageBytes(w, h, depth));
  FreeBuffer(pixels);
  return scan;
}

// The scan without its last `columns` columns (white, outside the card).
Scan Narrowed(const Scan& scan, int32_t columns) {
  Scan out = scan;
  out.width = scan.width - columns;
  const int32_t in_stride = GreyStride(scan.width), stride = GreyStride(out.width);
  out.pixels.assign(static_cast<std::size_t>(stride) * scan.height, 0);
  for (int32_t y = 0; y < scan.height; ++y)
    std::copy_n(scan.pixels.begin() + static_cast<int64_t>(y) * in_stride, out.width,
                out.pixels.begin() + static_cast<int64_t>(y) * stride);
  out.truth.width = out.width;
  return out;
}

bool Near(const PixelWindow& a, const PixelWindow& b, int right_extra = 0) {
  return std::abs(a.left - b.left) <= 5 && std::abs(a.right - (b.right + right_extra)) <= 5 &&
         std::abs(a.top - b.top) <= 5 && std::abs(a.bottom - b.bottom) <= 5;
}

std::string Text(const PixelWindow& b) {
  char s[80];
  std::snprintf(s, sizeof s, "(%d,%d,%d,%d)", b.left, b.right, b.top, b.bottom);
  return s;
}

struct Kind1Case {
  const char* name;
  Variant variant;
  std::uint64_t seed;
  double skew;     // degrees, 0: the variant's own
  int narrow = 0;  // columns cut from the right
  bool jpeg = false;
};

// Test names and failures show the case by its name (gtest would otherwise
// dump the bytes of the record, padding included).
void PrintTo(const Kind1Case& c, std::ostream* os) { *os << c.name; }

class StraightenKind1Test : public ::testing::TestWithParam<Kind1Case> {};

TEST_P(StraightenKind1Test, PortraitAndLinesLandOnTheTruth) {
  const Kind1Case& c = GetParam();
  auto request = cardrender::VariantRequest(Face::kKind1Front, false, c.variant, c.seed);
  if (c.skew != 0.0) request.skew_degrees = c.skew;
  Scan scan = Render(request);
  if (c.jpeg) scan = ThroughJpeg(std::move(scan));
  if (c.narrow) scan = Narrowed(scan, c.narrow);
  const std::vector<uint8_t> original = scan.pixels;

  const double angle = EstimateCardSkew(scan.pixels.data(), scan.width, scan.height);
  uint8_t* out = nullptr;
  int32_t w = 0, h = 0, portrait_flag = 0;
  int32_t boxes[kLineBoxArraySize];
  SegmentationContext context;
  // Time: the best of three runs on copies (the machine is shared), then
  // the run that is checked.
  double ms = 1e9;
  for (int run = 0; run < 3; ++run) {
    std::vector<uint8_t> copy = scan.pixels;
    uint8_t* timed = nullptr;
    const auto start = std::chrono::steady_clock::now();
    StraightenIdCardImage(copy.data(), scan.width, scan.height, &timed, &w, &h, boxes, nullptr, &portrait_flag,
                          context);
    ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    FreeBuffer(timed);
  }
  const int count = StraightenIdCardImage(scan.pixels.data(), scan.width, scan.height, &out, &w, &h, boxes, nullptr,
                                          &portrait_flag, context);
  std::printf("[ straighten ] %s: %.1f ms, skew %.3f found %.3f degrees, %d lines\n", c.name, ms,
              scan.truth.skew_degrees, angle / kDegree, count);
  ASSERT_GT(count, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(portrait_flag, 1);
  EXPECT_NEAR(angle / kDegree, scan.truth.skew_degrees, kSkewTolerance);
  // An upside-down card comes back turned, and so does the caller's image.
  EXPECT_EQ(scan.pixels != original, scan.truth.upside_down);

  EngineTurn turn{angle, 1, scan.width, scan.height, w, h, scan.truth.upside_down};
  const PixelWindow portrait = {boxes[72], boxes[73], boxes[74], boxes[75]};
  const PixelWindow want_portrait = turn.MapBox(scan.truth, scan.truth.portrait);
  EXPECT_TRUE(Near(portrait, want_portrait)) << Text(portrait) << " vs " << Text(want_portrait);
  for (const auto& line : scan.truth.lines) {
    const PixelWindow want = turn.MapBox(scan.truth, line.box);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
      const PixelWindow got = {boxes[4 * i], boxes[4 * i + 1], boxes[4 * i + 2], boxes[4 * i + 3]};
      // More than 6 lines: the last one's right end is moved 20 columns on.
      found = Near(got, want, count > 6 && i == count - 1 ? 20 : 0);
    }
    std::string all;
    for (int i = 0; i < count; ++i)
      all += Text({boxes[4 * i], boxes[4 * i + 1], boxes[4 * i + 2], boxes[4 * i + 3]}) + " ";
    EXPECT_TRUE(found) << line.field << " " << Text(want) << " among " << all;
  }
  FreeBuffer(out);
}

INSTANTIATE_TEST_SUITE_P(Cards, StraightenKind1Test,
                         ::testing::Values(Kind1Case{"straight", Variant::kStraight, 1, 0.0},
                                           Kind1Case{"straight_2", Variant::kStraight, 2, 0.0},
                                           Kind1Case{"skew_minus_2_3", Variant::kSkew, 3, -2.3},
                                           Kind1Case{"skew_minus_1", Variant::kSkew, 4, -1.0},
                                           Kind1Case{"skew_plus_1_7", Variant::kSkew, 5, 1.7},
                                           Kind1Case{"skew_plus_3", Variant::kSkew, 6, 3.0},
                                           Kind1Case{"upside_down", Variant::kUpsideDown, 7, 0.0},
                                           Kind1Case{"noise", Variant::kNoise, 8, 0.0},
                                           Kind1Case{"jpeg", Variant::kJpeg, 9, 0.0, 0, true},
                                           Kind1Case{"width_4k_plus_1", Variant::kStraight, 10, 0.0, 1},
                                           Kind1Case{"width_4k_plus_3", Variant::kSkew, 11, 1.2, 3}),
                         [](const ::testing::TestParamInfo<Kind1Case>& info) { return std::string(info.param.name); });

// The newer card's front is straightened on its components 26-39 rows
// tall (values and number digits).
TEST(SkewEstimateTest, Kind2FrontComponentsGiveTheSkew) {
  for (double skew : {-2.8, -1.4, 0.6, 2.2, 3.0}) {
    for (bool ida3 : {false, true}) {
      auto request = cardrender::VariantRequest(Face::kKind2Front, ida3, Variant::kSkew, 21);
      request.skew_degrees = skew;
      const Scan scan = Render(request);
      const PixelWindow central = {scan.width / 4, 3 * scan.width / 4, scan.height / 4, 3 * scan.height / 4};
      const int threshold = OtsuThreshold(scan.pixels.data(), scan.width, scan.height, central);
      auto comps = CollectInkComponents(scan.pixels.data(), scan.width, scan.height, threshold);
      ASSERT_TRUE(comps.has_value());
      std::erase_if(*comps, [](const InkComponent& c) {
        const int32_t h = c.bottom - c.top + 1;
        return h < 26 || h > 39;
      });
      const auto coarse = ProjectionAngleSearch(*comps, -20 * kDegree, 20 * kDegree, kDegree, 2);
      ASSERT_TRUE(coarse.has_value());
      const auto fine = ProjectionAngleSearch(*comps, *coarse - 2 * kDegree, *coarse + 2 * kDegree, 0.05 * kDegree, 2);
      ASSERT_TRUE(fine.has_value());
      EXPECT_NEAR(*fine / kDegree, skew, kSkewTolerance) << (ida3 ? "IDA3" : "FS533");
    }
  }
}

TEST(DetectCornerBlockTest, RenderedKind1FrontsShowNoCornerBlock) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    for (Variant v : {Variant::kStraight, Variant::kUpsideDown}) {
      const Scan scan = Render(cardrender::VariantRequest(Face::kKind1Front, false, v, seed));
      EXPECT_EQ(DetectCornerBlock(scan.pixels.data(), scan.width, scan.height), 0) << seed;
    }
  }
}

// Boxes come from the foot of the card up. With more line-sized boxes than
// room (pieces of a background pattern 30-34 wide among the lines, as on
// document 394 of the independently drawn cards) the narrowest are left
// out, not the top lines; boxes not of line size are always left out.
TEST(StraightenTest, TooManyBoxesLoseTheNarrowestNotTheTopLines) {
  std::vector<PixelWindow> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back({20, 600, 80 * i, 80 * i + 45});    // lines
  for (int i = 0; i < 12; ++i) boxes.push_back({40 * i, 40 * i + 33, 500, 526});  // pattern pieces
  boxes.push_back({10, 20, 530, 560});                                             // too narrow
  boxes.push_back({100, 300, 540, 555});                                           // too low
  boxes.push_back({150, 400, 560, 600});                                           // sex line
  boxes.push_back({120, 300, 620, 660});                                           // name line, last
  boxes.push_back({200, 230, 640, 665});                                           // 31 wide, narrowest
  const std::vector<bool> out = LinesLeftOut(boxes);
  ASSERT_EQ(out.size(), boxes.size());
  int kept = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) kept += out[k] ? 0 : 1;
  EXPECT_EQ(kept, kMaxStraightenedLines);
  EXPECT_TRUE(out[18]);
  EXPECT_TRUE(out[19]);
  EXPECT_FALSE(out[20]) << "sex line";
  EXPECT_FALSE(out[21]) << "name line";
  EXPECT_TRUE(out[22]) << "narrowest piece";
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FALSE(out[k]) << k;

  // Room for all: every line-sized box is taken, narrow ones too.
  const std::vector<PixelWindow> few(boxes.begin() + 6, boxes.begin() + 12);
  for (bool left_out : LinesLeftOut(few)) EXPECT_FALSE(left_out);
}

TEST(StraightenTest, AnImageWithoutInkIsCopiedUnturned) {
  std::vector<uint8_t> white(GreyStride(1110) * 780, 255);
  EXPECT_EQ(EstimateCardSkew(white.data(), 1110, 780), 0.0);
  uint8_t* out = nullptr;
  int32_t w = 0, h = 0, flag = 1;
  int32_t boxes[kLineBoxArraySize];
  SegmentationContext context;
  const int count = StraightenIdCardImage(white.data(), 1110, 780, &out, &w, &h, boxes, nullptr, &flag, context);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(w, 1110);
  EXPECT_EQ(h, 780);
  FreeBuffer(out);
}

}  // namespace
}  // namespace mirrit::idcard::testing
