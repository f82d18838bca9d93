// What the kind-1 field rules make of an address's misread cells on
// hand-made read lines: digits read as hanzi, the words after a number,
// places and address words from the cells' candidates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"
#include "recognition/idcard/segmentation/candidate_rules.h"

namespace mirrit::idcard::testing {
namespace {

// Digits of an address read as hanzi standing in a digit's box: a serifed
// 1 read 土 or 上, a 7 read 丁 with its 7 among the candidates; a hanzi
// of a hanzi's box is kept, and so is one of a digit's box with no digit
// or a unit word in a digit's box.
TEST(FieldLocationTest, AddressDigitsReadAsHanzi) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"a 1 read 土 before 单", Join(Join(Cells("27号", 532), {{"土", 616, 634}}), Cells("单元", 638)),
       "北京市海淀区中关村大街27号1单元"},
      {"a 1 read 上 before digits", Join(Cells("27号", 532), Join({{"上", 616, 634}}, Cells("306室", 638))),
       "北京市海淀区中关村大街27号1306室"},
      {"a 7 read 丁 between digits", Join(Cells("27号1", 532), Join({{"丁", 638, 656, 0, 0, '7'}}, Cells("0室", 660))),
       "北京市海淀区中关村大街27号170室"},
      {"a 1 read 土 last on its line", Join(Cells("27号", 532), {{"土", 616, 634}}), "北京市海淀区中关村大街27号1"},
      {"a 1 read 二 before digits", Join(Cells("3单元", 532), Join({{"二", 616, 634}}, Cells("665室", 638))),
       "北京市海淀区中关村大街3单元1665室"},
      {"a 1 read 土, widened by spread ink", Join(Cells("光明街", 532), Join({{"土", 652, 682}}, Cells("20号", 686))),
       "北京市海淀区中关村大街光明街120号"},
      {"a 1 read 丑 before 号", Join(Cells("123", 532), Join({{"丑", 616, 634}}, Cells("号", 638))),
       "北京市海淀区中关村大街1231号"},
      {"a 1 read 尘 before a digit", Join(Cells("北京街", 532), Join({{"尘", 652, 672}}, Cells("0号", 676))),
       "北京市海淀区中关村大街北京街10号"},
      {"both 1s of 11 read 土 before 号",
       Join(Cells("小区", 532), Join({{"土", 616, 634}, {"土", 638, 656}}, Cells("号", 660))),
       "北京市海淀区中关村大街小区11号"},
      {"1s read 工 and 土 before digits",
       Join(Cells("5单元", 532), Join({{"工", 634, 652}, {"土", 656, 674}}, Cells("33室", 678))),
       "北京市海淀区中关村大街5单元1133室"},
      {"two hanzi of a digit's box beside no digit or unit",
       Join(Cells("光明", 532), Join({{"土", 616, 634}, {"土", 638, 656}}, Cells("街", 660))),
       "北京市海淀区中关村大街光明土土街"},
      {"a hanzi of a hanzi's box", Join(Cells("27号", 532), Join(Cells("上", 616), Cells("306室", 656))),
       "北京市海淀区中关村大街27号上306室"},
      {"a hanzi of a digit's box without a digit",
       Join(Cells("27号", 532), Join({{"刁", 616, 634}}, Cells("306室", 638))), "北京市海淀区中关村大街27号刁306室"},
      // A narrow serif 号 (30 columns beside a height of 41) has a 0 among
      // its candidates, and read as that 0 it joined the numbers beside it
      // (27号5单元 read 2705单元).
      {"a 号 of a digit's box between digits",
       Join(Cells("中山街27", 532), Join({{"号", 696, 714, 0, 0, '0'}}, Cells("5单元", 718))),
       "北京市海淀区中关村大街中山街27号5单元"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}

// A village's group number whose serifed 1 joins the 组 after it: read as
// 丝 and 且, or the pair read as one wide hanzi.
TEST(FieldLocationTest, VillageGroupOneJoinedToItsUnit) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"1组 read 丝且", Join(Cells("红星村", 532), Cells("丝且", 652)), "北京市海淀区中关村大街红星村1组"},
      {"11组 read 1丝且", Join(Cells("红星村1", 532), Cells("丝且", 672)), "北京市海淀区中关村大街红星村11组"},
      {"1组 read as one wide hanzi", Join(Cells("后李村", 532), {{"瑚", 652, 706}}), "北京市海淀区中关村大街后李村1组"},
      {"11组 read 1 and one wide hanzi", Join(Cells("东方村1", 532), {{"盥", 672, 726}}),
       "北京市海淀区中关村大街东方村11组"},
      {"a hanzi of the line's width", Join(Cells("后李村", 532), {{"瑚", 652, 692}}), "北京市海淀区中关村大街后李村瑚"},
      {"a wide hanzi after no village", Join(Cells("胜利路1", 532), {{"瑚", 672, 726}}),
       "北京市海淀区中关村大街胜利路1瑚"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}

// What heavy print makes of a 号 behind a number's digits, a speck read as
// a digit between two characters, and a digit's cut-off edge read as a 1.
TEST(FieldLocationTest, NumberMarkLookAlikes) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"考 last", Join(Cells("胜利路296", 532), Cells("考", 718)), "北京市海淀区中关村大街胜利路296号"},
      {"琴 before 楼", Join(Cells("小区22", 532), Cells("琴楼", 656)), "北京市海淀区中关村大街小区22号楼"},
      {"导 after a 1 read 土", Join(Cells("单元211", 532), Join({{"土", 678, 696}}, Cells("导", 700))),
       "北京市海淀区中关村大街单元2111号"},
      {"号 cut into 1 and 圭", Join(Cells("光明路149", 532), {{"1", 718, 730, 380, 406}, {"圭", 733, 755}}),
       "北京市海淀区中关村大街光明路149号"},
      {"1 and 圭 wider than a hanzi", Join(Cells("光明路149", 532), {{"1", 718, 730}, {"圭", 742, 778}}),
       "北京市海淀区中关村大街光明路1491圭"},
      {"考 after no digit", Cells("胜利路考", 532), "北京市海淀区中关村大街胜利路考"},
      {"考 in a digit's box", Join(Cells("胜利路29", 532), {{"考", 696, 714}}), "北京市海淀区中关村大街胜利路29考"},
      {"a speck read 1 between a digit and 号",
       Join(Cells("长江街8", 532), Join({{"4", 674, 692}, {"1", 693, 700, 390, 395}}, Cells("号", 702))),
       "北京市海淀区中关村大街长江街84号"},
      {"a sliver of a 3 read 1, touching it",
       Join(Cells("13号", 532), Join({{"3", 640, 663}, {"1", 663, 666, 376, 404}}, Cells("单元", 670))),
       "北京市海淀区中关村大街13号3单元"},
      {"a 1 of the digits' height touching a 3",
       Join(Cells("13号", 532), Join({{"3", 640, 663}, {"1", 663, 666}}, Cells("单元", 670))),
       "北京市海淀区中关村大街13号31单元"},
      {"a narrow 1 apart from the 3",
       Join(Cells("13号", 532), Join({{"3", 640, 663}, {"1", 667, 670, 376, 404}}, Cells("单元", 674))),
       "北京市海淀区中关村大街13号31单元"},
      {"a sliver of the hanzi before a number read 1, touching it",
       Join(Cells("小区", 532), Join({{"1", 608, 611}}, Cells("20号", 612))), "北京市海淀区中关村大街小区20号"},
      {"a 1 of half a digit's width touching the hanzi before it",
       Join(Cells("小区", 532), Join({{"1", 608, 617}}, Cells("20号", 621))), "北京市海淀区中关村大街小区120号"},
      {"a narrow 1 apart from the hanzi before it",
       Join(Cells("小区", 532), Join({{"1", 611, 614}}, Cells("20号", 615))), "北京市海淀区中关村大街小区120号"},
      {"a 1 of half a digit's width touching a 3",
       Join(Cells("13号", 532), Join({{"3", 640, 663}, {"1", 663, 675, 376, 404}}, Cells("单元", 679))),
       "北京市海淀区中关村大街13号31单元"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}

// 第一 whose 一 printed thin reads as a dash, and a 一 as wide as a hanzi
// after one: an address sets a dash only between digits.
TEST(FieldLocationTest, OrdinalOneReadAsADash) {
  struct Case {
    const char* what;
    const char* cells;
    const char* address;
  } cases[] = {
      {"a dash after 第", "银山路第-1号", "北京市海淀区中关村大街银山路第一1号"},
      {"a dash between digits", "银山路1-2号", "北京市海淀区中关村大街银山路1-2号"},
      {"a dash after another hanzi", "银山路-1号", "北京市海淀区中关村大街银山路-1号"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(Cells(c.cells, 532)), c.address) << c.what;
  // A 一 after a hanzi, as wide as the line's hanzi, read as a dash.
  EXPECT_EQ(AddressWithSecondLine(Join(Cells("里桥", 532), Join({{"-", 612, 648, 385, 390}}, Cells("63号", 652)))),
            "北京市海淀区中关村大街里桥一63号");
}

// A house number's two serifed 1s read as one hanzi of a digit's height
// beside a digit, or lower than the 号 right behind it; hanzi of the line's
// height, beside no digit or 号, or wider than two digits are kept.
TEST(FieldLocationTest, PairOfOnesReadAsOneHanzi) {
  const Cell two{"2", 694, 712, 369, 406};
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"直 before a digit", Join(Cells("黄河路", 532), Join({{"直", 652, 690, 370, 406}, two}, Cells("号", 716))),
       "北京市海淀区中关村大街黄河路112号"},
      {"且 after a digit",
       Join(Cells("黄河路", 532), Join({{"2", 652, 670, 369, 406}, {"且", 674, 712, 370, 406}}, Cells("号", 716))),
       "北京市海淀区中关村大街黄河路211号"},
      {"a hanzi higher than the digit",
       Join(Cells("黄河路", 532), Join({{"直", 652, 690, 362, 406}, two}, Cells("号", 716))),
       "北京市海淀区中关村大街黄河路直2号"},
      {"a hanzi wider than two digits",
       Join(Cells("黄河路", 532), Join({{"直", 632, 690, 370, 406}, two}, Cells("号", 716))),
       "北京市海淀区中关村大街黄河路直2号"},
      {"beside no digit", Cells("正直路8号", 532), "北京市海淀区中关村大街正直路8号"},
      {"且 before 号, lower than it", Join(Cells("团结路", 532), Join({{"且", 652, 690, 372, 406}}, Cells("号", 694))),
       "北京市海淀区中关村大街团结路11号"},
      {"且 of 号's height before it", Join(Cells("团结路", 532), Join({{"且", 652, 690}}, Cells("号", 694))),
       "北京市海淀区中关村大街团结路且号"},
      {"竹 before 号, no higher than the line's digits and their tenth",
       Join(Join(Cells("小区", 532), Join({{"竹", 612, 648, 371, 406}}, Cells("号楼", 652))),
            Join({{"3", 732, 750, 371, 406}}, Cells("单元", 754))),
       "北京市海淀区中关村大街小区11号楼3单元"},
      {"竹 before 号 on a line without digits",
       Join(Cells("小区", 532), Join({{"竹", 612, 648, 371, 406}}, Cells("号", 652))),
       "北京市海淀区中关村大街小区竹号"},
      {"竹 before 号, higher than the line's digits",
       Join(Join(Cells("小区", 532), Join({{"竹", 612, 648}}, Cells("号楼", 652))),
            Join({{"3", 732, 750, 375, 406}}, Cells("单元", 754))),
       "北京市海淀区中关村大街小区竹号楼3单元"},
      {"且 before 号 wider than the line's hanzi",
       Join(Cells("团结路", 532), Join({{"且", 652, 700, 372, 406}}, Cells("号", 704))),
       "北京市海淀区中关村大街团结路且号"},
      {"且 lower than the line before another hanzi",
       Join(Cells("团结路", 532), Join({{"且", 652, 690, 372, 406}}, Cells("村", 694))),
       "北京市海淀区中关村大街团结路且村"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}

// A house number's first digits, two 1s, last on their line and read as one
// hanzi, the number going on at the next line's start.
TEST(FieldLocationTest, PairOfOnesEndingItsLine) {
  struct Case {
    const char* what;
    std::vector<Cell> second;
    std::vector<Cell> third;
    const char* address;
  } cases[] = {
      {"笪 lower than the hanzi before it, 6号 below",
       Join(Cells("和平路", 532), {{"笪", 652, 693, 372, 402}}), Cells("6号", 532),
       "北京市海淀区中关村大街和平路116号"},
      {"笪 of the line's height", Join(Cells("和平路", 532), {{"笪", 652, 693}}), Cells("6号", 532),
       "北京市海淀区中关村大街和平路笪6号"},
      {"笪 wider than the line's hanzi", Join(Cells("和平路", 532), {{"笪", 652, 700, 372, 402}}), Cells("6号", 532),
       "北京市海淀区中关村大街和平路笪6号"},
      {"no digit at the next line's start", Join(Cells("和平路", 532), {{"笪", 652, 693, 372, 402}}),
       Cells("村6号", 532), "北京市海淀区中关村大街和平路笪村6号"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithLines(c.second, c.third), c.address) << c.what;
}

// A district one character from several of its city's: the one whose
// character is among the misread cell's next candidates.
TEST(FieldLocationTest, DistrictFromTheCellsCandidates) {
  const auto address = [](const std::vector<Cell>& cells) {
    auto lines = Card(113);
    lines[3] = Line(Join(Cells("住址", 412), cells), 424, 463);
    lines[4] = Line(Cells("53号", 532), 368, 406);
    IdCardFields f{};
    CardReadingState state;
    LocateFields(lines.data(), static_cast<int>(lines.size()), f, state);
    return Utf8Of(f.address);
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"西 among 南's candidates", WithCandidates("天津市河", "南", "两雨眄西", "区胜利路"), "天津市河西区胜利路53号"},
      {"the first character", WithCandidates("天津市", "两", "雨河南", "西区胜利路"), "天津市河西区胜利路53号"},
      {"no district's character among them", WithCandidates("天津市河", "南", "两雨眄", "区胜利路"),
       "天津市河南区胜利路53号"},
      {"two districts' characters", WithCandidates("天津市河", "南", "两东西", "区胜利路"), "天津市河南区胜利路53号"},
      {"a district read right", WithCandidates("天津市", "南", "两西", "开区胜利路"), "天津市南开区胜利路53号"},
      {"no 区 behind", WithCandidates("天津市河", "南", "两西", "路"), "天津市河南路53号"},
      {"no city of the table before", WithCandidates("河北省保定市河", "南", "西", "区胜利路"),
       "河北省保定市河南区胜利路53号"},
  };
  for (const Case& c : cases) EXPECT_EQ(address(c.cells), c.address) << c.what;
}

// A character of 建设 or 街道 read as a look-alike beside the word's other
// character takes the word's when its candidates hold it.
TEST(FieldLocationTest, AddressWordFromTheCellsCandidates) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"设 read 没", WithCandidates("建", "没", "投设", "路8号"), "北京市海淀区中关村大街建设路8号"},
      {"建 read 健", WithCandidates("", "健", "建", "设路8号"), "北京市海淀区中关村大街建设路8号"},
      {"道 read 遭", WithCandidates("人民街", "遭", "遇道", "8号"), "北京市海淀区中关村大街人民街道8号"},
      {"没 without 设 among its candidates", WithCandidates("建", "没", "投", "路8号"),
       "北京市海淀区中关村大街建没路8号"},
      {"no 建 before", WithCandidates("新", "没", "设", "路8号"), "北京市海淀区中关村大街新没路8号"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}

// A hanzi after a house number's digit that is no word following a number
// (幢 read 幅, 室 read 富 where heavy ink fills their strokes) takes the
// first of its candidates that is one.
TEST(FieldLocationTest, AfterNumberWordFromTheCellsCandidates) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* address;
  } cases[] = {
      {"幢 read 幅 between digits", WithCandidates("东村8", "幅", "帽幢", "4单元"),
       "北京市海淀区中关村大街东村8幢4单元"},
      {"室 read 富 last", WithCandidates("单元1247", "富", "室宣", ""), "北京市海淀区中关村大街单元1247室"},
      {"a word read as printed", WithCandidates("小区3", "幢", "幅", "2单元"), "北京市海淀区中关村大街小区3幢2单元"},
      {"no such word among its candidates", WithCandidates("东村8", "幅", "帽帼", "4单元"),
       "北京市海淀区中关村大街东村8幅4单元"},
      {"after no digit", WithCandidates("东村", "幅", "幢", "4单元"), "北京市海淀区中关村大街东村幅4单元"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithSecondLine(c.cells), c.address) << c.what;
}
// A house number's last digits, two 1s wrapped onto the next line's start
// with their 号 and read as one hanzi there: taken after a digit ending
// the line before, lower than the 号 and no wider than a quarter over it,
// a look-alike of the pair read or among the cell's candidates.
TEST(FieldLocationTest, PairOfOnesWrappedBeforeTheirMark) {
  const Cell hao{"号", 590, 630};
  struct Case {
    const char* what;
    std::vector<Cell> second;
    Cell pair;
    const char* address;
  } cases[] = {
      {"a pair look-alike among the candidates",
       Cells("中山路3", 532),
       {"复", 532, 576, 307, 341, '\0', "堂量笪"},
       "北京市海淀区中关村大街中山路311号"},
      {"read as a pair look-alike",
       Cells("中山路3", 532),
       {"直", 532, 576, 307, 341},
       "北京市海淀区中关村大街中山路311号"},
      {"no pair look-alike among the candidates",
       Cells("中山路3", 532),
       {"复", 532, 576, 307, 341, '\0', "堂量"},
       "北京市海淀区中关村大街中山路3复号"},
      {"of the 号's height",
       Cells("中山路3", 532),
       {"复", 532, 576, 0, 0, '\0', "堂量笪"},
       "北京市海淀区中关村大街中山路3复号"},
      {"wider than a quarter over the 号",
       Cells("中山路3", 532),
       {"复", 532, 584, 307, 341, '\0', "堂量笪"},
       "北京市海淀区中关村大街中山路3复号"},
      {"the line before ending with a hanzi",
       Cells("中山路", 532),
       {"复", 532, 576, 307, 341, '\0', "堂量笪"},
       "北京市海淀区中关村大街中山路复号"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithLines(c.second, {c.pair, hao}), c.address) << c.what;
}

// A unit's 单 before 元 read as another hanzi, alone behind the unit's
// number or joined to its serifed 1 into one wide hanzi behind 楼; the 元
// on the line or first on the next.
TEST(FieldLocationTest, UnitWordReadAsAnotherHanzi) {
  struct Case {
    const char* what;
    std::vector<Cell> second, third;
    const char* address;
  } cases[] = {
      {"挚 behind the unit's number", Cells("33号楼1挚元", 532), Cells("2386号", 532),
       "北京市海淀区中关村大街33号楼1单元2386号"},
      {"1单 read as one wide hanzi, 元 on the next line", Join(Cells("19号楼", 532), {{"弹", 656, 710}}),
       Cells("元230号", 532), "北京市海淀区中关村大街19号楼1单元230号"},
      {"a hanzi of the line's width behind 楼", Join(Cells("19号楼", 532), {{"弹", 656, 692}}), Cells("元230号", 532),
       "北京市海淀区中关村大街19号楼弹元230号"},
      {"a wide hanzi behind 楼 before no 元", Join(Cells("19号楼", 532), {{"弹", 656, 710}}), Cells("门230号", 532),
       "北京市海淀区中关村大街19号楼弹门230号"},
      {"a hanzi behind a digit before no 元", Cells("33号楼1挚", 532), Cells("2386号", 532),
       "北京市海淀区中关村大街33号楼1挚2386号"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressWithLines(c.second, c.third), c.address) << c.what;
}

// The left stroke of a unit's 单 cut off and read "1" behind the unit's
// number: short and reaching into the rest of 单 (read as it or as a
// look-alike) it is no digit; a 1 of its number's height, or one set
// apart from the 单, stays.
TEST(FieldLocationTest, UnitWordStrokeReadAsOne) {
  struct Case {
    const char* what;
    Cell one, rest;
    const char* address;
  } cases[] = {
      {"the rest read 节", {"1", 672, 684, 382, 406}, {"节", 680, 712}, "北京市海淀区中关村大街光明路3单元537室"},
      {"the rest read 单", {"1", 672, 684, 382, 406}, {"单", 680, 712}, "北京市海淀区中关村大街光明路3单元537室"},
      {"a 1 of the digits' height", {"1", 672, 684}, {"单", 680, 712}, "北京市海淀区中关村大街光明路31单元537室"},
      {"a short 1 apart from the 单",
       {"1", 672, 684, 382, 406},
       {"单", 688, 720},
       "北京市海淀区中关村大街光明路31单元537室"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddressWithSecondLine(Join(Join(Cells("光明路3", 532), {c.one, c.rest}), Cells("元537室", 724))),
              c.address)
        << c.what;
}

// A unit's 元 whose hooked right stroke was cut off and read "1" touching
// it, after 单 on its line or ending the line before: read as a hanzi with
// 元 among its candidates, the two no wider than a tenth over the line's
// other hanzi. A 1 apart from it, a cell without 元 among its candidates or
// a 元 after no 单 are kept.
TEST(FieldLocationTest, UnitWordYuanCutFromItsStroke) {
  const std::vector<Cell> number = {{"3", 582, 600}, {"7", 604, 622}, {"2", 626, 644}, {"号", 648, 692}};
  struct Case {
    const char* what;
    std::vector<Cell> second;
    Cell yuan, stroke;
    const char* address;
  } cases[] = {
      {"wrapped after 单",
       Cells("14号楼4单", 532),
       {"天", 532, 568, 0, 0, '\0', "夫元壳"},
       {"1", 568, 578},
       "北京市海淀区中关村大街14号楼4单元372号"},
      {"the stroke apart",
       Cells("14号楼4单", 532),
       {"天", 532, 568, 0, 0, '\0', "夫元壳"},
       {"1", 572, 578},
       "北京市海淀区中关村大街14号楼4单天1372号"},
      {"no 元 among the candidates",
       Cells("14号楼4单", 532),
       {"天", 532, 568, 0, 0, '\0', "夫壳"},
       {"1", 568, 578},
       "北京市海淀区中关村大街14号楼4单天1372号"},
      {"after no 单",
       Cells("14号楼4", 532),
       {"天", 532, 568, 0, 0, '\0', "夫元壳"},
       {"1", 568, 578},
       "北京市海淀区中关村大街14号楼4天1372号"},
      {"wider than the line's other hanzi",
       Cells("14号楼4单", 532),
       {"天", 520, 568, 0, 0, '\0', "夫元壳"},
       {"1", 568, 578},
       "北京市海淀区中关村大街14号楼4单天1372号"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddressWithLines(c.second, Join({c.yuan, c.stroke}, number)), c.address) << c.what;
  EXPECT_EQ(
      AddressWithSecondLine(Join(Join(Cells("4单", 532), {{"天", 594, 630, 0, 0, '\0', "夫元壳"}, {"1", 630, 640}}),
                                 {{"3", 644, 662}, {"号", 666, 710}})),
      "北京市海淀区中关村大街4单元3号")
      << "on the line of its 单";
}

// A card whose birth line was read past finding (its year and its month
// with 月 each run into hanzi): the address starts at the line behind the
// address label, whose 址 broke into strokes read as 1s,
// though that line alone holds a single unit word the place count takes;
// strokes without the label's 住 start no address.
TEST(FieldLocationTest, AddressBehindALabelBrokenIntoStrokes) {
  for (const bool broken : {true, false}) {
    auto lines = Card(113);
    lines[2] = Line(Join(Cells("出生", 412), Cells("鹤5土年鹏2日", 537)), 489, 526);
    lines[3] = Line(Join(Cells(broken ? "住11" : "11", 412), Cells("云南省迪庆藏族自治州德", 532)), 424, 463);
    lines[4] = Line(Cells("钦县奔子栏镇叶央村54号", 532), 368, 406);
    const std::string address = Utf8Of(Located(lines).address);
    EXPECT_EQ(address.rfind(broken ? "云南省迪庆" : "钦县", 0), 0u) << address;
  }
}

// A common street or estate name with one look-alike (友谊小区 read 友瞳小区)
// takes its character where the cell's glyph lies near it, as on newer
// fronts; far, without a glyph or with no street's word after it the cells
// stay as read.
TEST(FieldLocationTest, ACommonStreetNameWithOneLookAlike) {
  struct Case {
    const char* what;
    const char* read;  // the second line, its second cell the one weighed
    bool glyph;
    int root;  // the printed character's nearest sub-prototype
    const char* address;
  } cases[] = {
      {"谊 44 % farther than 瞳", "友瞳小区8号", true, 12, "北京市海淀区中关村大街友谊小区8号"},
      {"谊 300 % farther", "友瞳小区8号", true, 20, "北京市海淀区中关村大街友瞳小区8号"},
      {"no glyph", "友瞳小区8号", false, 12, "北京市海淀区中关村大街友瞳小区8号"},
      {"no street's word after it", "友瞳8号", true, 12, "北京市海淀区中关村大街友瞳8号"},
  };
  for (const Case& c : cases) {
    InstallFarModel();
    SetSubDistance(HanziClassOf("瞳"), 10);
    SetSubDistance(HanziClassOf("谊"), c.root);
    auto lines = Card(113);
    lines[4] = Line(Cells(c.read, 532), 368, 406);
    lines[4].line.has_glyph[1] = c.glyph;
    lines[4].line.glyphs[1] = QueryVector();
    EXPECT_EQ(Utf8Of(Located(lines).address), c.address) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
