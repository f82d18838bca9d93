/*
 * Renders documents to images and checks size, line positions, variants and saved files against
 * the truth that comes with each rendering. The fixture opens one text drawer per test, and
 * DarkPixels connects the truth's boxes to the actual pixels. The tests therefore fail both when
 * the drawing moves and when the truth stops describing it. Fixed seeds make the compared
 * renderings differ only in what the variant changes.
 */
#include "tools/travel_renderer/travel_renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/testing/temp_dir.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::travelrender {
namespace {

using ::korvan::testing::TempDir;

class TravelRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drawer = cardrender::TextDrawer::Open();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference the
    // drawer.
    ASSERT_TRUE(drawer);
  }
  std::unique_ptr<cardrender::TextDrawer> drawer;
};

// Dark pixels of an 8-bit engine image inside a picture box.
int DarkPixels(const cardrender::EngineImage& img, const cardrender::PixelBox& b) {
  // Rows are padded to a multiple of four bytes, so a width of 1035 takes 1036. They are stored
  // bottom row first, which is why y is flipped in the index.
  const int stride = (img.width + 3) / 4 * 4;
  int n = 0;
  // Box edges are inclusive, hence <= on both axes.
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x) n += img.pixels[(img.height - 1 - y) * stride + x] < 128;
  return n;
}

TEST_F(TravelRendererTest, EachKindFillsItsScanWindowWithItsCodeLines) {
  const struct {
    DocKind kind;
    int width, height, lines, chars;
  } cases[] = {
      {DocKind::kTd3Page, 1500, 900, 2, 44},
      {DocKind::kTd3Strip, 1500, 270, 2, 44},
      {DocKind::kTd1Card, 1035, 780, 3, 30},
      {DocKind::kPermitCode, 1035, 780, 3, 30},
  };
  for (const auto& c : cases) {
    const auto doc = RenderDocument(*drawer, RandomDocument(c.kind, 7), Variant::kStraight, 7);
    EXPECT_EQ(doc.image.width, c.width);
    EXPECT_EQ(doc.image.height, c.height);
    ASSERT_EQ(static_cast<int>(doc.truth.line_boxes.size()), c.lines);
    for (const auto& box : doc.truth.line_boxes) {
      EXPECT_GE(box.left, 0);
      EXPECT_LT(box.right, c.width);
      EXPECT_GT(box.Height(), 20);  // OCR-B capitals about 2.7 mm high
      EXPECT_LT(box.Height(), 50);
      // About 10 characters per inch.
      EXPECT_NEAR(box.Width(), (c.chars - 1) * 30, 40) << DocKindName(c.kind);
      EXPECT_GT(DarkPixels(doc.image, box), 0);
    }
    // Only the full passport page has a photo; the other kinds must report an empty box.
    EXPECT_EQ(doc.truth.photo.Empty(), c.kind != DocKind::kTd3Page);
  }
}

TEST_F(TravelRendererTest, VariantsTurnTheScanAndTheTruthSaysHow) {
  const TravelDocument d = IcaoSpecimens()[1];
  const auto straight = RenderDocument(*drawer, d, Variant::kStraight, 3);
  const auto turned = RenderDocument(*drawer, d, Variant::kUpsideDown, 3);
  const cardrender::PixelBox box = straight.truth.line_boxes[0];
  // A half turn sends x to 1499 - x and y to 269 - y, so left and right swap roles, as do top and
  // bottom. Without the swap the box would be inverted and DarkPixels would count nothing.
  const cardrender::PixelBox mirrored{1500 - 1 - box.right, 1500 - 1 - box.left, 270 - 1 - box.bottom,
                                      270 - 1 - box.top};
  EXPECT_EQ(DarkPixels(turned.image, mirrored), DarkPixels(straight.image, box));
  EXPECT_TRUE(turned.truth.upside_down);
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const auto skewed = RenderDocument(*drawer, d, Variant::kSkew, seed);
    // The skew may go either way, so its size is what is bounded.
    EXPECT_GE(std::abs(skewed.truth.skew_degrees), 0.5);
    EXPECT_LE(std::abs(skewed.truth.skew_degrees), 5.0);
  }
  const auto bold = RenderDocument(*drawer, d, Variant::kBoldFont, 3);
  EXPECT_GT(DarkPixels(bold.image, bold.truth.line_boxes[0]), DarkPixels(straight.image, box));
}

TEST_F(TravelRendererTest, SavedFilesLoadWithTheirDepthAndCarryTheTruth) {
  TempDir dir;
  const TravelDocument d = RandomDocument(DocKind::kPermitCode, 11);
  for (Variant v : {Variant::kTiff24, Variant::kJpeg, Variant::kStraight}) {
    const auto doc = RenderDocument(*drawer, d, v, 11);
    const std::string path = dir.File(std::string("permit.") + VariantExtension(v));
    ASSERT_EQ(SaveRenderedDocument(doc, path), 0);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0, depth = 0;
    // Loading goes through the engine's own reader, so the depth checked below is what the engine
    // sees, not what the writer meant.
    ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &depth), 0) << path;
    FreeBuffer(pixels);
    EXPECT_EQ(w, 1035);
    EXPECT_EQ(depth, VariantDepth(v));
    std::ifstream truth(path + ".truth");
    std::stringstream text;
    text << truth.rdbuf();
    // The truth file numbers lines from one, so line2 is lines[1].
    EXPECT_NE(text.str().find("line2=" + d.lines[1] + "\n"), std::string::npos);
    EXPECT_NE(text.str().find("birth=" + d.birth.Iso() + "\n"), std::string::npos);
    EXPECT_NE(text.str().find("variant=" + std::string(VariantName(v)) + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace mirrit::travelrender
