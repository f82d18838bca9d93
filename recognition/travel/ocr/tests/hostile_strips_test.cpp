// Strips and regions no scan should hold: defined answers, no crash.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

struct Hostile {
  const char* name;
  int width, height;
  int fill;  // 0 white, 1 black, 2 noise
};

// Both sides of each entry fit the int16_t corners of the region box built below; the longest is
// 5000.
constexpr Hostile kHostile[] = {
    {"1x1", 1, 1, 1},      {"99x500", 99, 500, 2},  {"5000x8", 5000, 8, 2},     {"black", 600, 60, 1},
    {"white", 600, 60, 0}, {"noise", 1500, 270, 2}, {"tall noise", 40, 600, 2},
};

TEST(HostileStrips, LineReaderAndRegionReaderAnswerDefinedCodes) {
  ResetTravelEngineState();
  // The fixed seed repeats the same noise on each run. Strips and grey pages draw from one
  // sequence, so adding or moving a noise entry changes the noise of those after it.
  std::mt19937 rng(5);
  for (const Hostile& h : kHostile) {
    const std::size_t n = static_cast<std::size_t>(h.width) * h.height;
    std::vector<int16_t> strip(n);
    // In a strip 1 is ink and 0 paper, so a plain fill value is the pixel itself.
    for (auto& p : strip) p = static_cast<int16_t>(h.fill == 2 ? rng() % 2 : h.fill);
    auto result = std::make_unique<LineResult>();
    const int count = RecogStripLine(strip.data(), h.width, h.height, result.get(), 2, 0);
    EXPECT_GE(count, 0) << h.name;
    EXPECT_LE(count, 44) << h.name;

    // Grey rows are padded to a multiple of 4 bytes: width 1 gives a stride of 4, width 99 gives
    // 100. The calls pass only the width.
    const int stride = (h.width + 3) / 4 * 4;
    std::vector<uint8_t> grey(static_cast<std::size_t>(stride) * h.height);
    // Grey runs the other way from the strip: 0 is black, 255 white.
    for (auto& p : grey) p = static_cast<uint8_t>(h.fill == 2 ? rng() % 256 : h.fill == 1 ? 0 : 255);
    auto lines = std::make_unique<RegionTextLines>();
    const RegionBox box{0, 0, static_cast<int16_t>(h.width - 1), static_cast<int16_t>(h.height - 1), 0};
    for (int code : {1, 2, 3, 4, -1, -5}) {
      *lines = RegionTextLines{};
      // The lines are emptied before each code, so the count checked next cannot be left from an
      // earlier one.
      EXPECT_EQ(RecogFieldRegion(grey.data(), h.width, h.height, box, lines.get(), code, 0), 0) << h.name;
      EXPECT_LE(lines->slot[0].char_count, 44) << h.name;
    }
    *lines = RegionTextLines{};
    EXPECT_EQ(RecogTextRegion(grey.data(), h.width, h.height, box, lines.get(), 1, 0, 1), 0) << h.name;
  }
}

}  // namespace
}  // namespace mirrit::travel
