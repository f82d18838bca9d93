// The cleaning of a binarised region: specks go, strokes one pixel wide
// (the horizontals of small print) stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/ocr/region_recognisers.h"
#include "recognition/travel/ocr/speck_pixels.h"
#include "recognition/travel/ocr/tests/strip_image.h"

namespace mirrit::travel {
namespace {

using testing::Strip;

std::vector<std::string> Rows(const Strip& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    for (int x = 0; x < s.width; ++x) row += s.pixels[static_cast<std::size_t>(y) * s.width + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(RegionCleaning, ThinKeepsOnePixelStrokesAndClearsSpecks) {
  // A horizontal and a slanted stroke one pixel wide, a lone pixel, a pair,
  // a corner of three and a thick bar with a bump, whose long arm loses
  // its last pixel.
  Strip s({"..............................",
           ".##########.........#.........",
           "...................#..........",
           "..#...............#...........",
           ".................#.....##.....",
           "...##...........#......#......",
           "...............#..............",
           "......######...........#......",
           "......######################..",
           "......######..................",
           ".............................."});
  CleanRegion(s.pixels.data(), s.width, s.height, 0, 1);
  EXPECT_EQ(Rows(s), (std::vector<std::string>{"..............................",
                                               "..########....................",
                                               "...................#..........",
                                               "..................#...........",
                                               ".................#............",
                                               "................#.............",
                                               "..............................",
                                               "......######...........#......",
                                               "......#####################...",
                                               "......######..................",
                                               ".............................."}));
}

TEST(RegionCleaning, SpeckPixelsByTheirNeighbours) {
  struct Case {
    std::vector<std::string> rows;
    bool speck;  // the middle pixel
  } cases[] = {
      {{"...", ".#.", "..."}, true},   // alone
      {{"...", "##.", "..."}, true},   // end of a stroke
      {{"#..", ".#.", "..#"}, false},  // inside a diagonal
      {{"...", "###", "..."}, false},  // inside a horizontal
      {{".#.", ".##", "..."}, true},   // corner of three
      {{"#.#", ".#.", "..."}, false},  // joins two arms
      {{"##.", "##.", "..."}, false},  // part of a block
  };
  for (const Case& c : cases) {
    Strip s(c.rows);
    EXPECT_EQ(IsSpeckPixel(s.pixels.data(), 3, 3, 1, 1), c.speck) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
  }
  // Neighbours outside the image are blank.
  Strip edge({"##", ".."});
  EXPECT_TRUE(IsSpeckPixel(edge.pixels.data(), 2, 2, 0, 0));
}

}  // namespace
}  // namespace mirrit::travel
