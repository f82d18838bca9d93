#include "recognition/idcard/segmentation/enclosure_middle_stroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {
namespace {

// Glyphs drawn row by row ('#' ink) at column 10, row 5 of a line 60 wide.
using Glyph = std::vector<std::string>;

// 田 above 心: the middle stroke runs down to the floor.
const Glyph kSi = {
    "####################", "##.......##.......##", "##.......##.......##", "##.......##.......##",
    "####################", "##.......##.......##", "##.......##.......##", "##.......##.......##",
    "##.......##.......##", "####################", "....................", "..#.....#...........",
    "..#......#......#...", ".#...#....#......#..", ".#...#........#...#.", "#....#.........#....",
    ".....#..........#...", ".....##########.....",
};
// 因 above 心: 大's legs part above the floor.
const Glyph kEn = {
    "####################", "##.......##.......##", "##.......##.......##", "####################",
    "##.......##.......##", "##......#..#......##", "##.....#....#.....##", "##....#......#....##",
    "##...#........#...##", "####################", "....................", "..#.....#...........",
    "..#......#......#...", ".#...#....#......#..", ".#...#........#...#.", "#....#.........#....",
    ".....#..........#...", ".....##########.....",
};
// No enclosure of three strokes across: a glyph of other shape.
const Glyph kOther = {
    "....######..........", "..##......##........", ".#..........#.......", "#............#......",
    "#............#......", "#............#......", ".#..........#.......", "..##......##........",
    "....######..........", "....................", "..#.....#...........", "..#......#......#...",
    ".#...#....#......#..", ".#...#........#...#.", "#....#.........#....", ".....#..........#...",
    ".....##########.....", "....................",
};

int ClassOf(const char* utf8) { return (*shared::ClassesOfText(utf8))[0]; }

// On the name line a record read 思 or 恩 with the other as its next
// candidate takes the one its enclosure shows: 田's middle stroke down to
// the floor, 因's legs parted above it. A glyph without such an enclosure,
// another line, or another pair of candidates keeps what was read.
TEST(EnclosureMiddleStrokeTest, SiAndEnToldApartByTheEnclosuresMiddle) {
  const int si = ClassOf("思"), en = ClassOf("恩"), xi = ClassOf("息");
  struct Case {
    const char* what;
    const Glyph* glyph;
    int first, second;
    bool name_line;
    int want;
  } cases[] = {
      {"田 read 恩", &kSi, en, si, true, si},
      {"因 read 思", &kEn, si, en, true, en},
      {"田 read 思", &kSi, si, en, true, si},
      {"田 read 恩 off the name line", &kSi, en, si, false, en},
      {"no enclosure, read 恩", &kOther, en, si, true, en},
      {"田 read 恩 beside 息", &kSi, en, xi, true, en},
  };
  for (const Case& c : cases) {
    LabelLine line(60, 30);
    for (std::size_t y = 0; y < c.glyph->size(); ++y)
      for (std::size_t x = 0; x < (*c.glyph)[y].size(); ++x)
        if ((*c.glyph)[y][x] == '#')
          line.Box(0, 10 + static_cast<int>(x), 5 + static_cast<int>(y), 10 + static_cast<int>(x),
                   5 + static_cast<int>(y));
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    line.Attach(ctx, classifier);
    ctx.line.name_line = c.name_line;
    AddRecord(ctx.line.records, 10, 5, 29, 5 + static_cast<int>(c.glyph->size()) - 1, c.first, 21);
    ctx.line.records.records[0].classes[1] = static_cast<int16_t>(c.second);
    ctx.line.records.records[0].scores[1] = 22;
    SettleSiAndEn(ctx);
    EXPECT_EQ(ctx.line.records.records[0].classes[0], c.want) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
