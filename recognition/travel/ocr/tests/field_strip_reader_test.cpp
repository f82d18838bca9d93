#include "recognition/travel/ocr/field_strip_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "recognition/travel/ocr/tests/smoothing_cases.h"

namespace mirrit::travel {
namespace {

int Size(int width, int height) { return width + (height << 16); }

TEST(FieldStripReader, AcceptedSizes) {
  struct Case {
    int size;
    bool ok;
  } cases[] = {{Size(100, 9), false}, {Size(100, 10), true}, {Size(100, 249), true}, {Size(100, 250), false},
               {0xF9FFF, true},       {0xA0000, false},      {Size(1, 20), true},    {Size(0xFFFF, 30), true}};
  for (const Case& c : cases) EXPECT_EQ(IsReadableStripSize(c.size), c.ok) << std::hex << c.size;
}

TEST(FieldStripReader, SmoothingRemovesSideSpursAndFillsHoles) {
  // A pixel whose only ink neighbours are the three above turns white; the
  // hole inside a 3 x 3 block fills.
  std::vector<int16_t> s(8 * 6, 0);
  auto at = [&](int x, int y) -> int16_t& { return s[y * 8 + x]; };
  at(1, 1) = at(2, 1) = at(3, 1) = 1;
  at(2, 2) = 1;
  for (int y = 2; y <= 4; ++y)
    for (int x = 5; x <= 7; ++x) at(x, y) = 1;
  at(6, 3) = 0;
  SmoothFieldStrip(s.data(), 8, 6);
  EXPECT_EQ(at(2, 2), 0);
  EXPECT_EQ(at(6, 3), 1);
  EXPECT_EQ(at(2, 1), 1);  // the row above row 1 counts as white
}

// The smoothing as written plainly, pixel by pixel, every pixel's
// neighbours counted on the strip as it was.
void PlainSmoothFieldStrip(std::vector<int16_t>& s, int width, int height) {
  const std::vector<int16_t> was = s;
  const auto ink = [&](int x, int y) { return y >= 1 && was[y * width + x] != 0; };  // the row above row 1 is white
  for (int y = 1; y <= height - 2; ++y)
    for (int x = 1; x <= width - 2; ++x) {
      const bool nw = ink(x - 1, y - 1), n = ink(x, y - 1), ne = ink(x + 1, y - 1);
      const bool w = ink(x - 1, y), e = ink(x + 1, y);
      const bool sw = ink(x - 1, y + 1), so = ink(x, y + 1), se = ink(x + 1, y + 1);
      const int count = nw + n + ne + w + e + sw + so + se;
      const bool side = (nw && n && ne) || (sw && so && se) || (nw && w && sw) || (ne && e && se);
      if (count == 3 && side)
        s[y * width + x] = 0;
      else if (count > 6)
        s[y * width + x] = 1;
    }
}

TEST(FieldStripReader, SmoothingAmidPaperAsPixelByPixel) {
  testing::ExpectSmoothingAsPixelByPixel(SmoothFieldStrip, PlainSmoothFieldStrip, {3, 7, 8, 9, 13, 40, 97}, 3, 9);
}

TEST(FieldStripReader, TooSmallOrEmptyStripsAreRefused) {
  std::vector<int16_t> tiny(4 * 5, 1);
  EXPECT_EQ(PrepareFieldStrip(tiny.data(), 4, 5), -1);
  // Nine ink pixels in a 40 x 20 strip.
  std::vector<int16_t> sparse(40 * 20, 0);
  for (int k = 0; k < 9; ++k) sparse[10 * 40 + 2 + 4 * k] = 1;
  EXPECT_EQ(PrepareFieldStrip(sparse.data(), 40, 20), -1);
  // A solid block is read.
  std::vector<int16_t> block(40 * 20, 0);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) block[y * 40 + x] = 1;
  EXPECT_EQ(PrepareFieldStrip(block.data(), 40, 20), 0);
}

TEST(FieldStripReader, RefusedStripsLeaveTheOutputUntouched) {
  const int w = 60;
  const int h = 260;
  std::vector<int16_t> region(w * h, 0);
  for (int y = 2; y < 258; ++y)
    for (int x = 10; x < 30; ++x) region[y * w + x] = 1;
  std::vector<FieldCell> out(kFieldCellRoom);
  std::memset(out.data(), 0x5A, out.size() * sizeof(FieldCell));
  const std::vector<FieldCell> before = out;
  auto read = [&](int left, int right, int top, int bottom) {
    return RecogFieldStrip(region.data(), w, left + (right << 16), top + (bottom << 16),
                           Size(right - left + 1, bottom - top + 1), out.data(), 0);
  };
  EXPECT_EQ(read(0, 59, 0, 249), 0);  // 250 rows
  EXPECT_EQ(read(0, 59, 0, 8), 0);    // 9 rows
  EXPECT_EQ(read(0, 3, 0, 4), 0);     // 4 x 5
  // A box that does not match its size.
  EXPECT_EQ(RecogFieldStrip(region.data(), w, 0 + (59 << 16), 0 + (19 << 16), Size(70, 20), out.data(), 0), 0);
  EXPECT_EQ(std::memcmp(out.data(), before.data(), out.size() * sizeof(FieldCell)), 0);
}

}  // namespace
}  // namespace mirrit::travel
