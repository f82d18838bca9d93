#include "recognition/image/turned_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace mirrit {
namespace {

struct Sheet {
  int32_t width = 0, height = 0;
  std::size_t stride = 0;
  std::vector<uint8_t> pixels;
};

// Random grey values, and 7 in each row's padding so that a read past a
// row's end shows.
Sheet RandomSheet(int32_t width, int32_t height, std::size_t stride, unsigned seed) {
  Sheet s{width, height, stride, std::vector<uint8_t>(stride * static_cast<std::size_t>(height), 7)};
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      s.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = static_cast<uint8_t>(random() % 250);
  return s;
}

// What the rows must hold: the plain running-sum loop.
std::vector<uint8_t> Expected(const Sheet& s, const std::vector<double>& xs, const std::vector<double>& ys, double dx,
                              double dy, int32_t target_width, std::size_t target_stride) {
  std::vector<uint8_t> out(target_stride * xs.size(), 99);
  for (std::size_t r = 0; r < xs.size(); ++r) {
    double x = xs[r], y = ys[r];
    for (int32_t k = 0; k < target_width; ++k) {
      const int32_t column = static_cast<int32_t>(x), row = static_cast<int32_t>(y);
      const bool inside = column >= 0 && column < s.width && row >= 0 && row < s.height;
      out[r * target_stride + static_cast<std::size_t>(k)] =
          inside ? s.pixels[static_cast<std::size_t>(row) * s.stride + static_cast<std::size_t>(column)] : 255;
      x += dx;
      y += dy;
    }
  }
  return out;
}

// Every way gives the plain loop's bytes, for turns either way, targets
// larger and smaller than the source, rows starting far outside it (which
// the frame must cover), row counts that do not fill the wide registers and
// widths with row padding; where a frame would be too large the checks
// are kept.
TEST(TurnedRowsTest, EveryWayGivesThePlainLoopsBytes) {
  struct Case {
    const char* what;
    int32_t width, height, target_width, target_height;
    double angle;
    double shift_x, shift_y;  // added to every row start
    double stretch = 1.0;     // times the steps
  } const cases[] = {
      {"card size, small turn", 1051, 663, 1051, 663, 0.031, 0.0, 0.0},
      {"turned the other way", 300, 201, 300, 201, -0.0573, 0.0, 0.0},
      {"larger target", 97, 61, 105, 70, 0.07, -4.0, -3.0},
      {"smaller target, odd rows", 120, 80, 50, 7, -0.02, 30.0, 20.0},
      {"rows starting far outside", 64, 40, 90, 30, 0.01, -60.0, -25.0},
      {"past the far edges", 64, 40, 90, 30, -0.01, 40.0, 30.0},
      {"one row", 33, 5, 33, 1, 0.004, 0.2, 2.7},
      {"no turn", 31, 9, 31, 9, 0.0, 0.0, 0.0},
      {"steps too long for a frame", 40, 30, 200, 30, 0.0, 0.0, 0.0, 3.0},
  };
  for (const Case& c : cases) {
    const Sheet sheet = RandomSheet(c.width, c.height, static_cast<std::size_t>((c.width + 3) / 4 * 4), 17);
    const double dx = c.stretch * std::cos(c.angle), dy = c.stretch * std::sin(c.angle);
    std::vector<double> xs(static_cast<std::size_t>(c.target_height)), ys(xs.size());
    for (std::size_t r = 0; r < xs.size(); ++r) {
      const double row = static_cast<double>(r) - c.target_height / 2;
      xs[r] = c.width / 2 - (c.target_width / 2) * dx - row * dy + 0.5 + c.shift_x;
      ys[r] = c.height / 2 - (c.target_width / 2) * dy + row * dx + 0.5 + c.shift_y;
    }
    const std::size_t target_stride = static_cast<std::size_t>((c.target_width + 3) / 4 * 4);
    const std::vector<uint8_t> want = Expected(sheet, xs, ys, dx, dy, c.target_width, target_stride);
    for (const TurnedRowsWay way :
         {TurnedRowsWay::kChosen, TurnedRowsWay::kChecked, TurnedRowsWay::kPadded, TurnedRowsWay::kPaddedWide}) {
      std::vector<uint8_t> got(want.size(), 99);
      SampleTurnedRows({.source = sheet.pixels.data(),
                        .width = sheet.width,
                        .height = sheet.height,
                        .source_stride = sheet.stride,
                        .starts_x = xs,
                        .starts_y = ys,
                        .step_x = dx,
                        .step_y = dy,
                        .target = got.data(),
                        .target_width = c.target_width,
                        .target_stride = target_stride},
                       way);
      EXPECT_EQ(got, want) << c.what << ", way " << static_cast<int>(way);
    }
  }
}

}  // namespace
}  // namespace mirrit
