#include "recognition/idcard/segmentation/address_digit_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {

// Heavy print as drawn by the bench (a 3 whose bays spread ink closed to
// two and three rows, joined on its right to the 号 after it) and an 8 of
// the same weight, '#' for ink.
const std::vector<std::string> kHeavyThree = {
    "........#########.........", "......##############......", ".....################.....",
    "....##################....", "...####################...", "..#####################...",
    "..#########....########...", ".########........######...", ".#######.........######...",
    "..#####..........######...", "....##...........######...", ".................########.",
    "...............###########", "........##############..##", ".......##############...##",
    "......###############...##", "......###############....#", ".......###############....",
    "........###############...", "................########..", ".................########.",
    "..................#######.", "..####............#######.", ".######...........#######.",
    "#######...........#######.", "#########........########.", ".#########.....##########.",
    ".#######################..", "..######################..", "...####################...",
    "....##################....", ".....################.....", ".......############.......",
};
const std::vector<std::string> kHeavyEight = {
    "......############......", "....################....", "...##################...",
    "..#######......#######..", "..######........######..", "..######........######..",
    "..######........######..", "..#######......#######..", "...##################...",
    "....################....", "...##################...", "..#######......#######..",
    ".######..........######.", "######............######", "######............######",
    "######............######", ".######..........######.", "..####################..",
    "...##################...", ".....##############.....",
};

// Draws the picture at column `left`, row 2, into a label line.
void Draw(LabelLine& line, const std::vector<std::string>& picture, int left) {
  for (std::size_t y = 0; y < picture.size(); ++y)
    for (std::size_t x = 0; x < picture[y].size(); ++x)
      if (picture[y][x] == '#') line.px[(y + 2) * static_cast<std::size_t>(line.width) + left + x] = 1;
}

TEST(AddressDigitShapesTest, AThreeHasLeftBaysAboveAndBelowItsMiddleAnEightNone) {
  LabelLine line(80, 40);
  Draw(line, kHeavyThree, 2);
  Draw(line, kHeavyEight, 40);
  const LeftBays three = LeftBayRows(line.px.data(), line.width, 2, 0, 27, 39);
  EXPECT_EQ(three.upper, 2);
  EXPECT_EQ(three.lower, 3);
  const LeftBays eight = LeftBayRows(line.px.data(), line.width, 40, 0, 63, 39);
  EXPECT_EQ(eight.upper, 0);
  EXPECT_EQ(eight.lower, 0);
  const LeftBays none = LeftBayRows(line.px.data(), line.width, 30, 0, 38, 39);
  EXPECT_EQ(none.upper + none.lower, 0);
}

// An address line's records read 8 with 3 next: the bays decide.
TEST(AddressDigitShapesTest, AnEightWithBaysOfAThreeOnAnAddressLineIsTheThree) {
  struct Case {
    const char* what;
    bool three_drawn, address_line;
    int second;
    bool three;
  } cases[] = {
      {"a heavy 3 read 8", true, true, DigitClass(3), true},
      {"an 8 read 8", false, true, DigitClass(3), false},
      {"not an address line", true, false, DigitClass(3), false},
      {"3 not next among the candidates", true, true, DigitClass(0), false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(80, 40);
    line.Attach(ctx, classifier);
    ctx.line.address_line = c.address_line;
    Draw(line, c.three_drawn ? kHeavyThree : kHeavyEight, 2);
    CharRecord& r = ctx.line.records.records[0];
    r.left = 2;
    r.top = 2;
    r.width = 26;
    r.height = static_cast<uint16_t>(c.three_drawn ? kHeavyThree.size() : kHeavyEight.size());
    r.classes.fill(-1);
    r.scores.fill(kUnclassifiedScore);
    r.classes[0] = static_cast<int16_t>(DigitClass(8));
    r.classes[1] = static_cast<int16_t>(c.second);
    r.scores[0] = 44;
    r.scores[1] = 44;
    ctx.line.records.count = 1;
    EXPECT_EQ(SettleThreesReadAsEights(ctx), c.three ? 1 : 0) << c.what;
    EXPECT_EQ(r.classes[0], c.three ? DigitClass(3) : DigitClass(8)) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
