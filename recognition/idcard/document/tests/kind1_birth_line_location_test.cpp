// Which of a kind-1 front's read lines the field rules take for the birth
// line, on hand-made read lines: label pieces, misread years and date marks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"

namespace mirrit::idcard::testing {
namespace {

// Pieces of the pale label 出生 read as "1"s before the year, short and set
// apart from it, are no digits of the date; a date read whole stays.
TEST(FieldLocationTest, BirthLabelPiecesBeforeTheYear) {
  struct Case {
    const char* name;
    std::vector<Cell> label;
    const char* birth;
  } cases[] = {
      {"two pieces", {{"1", 402, 408, 499, 519}, {"1", 440, 446, 503, 519}}, "1920/7/1"},
      {"one piece", {{"1", 440, 446, 503, 519}}, "1920/7/1"},
      {"the label whole", Cells("出生", 412), "1920/7/1"},
  };
  for (const Case& c : cases) {
    auto lines = Card(113);
    lines[2] = Line(Join(c.label, Cells("1920年7月1日", 512)), 489, 526);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.birth_date), c.birth) << c.name;
  }
}

// A birth line whose year's first digit joined the pale label 出生 (生1
// read 口) is known by its date marks, though the sex line above, its
// labels broken into strokes read as 1s, holds more narrow cells: the
// date goes with neither the sex nor the address (whose label is read as
// a piece, 广, so that nothing else tells where it starts).
TEST(FieldLocationTest, BirthLineKnownByItsDateMarks) {
  auto lines = Card(113);
  lines[1] = Line({{"1", 427, 429},
                   {"1", 442, 445},
                   {"1", 469, 474},
                   {"1", 479, 481},
                   {"女", 532, 569},
                   {"1", 677, 681},
                   {"1", 689, 705},
                   {"1", 718, 722},
                   {"1", 725, 730},
                   {"赫", 802, 841},
                   {"哲", 846, 883}},
                  554, 592);
  lines[2] = Line({{"十", 426, 450},
                   {"口", 472, 549},
                   {"9", 554, 574},
                   {"7", 579, 598},
                   {"5", 604, 624},
                   {"年", 640, 677},
                   {"3", 694, 713},
                   {"月", 731, 763},
                   {"2", 785, 805},
                   {"日", 827, 854}},
                  489, 526);
  lines[3] = Line(Join({{"广", 441, 481}}, Cells("北京市海淀区中关村大街", 532)), 424, 463);
  const IdCardFields f = Located(lines);
  EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  EXPECT_EQ(Utf8Of(f.sex), "女");
  EXPECT_EQ(Utf8Of(f.nation), "赫哲");
}

// A birth line whose year heavy print ran together into hanzi (1955 read
// 坐翳) or whose serifed 1s read 土 in a box wider than a digit's is known
// by its 年, 月 and 日 with the month's and the day's digits between them.
// Taken for no birth line, it left the address to be found by its place
// units, and the address's first line, with one unit only (自治区), was
// lost.
TEST(FieldLocationTest, BirthLineKnownByItsMonthAndDay) {
  struct Case {
    const char* what;
    std::vector<Cell> birth;
    const char* address;
  } cases[] = {
      {"serifed 1s read 土 in wide boxes",
       {{"土", 509, 536, 483, 518},
        {"9", 539, 566},
        {"5", 570, 598},
        {"土", 602, 628, 483, 518},
        {"年", 642, 690},
        {"6", 704, 731},
        {"月", 746, 785},
        {"土", 808, 835, 484, 519},
        {"8", 837, 866},
        {"日", 885, 921}},
       "新疆维吾尔自治区和田地区和田市伊里其乡幸"},
      {"the year run into two hanzi",
       {{"坐", 510, 545},
        {"翳", 545, 615},
        {"年", 623, 673},
        {"9", 682, 710},
        {"月", 719, 759},
        {"8", 777, 806},
        {"日", 820, 855}},
       "新疆维吾尔自治区和田地区和田市伊里其乡幸"},
  };
  for (const Case& c : cases) {
    auto lines = Card(113);
    lines[2] = Line(c.birth, 479, 523);
    lines[3] = Line(Cells("新疆维吾尔自治区和田", 508), 400, 446);
    lines[4] = Line(Cells("地区和田市伊里其乡幸", 506), 344, 390);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.address), c.address) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
