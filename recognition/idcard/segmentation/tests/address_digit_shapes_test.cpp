#include "recognition/idcard/segmentation/address_digit_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"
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

// A heavy 8 whose left edge spread ink notched in a single row above its
// waist and one below it.
const std::vector<std::string> kNotchedEight = {
    "......############......", "....################....", "...##################...",
    "..#######......#######..", "..######........######..", "..######........######..",
    "..######........######..", "..#######......#######..", ".............###########",
    "....################....", "...##################...", "..#######......#######..",
    ".............#.........#", "######............######", "######............######",
    "######............######", ".######..........######.", "..####################..",
    "...##################...", ".....##############.....",
};

// A heavy 3 of a date whose bays spread ink closed to a single row each
// (2009.08.23 read 2009.08.28, 3 next): its middle arm stands in from the
// left, where the notched 8's loops reach the edge.
const std::vector<std::string> kOneRowBayThree = {
    ".........####.........", ".....############.....", "...################...", "..##################..",
    ".####################.", ".########.....#######.", ".#######.......######.", "..#####........######.",
    "...###.........######.", "..............#######.", ".......#############..", "......#############...",
    "......#############...", "......#############...", "......##############..", ".......###.##########.",
    "...............######.", "..###..........#######", ".#####.........#######", "#######.........######",
    "########.......######.", ".########....########.", ".####################.", "..##################..",
    "...################...", ".......##########.....",
};

// A heavy 6 whose opening spread ink narrowed (read 0 with 6 next), a 0 and
// a 5 of the same weight.
const std::vector<std::string> kHeavySix = {
    "........##########......", "......###############...", ".....#################..",
    "....##################..", "...###################..", "...###################..",
    "..########.....######...", "..#######........###....", "..######................",
    "..######................", ".######.................", ".######.................",
    ".#######.#########......", "####################....", "#####################...",
    "#####################...", "#####################...", "###########..########...",
    "#########......#######..", "########.......########.", "########........#######.",
    ".#######........#######.", ".#######........#######.", ".#######........#######.",
    "..#######.......#######.", "..#######.......######..", "..########.....#######..",
    "...########...########..", "...##################...", "....#################...",
    "....################....", ".....##############.....", ".......###########......",
    "..........######........",
};
const std::vector<std::string> kHeavyZero = {
    ".......##########.......", ".....##############.....", "...##################...",
    "..#######......#######..", ".######..........######.", ".######..........######.",
    "######............######", "######............######", "######............######",
    "######............######", "######............######", "######............######",
    "######............######", "######............######", "######............######",
    "######............######", "######............######", "######............######",
    ".######..........######.", ".######..........######.", "..#######......#######..",
    "...##################...", ".....##############.....", ".......##########.......",
};
const std::vector<std::string> kHeavyFive = {
    "...###################..", "...###################..", "..####..................",
    "..####..................", "..####..................", "..####..................",
    "..####.#########........", "..##################....", "..###################...",
    "..####.........#######..", "................######..", ".................######.",
    ".................######.", ".................######.", ".................######.",
    "######..........######..", ".######.........######..", "..##################....",
    "....##############......", ".......#########........",
};

// A heavy 6 whose hook drooped onto its loop, open on the right in a single
// row (read 0 with 6 next): its only counter is its loop below the middle.
const std::vector<std::string> kDroopedSix = {
    "..............######........", ".........############.......", ".......################.....",
    ".....###################....", "....#####################...", "....######################..",
    "...############..##########.", "...##########......#########", "...########.........########",
    "..########...........#######", ".########.............#####.", ".########...................",
    ".#######......#######.......", ".#######....##########......", ".#######..##############....",
    ".########################...", "##########################..", "###########################.",
    "##############....#########.", "#############......########.", "##########..........#######.",
    "#########............######.", ".########............######.", ".########............######.",
    ".#######.............######.", ".########............######.", ".########...........#######.",
    ".########..........########.", "..########.......##########.", "..#########....###########..",
    "...######################...", "....#####################...", ".....###################....",
    "......#################.....", ".......##############.......", "........###########.........",
    "...........###..............",
};

// Two 1s of a village group's number whose flags and feet spread ink
// joined (read 萱 before 组), a sliver of the 组 after them at the right
// edge; the same with a bar across their middles, and with a third stem
// between them: no 1s.
const std::vector<std::string> kJoinedOnes = {
    "............................##.......", "..........####.............####......",
    ".........######...........######.....", ".........######..........#######.....",
    "##......#######.........########.....", "###....########........########......",
    "###############......##########......", "###############.....###########......",
    "..#############.....###########.....#", "...############.....###########....##",
    "...#####.######.....####...#####...##", "....###...#####.....###....#####....#",
    "..........#####............#####.....", "..........#####............#####.....",
    "..........#####............#####.....", "..........#####............#####.....",
    "..........#####............#####.....", "..........#####............#####.....",
    "..........#####............#####....#", ".........######............#####....#",
    ".........######............#####....#", ".........#####.............####......",
    ".........#####............#####......", ".........#####............#####......",
    "...###...#####............#####......", "..#####..######.#####################",
    "..###################################", "..###################################",
    "..###################################", "...##################################",
    ".......###...........................",
};
const std::vector<std::string> kBarredStems = {
    "............................##.......", "..........####.............####......",
    ".........######...........######.....", ".........######..........#######.....",
    "##......#######.........########.....", "###....########........########......",
    "###############......##########......", "###############.....###########......",
    "..#############.....###########.....#", "...############.....###########....##",
    "...#####.######.....####...#####...##", "....###...#####.....###....#####....#",
    "..........#####............#####.....", "..........#####............#####.....",
    "..........######################.....", "..........######################.....",
    "..........######################.....", "..........#####............#####.....",
    "..........#####............#####....#", ".........######............#####....#",
    ".........######............#####....#", ".........#####.............####......",
    ".........#####............#####......", ".........#####............#####......",
    "...###...#####............#####......", "..#####..######.#####################",
    "..###################################", "..###################################",
    "..###################################", "...##################################",
    ".......###...........................",
};
const std::vector<std::string> kThreeStems = {
    "............................##.......", "..........####.............####......",
    ".........######...........######.....", ".........######..........#######.....",
    "##......#######.........########.....", "###....########........########......",
    "###############......##########......", "###############.....###########......",
    "..#############.....###########.....#", "...############.....###########....##",
    "...#####.######....#####...#####...##", "....###...#####....#####...#####....#",
    "..........#####....#####...#####.....", "..........#####....#####...#####.....",
    "..........#####....#####...#####.....", "..........#####....#####...#####.....",
    "..........#####....#####...#####.....", "..........#####....#####...#####.....",
    "..........#####....#####...#####....#", ".........######....#####...#####....#",
    ".........######....#####...#####....#", ".........#####.....#####...####......",
    ".........#####.....#####..#####......", ".........#####.....#####..#####......",
    "...###...#####.....#####..#####......", "..#####..######.#####################",
    "..###################################", "..###################################",
    "..###################################", "...##################################",
    ".......###...........................",
};

// A validity line's 3 of heavy print whose box holds a column or two of the
// 0 before it, closing its bays on the left (12.03 read 12.08), and an 8
// of the same weight beside such a sliver.
const std::vector<std::string> kThreeBesideASliver = {
    "....#########....", "..#############..", ".###############.", "################.", "######.....######",
    "#...........#####", "#...........#####", "#...........#####", "#...........#####", "##.........######",
    "##........######.", "##...##########..", "##..##########...", "##..##########...", "##..###########..",
    "##...###########.", "##.........######", "##..........#####", "##...........####", "#............####",
    "#............####", "#............####", "#...........#####", "####.......######", "#################",
    "################.", ".##############..", "...##########....",
};
const std::vector<std::string> kEightBesideASliver = {
    "...............###......", "......##############....", ".....################...", "....##################..",
    "#...########...########.", "#..#######.......######.", "#..######........######.", "#..######........######.",
    "#..#######.......######.", "#...#######.....######..", "#...##################..", "#....#################..",
    "#....################...", "#....#################..", "#...##################..", "#..####################.",
    "#..#######......########", "#..######........#######", "#.######..........######", "#.######..........######",
    "#.#######.........######", "#.########......########", "...#####################", "....###################.",
    ".....#################..", "........############....",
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

// The shape test on ink alone, as the validity line's shape reading makes
// it where the classifier ranks an 8 before a 3 (2003.01.17 read 2008).
TEST(AddressDigitShapesTest, ThreeBaysTellAHeavyThreeFromAnEight) {
  struct Case {
    const char* what;
    const std::vector<std::string>* drawn;
    bool three;
  } cases[] = {
      {"a heavy 3, bays of two and three rows", &kHeavyThree, true},
      {"a 3 of bays a row each, its arm in from the left", &kOneRowBayThree, true},
      {"a heavy 8", &kHeavyEight, false},
      {"an 8 notched in a row above and below", &kNotchedEight, false},
  };
  for (const Case& c : cases) {
    LabelLine line(40, 40);
    Draw(line, *c.drawn, 2);
    const int right = 2 + static_cast<int>(c.drawn->front().size()) - 1;
    EXPECT_EQ(ThreeBays(line.px.data(), line.width, 2, 0, right, 39), c.three) << c.what;
  }
}

// An address line's records read 8 with 3 next: the bays decide; so do a
// validity line's once it reads as a date (a start's eight digits or more,
// or a back's two dates, sixteen), but not a number's, whose check digit
// weighs its own; a number of the old form, fifteen digits, holds none.
TEST(AddressDigitShapesTest, AnEightWithBaysOfAThreeOnAnAddressOrDateLineIsTheThree) {
  struct Case {
    const char* what;
    const std::vector<std::string>* drawn;
    bool address_line, date_line;
    int digits;  // the line's digits, the one in doubt among them
    int second;
    bool three;
  } cases[] = {
      {"a heavy 3 read 8", &kHeavyThree, true, false, 1, DigitClass(3), true},
      {"an 8 read 8", &kHeavyEight, true, false, 1, DigitClass(3), false},
      {"not an address line", &kHeavyThree, false, false, 1, DigitClass(3), false},
      {"3 not next among the candidates", &kHeavyThree, true, false, 1, DigitClass(0), false},
      {"a start's year on a date line", &kHeavyThree, false, true, 8, DigitClass(3), true},
      {"a start and its span", &kHeavyThree, false, true, 10, DigitClass(3), true},
      {"an 8 of a date read 8", &kHeavyEight, false, true, 8, DigitClass(3), false},
      {"a date line of too few digits for a date", &kHeavyThree, false, true, 7, DigitClass(3), false},
      {"the number below the dates", &kHeavyThree, false, true, 18, DigitClass(3), false},
      {"a number read one digit short", &kHeavyThree, false, true, 17, DigitClass(3), false},
      {"a number of the old form", &kHeavyThree, false, true, 15, DigitClass(3), true},
      {"an 8 of a number of the old form", &kHeavyEight, false, true, 15, DigitClass(3), false},
      {"a back's two dates read whole", &kHeavyThree, false, true, 16, DigitClass(3), true},
      {"an 8 notched in a row above and below", &kNotchedEight, true, false, 1, DigitClass(3), false},
      {"a 3 of bays a row each, on a back's dates", &kOneRowBayThree, false, true, 16, DigitClass(3), true},
      {"a 3 of bays a row each, on an address line", &kOneRowBayThree, true, false, 1, DigitClass(3), true},
      {"a date of no date line", &kHeavyThree, false, false, 8, DigitClass(3), false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(80, 40);
    line.Attach(ctx, classifier);
    ctx.line.address_line = c.address_line;
    ctx.line.date_line = c.date_line;
    Draw(line, *c.drawn, 2);
    CharRecord& r = ctx.line.records.records[0];
    r.left = 2;
    r.top = 2;
    r.width = 26;
    r.height = static_cast<uint16_t>(c.drawn->size());
    r.classes.fill(-1);
    r.scores.fill(kUnclassifiedScore);
    r.classes[0] = static_cast<int16_t>(DigitClass(8));
    r.classes[1] = static_cast<int16_t>(c.second);
    r.scores[0] = 44;
    r.scores[1] = 44;
    // The line's other digits: 1s without ink of their own to weigh.
    for (int k = 1; k < c.digits; ++k) {
      CharRecord& one = ctx.line.records.records[static_cast<std::size_t>(k)];
      one.classes.fill(-1);
      one.classes[0] = static_cast<int16_t>(DigitClass(1));
      one.width = 0;
    }
    ctx.line.records.count = c.digits;
    EXPECT_EQ(SettleThreesReadAsEights(ctx), c.three ? 1 : 0) << c.what;
    EXPECT_EQ(r.classes[0], c.three ? DigitClass(3) : DigitClass(8)) << c.what;
  }
}

// An ID number's 3s read as 8 are left while its check holds: it fails
// with them, and the 8s of a 3's ink become 3s when that, and nothing else
// among them, makes it hold (130102195904217393 read ...217898).
TEST(AddressDigitShapesTest, ANumbersEightsOfAThreesInkAreThreesWhenTheCheckThenHolds) {
  struct Case {
    const char* what;
    const char* read;
    const std::vector<std::string>* drawn;  // the ink of the records at 15 and 17
    const char* settled;
  } cases[] = {
      {"both 3s read 8", "130102195904217898", &kHeavyThree, "130102195904217393"},
      {"the check holds as read", "130102195904217895", &kHeavyThree, "130102195904217895"},
      {"no choice of 3s makes the check hold", "130102195904217890", &kHeavyThree, "130102195904217890"},
      {"8s of an 8's ink", "130102195904217898", &kHeavyEight, "130102195904217898"},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(80, 40);
    line.Attach(ctx, classifier);
    ctx.line.date_line = true;
    Draw(line, *c.drawn, 2);
    Draw(line, *c.drawn, 40);
    for (int k = 0; k < 18; ++k) {
      CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(k)];
      r.classes.fill(-1);
      r.scores.fill(kUnclassifiedScore);
      r.classes[0] = static_cast<int16_t>(DigitClass(c.read[k] - '0'));
      r.scores[0] = 44;
      r.width = 0;  // no ink of its own to weigh
      if (k != 15 && k != 17) continue;
      r.classes[1] = static_cast<int16_t>(DigitClass(3));
      r.scores[1] = 45;
      r.left = static_cast<uint16_t>(k == 15 ? 2 : 40);
      r.top = 2;
      r.width = static_cast<uint16_t>(c.drawn->front().size());
      r.height = static_cast<uint16_t>(c.drawn->size());
    }
    ctx.line.records.count = 18;
    SettleThreesReadAsEights(ctx);
    std::string settled;
    for (int k = 0; k < 18; ++k)
      for (int d = 0; d <= 9; ++d)
        if (ctx.line.records.records[static_cast<std::size_t>(k)].classes[0] == DigitClass(d))
          settled += static_cast<char>('0' + d);
    EXPECT_EQ(settled, c.settled) << c.what;
  }
}

// A neighbour's sliver at the box's left edge is no ink of the record's:
// past it a 3's bays stand open, and the 3, ranked low on ink whose bays
// the sliver closed, may be among the first five candidates; without a
// sliver it must stand next as before.
TEST(AddressDigitShapesTest, AThreeBesideItsNeighboursSliverIsTheThree) {
  struct Case {
    const char* what;
    const std::vector<std::string>* drawn;
    int rank;  // the 3's place among the candidates
    bool three;
  } cases[] = {
      {"a 3 beside a sliver, 3 fourth", &kThreeBesideASliver, 3, true},
      {"a 3 beside a sliver, 3 fifth", &kThreeBesideASliver, 4, true},
      {"a 3 beside a sliver, 3 sixth", &kThreeBesideASliver, 5, false},
      {"an 8 beside a sliver, 3 next", &kEightBesideASliver, 1, false},
      {"a 3 of no sliver, 3 fourth", &kHeavyThree, 3, false},
      {"a 3 of no sliver, 3 next", &kHeavyThree, 1, true},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(80, 40);
    line.Attach(ctx, classifier);
    ctx.line.date_line = true;
    Draw(line, *c.drawn, 2);
    CharRecord& r = ctx.line.records.records[0];
    r.left = 2;
    r.top = 2;
    r.width = static_cast<uint16_t>(c.drawn->front().size());
    r.height = static_cast<uint16_t>(c.drawn->size());
    r.classes.fill(-1);
    r.scores.fill(kUnclassifiedScore);
    const int others[] = {DigitClass(8), DigitClass(6), DigitClass(0), DigitClass(5), DigitClass(9), DigitClass(2)};
    for (int k = 0, o = 0; k < 6; ++k) {
      r.classes[static_cast<std::size_t>(k)] = static_cast<int16_t>(k == c.rank ? DigitClass(3) : others[o++]);
      r.scores[static_cast<std::size_t>(k)] = static_cast<int16_t>(40 + k);
    }
    // The line's other digits, a start's: 1s without ink of their own.
    for (int k = 1; k < 8; ++k) {
      CharRecord& one = ctx.line.records.records[static_cast<std::size_t>(k)];
      one.classes.fill(-1);
      one.classes[0] = static_cast<int16_t>(DigitClass(1));
      one.width = 0;
    }
    ctx.line.records.count = 8;
    EXPECT_EQ(SettleThreesReadAsEights(ctx), c.three ? 1 : 0) << c.what;
    EXPECT_EQ(r.classes[0], c.three ? DigitClass(3) : DigitClass(8)) << c.what;
  }
}

TEST(AddressDigitShapesTest, ADroopedSixHasNoCounterAboveItsLoopAZeroARingFromTheTop) {
  LabelLine line(70, 42);
  Draw(line, kDroopedSix, 2);
  Draw(line, kHeavyZero, 40);
  EXPECT_EQ(FirstCounterRow(line.px.data(), line.width, 2, 2, 29, 38), 2 + 18);
  EXPECT_EQ(FirstCounterRow(line.px.data(), line.width, 40, 2, 63, 25), 2 + 3);
  EXPECT_EQ(FirstCounterRow(line.px.data(), line.width, 31, 0, 38, 41), -1);
}

TEST(AddressDigitShapesTest, ASixIsOpenOnTheRightAboveItsMiddleAZeroNowhere) {
  LabelLine line(60, 40);
  Draw(line, kHeavySix, 2);
  Draw(line, kHeavyZero, 32);
  const RightBays six = RightBayRows(line.px.data(), line.width, 2, 0, 25, 39);
  EXPECT_GE(six.upper, kOpenSixRows);
  EXPECT_EQ(six.lower, 0);
  const RightBays zero = RightBayRows(line.px.data(), line.width, 32, 0, 55, 39);
  EXPECT_EQ(zero.upper + zero.lower, 0);
  const RightBays none = RightBayRows(line.px.data(), line.width, 27, 0, 31, 39);
  EXPECT_EQ(none.upper + none.lower, 0);
}

// An address line's records read 0 with a 6 among the candidates: open on
// the right above the middle and closed on the left below it, the 6.
TEST(AddressDigitShapesTest, AZeroOpenOnTheRightAboveOnAnAddressLineIsTheSix) {
  struct Case {
    const char* what;
    const std::vector<std::string>* picture;
    bool address_line;
    int six_rank;  // where 6 stands among the candidates; -1: not there
    bool six;
  } cases[] = {
      {"a heavy 6 read 0", &kHeavySix, true, 1, true},
      {"a heavy 6 read 0, 6 third", &kHeavySix, true, 2, true},
      {"a 6 open in one row, no counter above", &kDroopedSix, true, 1, true},
      {"a 0 read 0", &kHeavyZero, true, 1, false},
      {"a 5 read 0: open below on the left too", &kHeavyFive, true, 1, false},
      {"not an address line", &kHeavySix, false, 1, false},
      {"6 not among the candidates", &kHeavySix, true, -1, false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(60, 40);
    line.Attach(ctx, classifier);
    ctx.line.address_line = c.address_line;
    Draw(line, *c.picture, 2);
    CharRecord& r = ctx.line.records.records[0];
    r.left = 2;
    r.top = 2;
    r.width = static_cast<uint16_t>(c.picture->front().size());
    r.height = static_cast<uint16_t>(c.picture->size());
    r.classes.fill(-1);
    r.scores.fill(kUnclassifiedScore);
    r.classes[0] = static_cast<int16_t>(DigitClass(0));
    r.classes[1] = static_cast<int16_t>(DigitClass(8));
    r.classes[2] = static_cast<int16_t>(DigitClass(9));
    if (c.six_rank > 0) r.classes[static_cast<std::size_t>(c.six_rank)] = static_cast<int16_t>(DigitClass(6));
    for (std::size_t k = 0; k < 3; ++k) r.scores[k] = static_cast<int16_t>(160 + 10 * k);
    ctx.line.records.count = 1;
    EXPECT_EQ(SettleSixesReadAsZeros(ctx), c.six ? 1 : 0) << c.what;
    EXPECT_EQ(r.classes[0], c.six ? DigitClass(6) : DigitClass(0)) << c.what;
    if (c.six) {
      EXPECT_EQ(r.classes[1], DigitClass(0)) << c.what;  // the 0 next, the rest in their order
      EXPECT_EQ(r.scores[0], 160 + 10 * c.six_rank) << c.what;
    }
  }
}

// An address line's hanzi read poorly before what a number ends with, its
// ink two plain stems half its width apart: the two 1s of the number.
TEST(AddressDigitShapesTest, TwoJoinedStemsBeforeANumbersEndAreTwoOnes) {
  const int xuan = shared::ClassesOfText("萱")->front();
  const int zu = shared::ClassesOfText("组")->front();
  const int cun = shared::ClassesOfText("村")->front();
  struct Case {
    const char* what;
    const std::vector<std::string>* picture;
    bool address_line;
    int read, score, next;
    bool ones;
  } cases[] = {
      {"11 read 萱 before 组", &kJoinedOnes, true, xuan, 233, zu, true},
      {"not before what a number ends with", &kJoinedOnes, true, xuan, 233, cun, false},
      {"a hanzi read well", &kJoinedOnes, true, xuan, 150, zu, false},
      {"not an address line", &kJoinedOnes, false, xuan, 233, zu, false},
      {"a unit word itself", &kJoinedOnes, true, zu, 233, zu, false},
      {"a bar across the stems", &kBarredStems, true, xuan, 233, zu, false},
      {"three stems", &kThreeStems, true, xuan, 233, zu, false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(90, 40);
    line.Attach(ctx, classifier);
    ctx.line.address_line = c.address_line;
    Draw(line, *c.picture, 2);
    const auto set = [](CharRecord& r, int left, int width, int cls, int score) {
      r.left = static_cast<uint16_t>(left);
      r.top = 2;
      r.width = static_cast<uint16_t>(width);
      r.height = 31;
      r.classes.fill(-1);
      r.scores.fill(kUnclassifiedScore);
      r.classes[0] = static_cast<int16_t>(cls);
      r.scores[0] = static_cast<int16_t>(score);
    };
    set(ctx.line.records.records[0], 2, 37, c.read, c.score);
    set(ctx.line.records.records[1], 40, 33, c.next, 91);
    ctx.line.records.count = 2;
    EXPECT_EQ(SettleOnesReadAsHanzi(ctx), c.ones ? 1 : 0) << c.what;
    const CharRecordList& list = ctx.line.records;
    ASSERT_EQ(list.count, c.ones ? 3 : 2) << c.what;
    if (!c.ones) {
      EXPECT_EQ(list.records[0].classes[0], c.read) << c.what;
      continue;
    }
    // Cut between the stems (columns 12 and 29 of the picture): each 1
    // keeps its own stem, the two together the record's columns.
    EXPECT_EQ(list.records[0].classes[0], DigitClass(1));
    EXPECT_EQ(list.records[1].classes[0], DigitClass(1));
    EXPECT_EQ(list.records[2].classes[0], c.next);
    EXPECT_EQ(list.records[0].left, 2);
    EXPECT_GT(list.records[1].left, 2 + 14);
    EXPECT_LT(list.records[1].left, 2 + 27);
    EXPECT_EQ(list.records[0].width + list.records[1].width, 37);
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
