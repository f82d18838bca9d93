/*
 * Runs the line-box steps on small synthetic images: splitting a box at a wide gap, moving its
 * edges out along the ink, reading boxes, recognising strings that are mere marks, and clearing a
 * region's lines. LineBox lists left, right, top, bottom, while RegionBox lists left, top, right,
 * bottom; edges are inclusive in both. Split and extended boxes are written back into the caller's
 * array.
 */
#include "recognition/travel/ocr/line_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

// A label image of `width` x 40 whose rows 5-34 are inked except for the
// blank column ranges given.
struct InkedBand {
  int width;
  std::vector<int16_t> pixels;
  // Gap columns count from the image's left edge and include both ends. Pixels start at zero, so
  // rows 0-4 and 35-39 stay blank.
  InkedBand(int w, std::initializer_list<std::pair<int, int>> gaps) : width(w), pixels(static_cast<std::size_t>(w) * 40) {
    for (int y = 5; y < 35; ++y)
      for (int x = 0; x < w; ++x) {
        bool blank = false;
        for (const auto& [from, to] : gaps) blank |= x >= from && x <= to;
        pixels[static_cast<std::size_t>(y) * w + x] = blank ? 0 : 1;
      }
  }
};

TEST(SplitWideLineBoxes, AWideGapWellInsideSplitsTheBox) {
  const struct {
    const char* what;
    int box_width;
    int gap_from, gap_length;
    int boxes;
  } cases[] = {
      {"300 wide, gap of 40", 300, 130, 40, 2},
      {"300 wide, gap of 31", 300, 130, 31, 1},
      {"800 wide, gap of 31", 800, 380, 31, 2},
      {"gap 29 columns from the left", 300, 29, 40, 1},
      {"gap ending 30 columns before the right", 300, 230, 40, 1},
      {"239 columns wide", 239, 100, 40, 1},
  };
  for (const auto& c : cases) {
    // The cases give gaps from the box's left edge, which sits at column 10. In the first case the
    // box covers 10-309 and the gap 140-179, so the left piece ends at 140, the first blank
    // column, and the right one starts at 180, the first inked column.
    const InkedBand band(c.box_width + 20, {{10 + c.gap_from, 10 + c.gap_from + c.gap_length - 1}});
    // One box goes in and two may come out in the same array, so it needs spare room.
    LineBox boxes[kLineBoxRoom64] = {{10, 10 + c.box_width - 1, 5, 34}};
    const int n = SplitWideLineBoxes(band.pixels.data(), band.width, boxes, 1);
    ASSERT_EQ(n, c.boxes) << c.what;
    if (n == 2) {
      EXPECT_EQ(boxes[0].right, 10 + c.gap_from) << c.what;
      EXPECT_EQ(boxes[1].left, 10 + c.gap_from + c.gap_length) << c.what;
      EXPECT_EQ(boxes[1].right, 10 + c.box_width - 1) << c.what;
    }
  }
}

TEST(ExtendLineBoxes, EdgesFollowInkBySixColumnsAtMostAndStayInside) {
  const InkedBand band(100, {{0, 19}, {60, 99}});  // ink in columns 20-59
  LineBox boxes[] = {{24, 55, 5, 34}, {30, 40, 5, 34}, {22, 58, 0, 39}};
  ExtendLineBoxes(band.pixels.data(), band.width, 40, boxes, 3);
  EXPECT_EQ(boxes[0].left, 19);  // stops on the first blank column
  EXPECT_EQ(boxes[0].right, 60);
  EXPECT_EQ(boxes[1].left, 24);  // six columns at most
  EXPECT_EQ(boxes[1].right, 46);
  const InkedBand full(50, {});
  // Ink reaches both sides of the image, so the edges stop at columns 0 and 49 after two steps
  // instead of six.
  LineBox edge[] = {{2, 47, 5, 34}};
  ExtendLineBoxes(full.pixels.data(), full.width, 40, edge, 1);
  EXPECT_EQ(edge[0].left, 0);
  EXPECT_EQ(edge[0].right, 49);
}

TEST(RecogLineBoxes, BoxesOutsideTheReadableSizesKeepNoCharacters) {
  ResetTravelEngineState();
  const InkedBand band(400, {});
  LineBox boxes[kLineBoxRoom64] = {{-5, 3, 5, 34}, {10, 300, 30, 38}, {0, 399, 0, 60}};
  auto results = std::make_unique<LineBoxResult[]>(kLineBoxRoom64);
  const int n = RecogLineBoxes(band.pixels.data(), band.width, 40, boxes, 3, results.get(), 0, 0, 0);
  // Boxes that cannot be read still count, so each result keeps the index of its box.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(results[0].left, 0);  // clamped to the region
  EXPECT_EQ(results[0].count, 0);  // 4 wide
  EXPECT_EQ(results[1].count, 0);  // 9 high
  EXPECT_EQ(results[2].bottom, 39);
}

TEST(IsNotTextLine, ColonsAndCommaRunsAreNotText) {
  const struct {
    const char* text;
    bool not_text;
  } cases[] = {{"::::", true}, {":", true}, {",,',,", true}, {",,A,,", true}, {",,AB,", false},
               {"',',", false}, {"A:B", false}, {"", false}};
  // Four marks among five characters make a line not text, three among five do not, and an empty
  // string is not flagged either.
  for (const auto& c : cases)
    EXPECT_EQ(IsNotTextLine(c.text, static_cast<int>(std::strlen(c.text))), c.not_text) << c.text;
}

TEST(RecogTextRegion, RefusesBoxesOutsideTheImageOrInverted) {
  ResetTravelEngineState();
  std::vector<uint8_t> image(40 * 20, 255);
  auto lines = std::make_unique<RegionTextLines>();
  // In turn: right edge 40 is one past the last column, top equals bottom, bottom 25 lies below
  // row 19, and left is negative.
  for (const RegionBox& box : {RegionBox{0, 0, 40, 10, 0}, RegionBox{0, 10, 5, 10, 0}, RegionBox{5, 0, 39, 25, 0},
                               RegionBox{-1, 0, 39, 10, 0}})
    EXPECT_EQ(RecogTextRegion(image.data(), 40, 20, box, lines.get(), 0, 0, 0), -1);
  EXPECT_EQ(RecogTextRegion(image.data(), 40, 20, RegionBox{0, 0, 39, 19, 0}, lines.get(), 0, 0, 0), 0);
}

// A record left full by an earlier read (here: every byte set) has every
// slot's header zeroed, as the region readers expect of a fresh record.
TEST(ResetTextLines, EverySlotHeaderIsZeroed) {
  auto lines = std::make_unique<RegionTextLines>();
  // The fill makes each header field nonzero, so the zeros found below must come from
  // ResetTextLines.
  std::memset(lines.get(), 0xA5, sizeof(RegionTextLines));
  ResetTextLines(lines.get());
  for (int l = 0; l < kRegionLineSlots; ++l) {
    const TextLineSlot& s = lines->slot[l];
    EXPECT_EQ(std::make_tuple(s.line_count, s.left, s.right, s.top, s.bottom, s.reference_row, s.char_count,
                              s.line_width, s.line_height),
              std::make_tuple(0, 0, 0, 0, 0, 0, 0, 0, 0))
        << "slot " << l;
  }
}

}  // namespace
}  // namespace mirrit::travel
