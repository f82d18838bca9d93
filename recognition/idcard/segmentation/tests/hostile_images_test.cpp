// Images no scanner delivers for a card: the straightening answers a code
// and touches nothing outside its buffers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "recognition/idcard/segmentation/card_straightening.h"
#include "recognition/idcard/segmentation/corner_block.h"
#include "recognition/image/image_buffer.h"
#include "tools/card_renderer/card_content.h"

namespace mirrit::idcard::testing {
namespace {

struct Hostile {
  const char* name;
  int32_t width;
  int32_t height;
  int fill;  // -1: noise
};

TEST(HostileImagesTest, StraighteningAnswersACode) {
  const Hostile cases[] = {{"noise", 1110, 780, -1},     {"all_black", 1110, 780, 0}, {"all_white", 1110, 780, 255},
                           {"one_pixel", 1, 1, 0},       {"3x2000", 3, 2000, 0},      {"4000x40", 4000, 40, 0},
                           {"noise_small", 300, 200, -1}};
  for (const Hostile& c : cases) {
    // The buffer holds eight bits a pixel. A negative fill is turned into 0 here only to have a
    // valid byte, as the noise loop then overwrites the whole buffer.
    std::vector<uint8_t> pixels(ImageBytes(c.width, c.height, 8), static_cast<uint8_t>(c.fill < 0 ? 0 : c.fill));
    if (c.fill < 0) {
      // The generator is built anew with the same seed for each noise case, so a failing noise
      // image comes back the same on the next run.
      cardrender::SeededRandom rng(99);
      for (uint8_t& p : pixels) p = static_cast<uint8_t>(rng.Below(256));
    }
    // It starts as null so that the check below can tell whether the call handed over a buffer.
    uint8_t* out = nullptr;
    int32_t w = 0, h = 0, flag = 0;
    int32_t boxes[kLineBoxArraySize];
    SegmentationContext context;
    const auto start = std::chrono::steady_clock::now();
    const int count =
        StraightenIdCardImage(pixels.data(), c.width, c.height, &out, &w, &h, boxes, nullptr, &flag, context);
    // The corner search runs on the same pixels whatever the straightening answered, and the
    // printed time covers both calls.
    const int corner = DetectCornerBlock(pixels.data(), c.width, c.height);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ hostile ] %s: answer %d, corner %d, %.1f ms\n", c.name, count, corner, ms);
    EXPECT_TRUE(count == kStraightenRotationFailed || count == kStraightenBinariseFailed ||
                count == kStraightenLineBoxesFailed || (count >= 0 && count <= kMaxStraightenedLines))
        << c.name;
    // A buffer comes exactly with an answer of 0 or more; a failure code must leave the pointer
    // null.
    EXPECT_EQ(out != nullptr, count >= 0) << c.name;
    EXPECT_TRUE(corner == 0 || corner == 1);
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this release.
    FreeBuffer(out);
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
