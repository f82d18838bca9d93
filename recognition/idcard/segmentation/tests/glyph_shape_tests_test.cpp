/*
 * Checks the small pixel and array helpers that judge a glyph's shape, on inputs tiny enough to
 * work out by hand. Glyphs are flat row-major byte arrays, one byte a pixel, passed with width
 * before height. Small ones are drawn as text and larger ones filled by loops, and the cases share
 * no state, so they may run in any order.
 */
#include "recognition/idcard/segmentation/glyph_shape_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirrit::idcard::testing {
namespace {

std::vector<uint8_t> Glyph(const std::vector<std::string>& rows) {
  std::vector<uint8_t> g;
  for (const std::string& r : rows)
    for (char c : r) g.push_back(c == '#' ? 1 : 0);
  return g;
}

TEST(ArrayContainsTest, SixteenBitAndFullKeys) {
  // The value 300 sits at index 2, so a search over a count of 2 must stop before it.
  const int16_t shorts[] = {5, -1, 300};
  // Cut to 16 bits, 65535 has the same bits as -1 and matches it; the Int variant below compares
  // the whole key and finds nothing.
  EXPECT_EQ(ShortArrayContains(shorts, 65535, 3), 1);
  EXPECT_EQ(ShortArrayContainsInt(shorts, 65535, 3), 0);
  EXPECT_EQ(ShortArrayContainsInt(shorts, -1, 3), 1);
  EXPECT_EQ(ShortArrayContains(shorts, 300, 2), 0);
  EXPECT_EQ(ShortArrayContains(shorts, 5, 0), 0);
  const int32_t ints[] = {7, 70000};
  EXPECT_EQ(IntArrayContains(ints, 70000, 2), 1);
  // 4464 is 70000 - 65536, the low 16 bits of 70000, so a match here would mean the keys were
  // being truncated.
  EXPECT_EQ(IntArrayContains(ints, 4464, 2), 0);
}

TEST(CountHolesTest, RingsLoopsAndOpenStrokes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int holes;
  };
  const Case cases[] = {
      {"ring", {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}, 1},
      {"B", {".###..", ".#..#.", ".###..", ".#..#.", ".###..", "......"}, 2},
      {"open stroke", {"......", ".####.", ".#....", ".#....", ".####.", "......"}, 0},
      // A one-pixel diagonal crack in the ring does not open the hole.
      {"cracked ring", {".......", ".###...", ".#..#..", ".#..#..", ".####..", "......."}, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> g = Glyph(c.rows);
    const int32_t w = static_cast<int32_t>(c.rows[0].size()), h = static_cast<int32_t>(c.rows.size());
    EXPECT_EQ(CountHoles(g.data(), w, h, 0), c.holes) << c.name;
  }
}

TEST(GlyphRowTestsTest, BlankBandsAndTheLowerLeft) {
  const std::vector<uint8_t> g = Glyph({"###", "#..", "...", "...", ".#.", "..."});
  int32_t first = 0, next = 0;
  FindBlankBand(g.data(), 3, 6, &first, &next);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(next, 4);
  // With no columns both outputs must still be written: they hold 2 and 4 from the call before and
  // become 1 and 1.
  FindBlankBand(g.data(), 0, 6, &first, &next);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(RowSum(g.data(), 3, 0), 3);
  EXPECT_EQ(CountByteValue(g.data(), 3, 6, 1), 5);
  std::vector<uint8_t> copy = g;
  ReplaceByteValue(copy.data(), 3, 6, 1, 2);
  EXPECT_EQ(CountByteValue(copy.data(), 3, 6, 2), 5);

  std::vector<uint8_t> square(40 * 20, 1);
  EXPECT_EQ(LowerHalfLeftEmpty(square.data(), 40, 20), 0);
  // One row of the lower half is enough: row 15 of 20 loses columns 1 to 32 of 40, while column 0
  // and columns 33 to 39 keep their ink.
  for (int32_t x = 1; x <= 32; ++x) square[15 * 40 + x] = 0;
  EXPECT_EQ(LowerHalfLeftEmpty(square.data(), 40, 20), 1);
}

TEST(RightMarginPlateauTest, APlateauInTheMiddleRows) {
  // Ink reaching column 60 except rows 22..29, where it stops at 45 (a
  // margin of 18 against 3).
  std::vector<uint8_t> g(64 * 64, 0);
  for (int r = 0; r < 64; ++r) {
    const int end = r >= 22 && r <= 29 ? 45 : 60;
    for (int x = 10; x <= end; ++x) g[r * 64 + x] = 1;
  }
  EXPECT_EQ(RightMarginPlateau(g.data(), 64, 64), 1);
  // The same plateau starting at row 15 is too high.
  std::vector<uint8_t> high(64 * 64, 0);
  for (int r = 0; r < 64; ++r) {
    // Again eight rows stopping at 45, so only the plateau's height differs from the glyph above.
    const int end = r >= 15 && r <= 22 ? 45 : 60;
    for (int x = 10; x <= end; ++x) high[r * 64 + x] = 1;
  }
  EXPECT_EQ(RightMarginPlateau(high.data(), 64, 64), 0);
}

}  // namespace
}  // namespace mirrit::idcard::testing
