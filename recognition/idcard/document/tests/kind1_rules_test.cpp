// How a kind-1 reading is scored, and which start dates send the validity
// line to be read again, cut apart or by its shape.
#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/document/kind1/address_number_reread.h"
#include "recognition/idcard/document/kind1/plausibility.h"
#include "recognition/idcard/document/kind1/validity_date_cells.h"
#include "recognition/idcard/document/kind1/validity_reread.h"
#include "recognition/idcard/document/kind1/validity_shape_reread.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {
namespace {

// Each character of `text` one record, its class the first candidate.
CharRecordList RecordsOfText(const char* text) {
  CharRecordList list;
  const auto classes = shared::ClassesOfText(text);
  EXPECT_TRUE(classes.has_value()) << text;
  if (!classes) return list;
  for (const int cls : *classes) {
    CharRecord& r = list.records[static_cast<std::size_t>(list.count++)];
    r = CharRecord{};
    r.classes.fill(-1);
    r.classes[0] = static_cast<int16_t>(cls);
  }
  return list;
}

// Which kind-1 lines are read again as an address holding a number out of
// form: each character of the text one record.
TEST(AddressNumberRereadTest, LinesOfAnAddressWhoseNumberEndsOutOfForm) {
  struct Case {
    const char* text;
    int accepted;
    bool reread;
  } cases[] = {
      {"黄花乡和平21沤14号楼", 3, true},
      {"文山壮族苗族自9舒11马关县", 4, true},
      {"黄花乡和平21沤14号楼", 2, false},  // the name, sex or birth line
      {"黄花乡和平小区14号楼3单元822号", 3, false},
      {"向阳街道山前村10号", 5, false},
      {"汶一34-2号", 3, false},
      {"1957年12月17日", 3, false},
      {"19920606-20年", 4, false},  // a validity line, its dots not read
      {"19920606-长期", 4, false},
      {"20120606-2032060薄", 5, false},
      {"64010457121797", 6, false},
      {"和平123456789沤区", 3, false},  // as many digits as a date
      {"12345沤区街", 3, false},        // more digits than hanzi
      // A place's name holding 月 after a hanzi is no date (月湖区 read
      // 月1胡区, 湖's 氵 read 1).
      {"江西省鹰潭市月1胡区交通街道", 3, true},
      {"江西省鹰潭市月湖区交通街道", 3, false},
      {"12月1胡区街道", 3, false},  // 月 after a digit: a date
      // A house number may hold more digits than its line holds hanzi; its
      // 号 tells it from a date (胜利路 read 腾11路, 利's 刂 read 11).
      {"腾11路231号", 4, true},
      {"胜利路231号", 4, false},
      {"腾11路231", 4, false},  // no number's word, more digits than hanzi
  };
  for (const Case& c : cases) {
    const CharRecordList list = RecordsOfText(c.text);
    EXPECT_EQ(AddressNumberOutOfForm(list, c.accepted), c.reread) << c.text << " " << c.accepted;
  }
}

// Which kind-1 lines are read again as an address for a digit in doubt:
// each character of the text one record, each 8 with a 3 (or a 0) next
// among its candidates, each 0 with a 6 (or a 9) third among them.
TEST(AddressNumberRereadTest, LinesOfAnAddressWithADigitInDoubt) {
  struct Case {
    const char* text;
    int accepted;
    bool in_doubt, reread;
  } cases[] = {
      {"号8单元854室", 5, true, true},  // a wrapped tail: as many digits as hanzi
      {"友谊小区28号楼1单元399号", 4, true, true},
      {"青年小区28号楼", 4, true, false},  // 年 as in a date
      {"胜利街64号8单元", 3, true, true},
      {"友谊小区28号楼1单元399号", 4, false, false},
      {"友谊小区28号楼1单元399号", 2, true, false},  // the name, sex or birth line
      {"青桥铺村30号", 4, true, true},
      {"青桥铺村30号", 4, false, false},
      {"1958年12月8日", 3, true, false},
      {"20080924-长期", 5, true, false},
      {"和平8沤区", 3, true, false},  // its number out of form instead
      {"胜利街88", 3, true, false},    // no form after the number
      {"640104194002075358号", 6, true, false},
  };
  const auto eight = static_cast<int16_t>(shared::DigitClass(8));
  const auto zero = static_cast<int16_t>(shared::DigitClass(0));
  for (const Case& c : cases) {
    CharRecordList list = RecordsOfText(c.text);
    for (int k = 0; k < list.count; ++k) {
      CharRecord& r = list.records[static_cast<std::size_t>(k)];
      if (r.classes[0] == eight) r.classes[1] = static_cast<int16_t>(shared::DigitClass(c.in_doubt ? 3 : 0));
      if (r.classes[0] == zero) r.classes[2] = static_cast<int16_t>(shared::DigitClass(c.in_doubt ? 6 : 9));
    }
    EXPECT_EQ(AddressDigitInDoubt(list, c.accepted), c.reread) << c.text << " " << c.accepted;
  }
}

// Which kind-1 lines the line reader found holding digits run together
// into a hanzi where a number stands are read again as an address: a line
// after the first three, of fewer digits than a date, holding what a
// number ends with (a validity line's label pieces beside its digits hold
// none).
TEST(AddressNumberRereadTest, LinesOfAnAddressWithANumberCellInDoubt) {
  struct Case {
    const char* text;
    int accepted;
    bool in_doubt, reread;
  } cases[] = {
      {"单元螂室", 5, true, true},
      {"友谊小区月1号楼1单元1954号", 4, true, true},  // 17号 read 月1号
      {"友谊小区月1号楼1单元1954号", 4, false, false},
      {"友谊小区月1号楼1单元1954号", 2, true, false},  // the name, sex or birth line
      {"琴1政疆1虫斟0813匆年", 5, true, false},        // no number's word
      {"640104194002075358号", 6, true, false},
  };
  for (const Case& c : cases) {
    const CharRecordList list = RecordsOfText(c.text);
    EXPECT_EQ(AddressNumberCellInDoubt(list, c.accepted, c.in_doubt), c.reread) << c.text << " " << c.accepted;
  }
}

// Which kind-1 lines are read again as an address for a last hanzi joined
// to the number wrapped after it: each character of the text one record 40
// columns wide, the last `last_width`.
TEST(AddressNumberRereadTest, LinesOfAnAddressEndingInAJoinedHanzi) {
  struct Case {
    const char* text;
    int last_width;
    int accepted;
    bool reread;
  } cases[] = {
      {"广东省清远市清城区新华小郾", 59, 3, true},
      {"广东省清远市清城区新华小郾", 55, 3, false},  // under 1.4 of the line's hanzi
      {"广东省清远市清城区新华小区", 40, 3, false},
      {"广东省清远市清城区新华小郾", 59, 2, false},  // the name, sex or birth line
      {"1958年12月8日", 59, 3, false},               // a date
      {"小区28号楼1单元39", 59, 4, false},           // ends with a digit
      {"有效期限19900901竿", 59, 5, false},          // a validity line
      {"小区竿", 59, 4, false},                      // too few hanzi to measure
  };
  for (const Case& c : cases) {
    CharRecordList list = RecordsOfText(c.text);
    for (int k = 0; k < list.count; ++k) list.records[static_cast<std::size_t>(k)].width = 40;
    list.records[static_cast<std::size_t>(list.count - 1)].width = static_cast<uint16_t>(c.last_width);
    EXPECT_EQ(AddressEndJoined(list, c.accepted), c.reread) << c.text << " " << c.last_width << " " << c.accepted;
  }
}

// Which kind-1 lines are read again as an address for a last digit cut in
// two at the line's end, its piece read as a letter: each character of
// the text one record 46 columns wide, the last `last_width`.
TEST(AddressNumberRereadTest, LinesOfAnAddressEndingInADigitsPiece) {
  struct Case {
    const char* text;
    int last_width;
    int accepted;
    bool reread;
  } cases[] = {
      {"南辛庄街道友谊街11C", 9, 4, true},    // 17 read 1 1 C
      {"南辛庄街道友谊街11C", 23, 4, false},  // half the line's hanzi: a whole letter
      {"南辛庄街道友谊街11C", 9, 2, false},   // the name, sex or birth line
      {"南辛庄街道友谊街C", 9, 4, false},     // no digit before it
      {"南辛庄街道友谊街117", 9, 4, false},   // a digit last
      {"南辛庄街道友谊街C1", 9, 4, false},    // a letter before the last digit
      {"1958年12月1C", 9, 3, false},          // a date
      {"号4单元1314C", 9, 5, false},          // more digits than hanzi
      {"街道1C", 9, 4, false},                // too few hanzi to measure
  };
  for (const Case& c : cases) {
    CharRecordList list = RecordsOfText(c.text);
    for (int k = 0; k < list.count; ++k) list.records[static_cast<std::size_t>(k)].width = 46;
    list.records[static_cast<std::size_t>(list.count - 1)].width = static_cast<uint16_t>(c.last_width);
    EXPECT_EQ(AddressEndsWithDigitPiece(list, c.accepted), c.reread)
        << c.text << " " << c.last_width << " " << c.accepted;
  }
}

TEST(PlausibilityTest, ScoresTheShapeOfEachField) {
  struct Case {
    const char* name;
    const char* birth;
    const char* number;
    const char* sex;
    int score;
  } cases[] = {
      {"张三丰", "1980-02-15", "110105198002151232", "男", 3 + 1 + 4 + 1 + 1},
      {"", "", "", "", 1},    // an empty nation counts
      {"张", "", "", "", 1},  // one character is no name
      {"张三", "", "", "男", 3 + 1 + 1},
      {"", "", "1234567890", "", 1},  // ten characters are no number
      {"", "19800215", "", "", 1 + 1},
  };
  for (const Case& c : cases) {
    IdCardFields f{};
    SetUtf8(f.name, c.name);
    SetUtf8(f.birth_date, c.birth);
    SetUtf8(f.id_number, c.number);
    SetUtf8(f.sex, c.sex);
    EXPECT_EQ(PlausibilityScore(f), c.score) << c.name << "|" << c.birth << "|" << c.number;
  }
  IdCardFields f{};
  SetUtf8(f.valid_span, "10");
  SetUtf8(f.address, "北京");
  SetUtf8(f.nation, "汉族汉族汉族汉族");  // seven characters or more score nothing
  EXPECT_EQ(PlausibilityScore(f), 2);
}

// A start date as the field rules store it names a day of the calendar, or
// is what joined digits leave of one (a month or day 0, a year 1200 or of
// two digits, a day its month does not hold): only then is the validity
// line read again with its joined digits cut apart.
TEST(ValidityRereadTest, StartDatesThatNameADay) {
  const struct {
    const char* date;
    bool day;
  } cases[] = {
      {"2004/05/28", true},
      {"1995/2/23", true},
      {"995/02/23", true},
      {"003/11/1", true},
      {"", false},
      {"2004/02/0", false},
      {"96/0/0", false},
      {"72/04/01", false},
      {"1200/05/8", false},
      {"2004/13/01", false},
      {"2004/05/32", false},
      {"2004/05/28x", false},
      {"970/2/10", true},  // a misread year of three digits stays a date: the reread does not mend it
      // A day the month does not hold names none.
      {"2011/4/31", false},
      {"2011/4/30", true},
      {"2003/02/30", false},
      {"2004/2/29", true},
      {"995/11/31", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadsAsCalendarDate(c.date), c.day) << c.date;
}

// Cells read as hanzi that touch one another on a dotted validity line are
// cut as one run of digits ("1994." read 磊 and 斟, its first 9 split
// between them); cells apart, the date's words and what reaches the span
// end a run.
TEST(ValidityRereadTest, TouchingCellsCutAsOneRun) {
  const std::vector<Cell> label = Cells("有效期限", 372, 28, 6);
  const struct {
    const char* what;
    std::vector<Cell> date;
    int end;  // the run's last cell, counted from the first after the label
  } cases[] = {
      {"1994. read as two hanzi side by side", {{"磊", 548, 581}, {"斟", 581, 649}, {"0", 657, 686}}, 1},
      {"a run of three, a column apart", {{"磊", 548, 581}, {"斟", 582, 649}, {"爱", 650, 700}}, 2},
      {"hanzi set apart", {{"磊", 548, 581}, {"斟", 589, 649}}, 0},
      {"a digit behind", {{"磊", 548, 581}, {"0", 581, 606}}, 0},
      {"the span's 年 behind", {{"爱", 800, 850}, {"年", 850, 890}}, 0},
      {"a hanzi reaching the span", {{"爱", 780, 850}, {"斟", 850, 870}}, 0},
  };
  const int first = static_cast<int>(label.size());
  for (const auto& c : cases) {
    const CardLineRecord l = Line(Join(label, c.date), 184, 230);
    EXPECT_EQ(TouchingRunEnd(l, first, 862), first + c.end) << c.what;
  }
}

// Where the span begins: behind the start's 日, or the 目 heavy serif
// print makes of it (else the widest gap behind the first digit, here the
// one before 受, the label's 1s reading as the first digits: the start's
// cells were then taken for the span's and never cut).
TEST(ValidityRereadTest, TheSpanBeginsBehindTheDaysWord) {
  const std::vector<Cell> label = {{"1", 486, 490}, {"1", 495, 499}, {"受", 535, 552}};
  const struct {
    const char* what;
    std::vector<Cell> date;
    int32_t span;
  } cases[] = {
      {"日", Join(Cells("度净市月29日", 586, 48, 0), Cells("长期", 887)), 887},
      {"日 read 目", Join(Cells("度净市月29目", 586, 48, 0), Cells("长期", 887)), 887},
      {"no day's word: the widest gap", Join(Cells("19931129", 586, 48, 2), Cells("长期", 887)), 887},
  };
  for (const auto& c : cases) {
    const CardLineRecord l = Line(Join(label, c.date), 165, 204);
    EXPECT_EQ(SpanStart(l), c.span) << c.what;
  }
}

// A 长 or 期 touching the digit behind it and standing on its rows is the
// year's digits run together (the 199 of 1997 read 期); the label's 期,
// apart from the date, and the span's words are words.
TEST(ValidityRereadTest, DigitsReadAsAWordOfTheSpan) {
  const struct {
    const char* what;
    std::vector<Cell> cells;
    int cell;
    bool digits;
  } cases[] = {
      {"199 read 期 before the 7", {{"期", 573, 644, 167, 202}, {"7", 645, 668, 167, 202}, {"年", 666, 711}}, 0, true},
      {"the label's 期 before the year", {{"期", 478, 512, 173, 210}, {"1", 530, 546, 175, 213}}, 0, false},
      {"the label's 期 touching a taller digit", {{"期", 500, 540, 176, 206}, {"1", 541, 556, 167, 206}}, 0, false},
      {"the span's 期", {{"日", 805, 836}, {"长", 878, 921}, {"期", 921, 963}}, 2, false},
      {"a 年 before a digit", {{"年", 646, 688, 167, 202}, {"1", 689, 700, 167, 202}}, 0, false},
  };
  for (const auto& c : cases) {
    const CardLineRecord l = Line(c.cells, 162, 207);
    EXPECT_EQ(DigitsReadAsSpanWord(l, c.cell), c.digits) << c.what;
  }
}

// The line read again after a cut keeps its first reading's cells outside
// the cut columns: reading the whole line once more joined the 19 of 1996
// into 重 once 1月 (read 钥) was cut apart.
TEST(ValidityRereadTest, TheCutCellsReadAgainInTheFirstReading) {
  const std::vector<Cell> first_cells = {{"1", 550, 566}, {"9", 566, 597},  {"9", 598, 621},
                                         {"6", 621, 646}, {"年", 646, 688}, {"钥", 689, 747},
                                         {"2", 754, 778}, {"0", 778, 802},  {"日", 805, 838}};
  const std::vector<Cell> again_cells = {{"重", 550, 597}, {"9", 598, 621}, {"6", 621, 646},
                                         {"年", 646, 688}, {"1", 689, 713}, {"月", 715, 747},
                                         {"2", 754, 778},  {"0", 778, 802}, {"日", 805, 838}};
  const CardLineRecord first = Line(first_cells, 167, 217), again = Line(again_cells, 167, 217);
  const CardLineRecord spliced = WithCellsFrom(first, again, 689, 747);
  EXPECT_EQ(spliced.Text(), korvan::text::Gbk("11999966年11月2200日"));
  ASSERT_EQ(spliced.Cells(), 10);
  EXPECT_EQ(spliced.L(5), 689);
  EXPECT_EQ(spliced.R(5), 713);
  EXPECT_EQ(spliced.L(6), 715);
  EXPECT_EQ(spliced.L(7), 754);
  EXPECT_EQ(spliced.line.digit[5], '1');
  // Columns where neither reading has a cell leave the line as it was.
  EXPECT_EQ(WithCellsFrom(first, again, 850, 900).Text(), first.Text());
}

// A line as long as a line can be takes no more cells: it stays as it was.
TEST(ValidityRereadTest, AFullLineTakesNoMoreCells) {
  std::vector<Cell> cells;
  for (int k = 0; k < kMaxLineCharacters; ++k) cells.push_back({"8", 10 + 30 * k, 30 + 30 * k});
  const CardLineRecord full = Line(cells, 10, 40);
  const CardLineRecord again = Line({{"1", 10, 18}, {"1", 21, 30}}, 10, 40);
  EXPECT_EQ(WithCellsFrom(full, again, 10, 30).Text(), full.Text());
}

// A validity line's digit width: its digits' own, or where touching print
// left no digit cell, two thirds of its tallest hanzi left of the span, the
// label's and the span's words as they are.
TEST(ValidityRereadTest, DigitWidthOfALineWithoutDigits) {
  const std::vector<Cell> label = Cells("有效期限", 379, 31, 6);
  const struct {
    const char* what;
    std::vector<Cell> rest;
    int32_t width;
  } cases[] = {
      {"1988.11.18 read as three hanzi",
       {{"黼", 558, 652, 193, 226}, {"笪", 662, 708, 193, 226}, {"重", 719, 766, 193, 226},
        {"长", 864, 906, 188, 231}, {"期", 906, 947, 188, 231}},
       22},
      {"digits read", Join(Cells("19881118", 558, 44, 2), Cells("长期", 864)), 22},
      {"two digits read, no measure",
       {{"黼", 558, 652, 193, 226}, {"1", 662, 675, 193, 226}, {"8", 680, 705, 193, 226},
        {"8", 707, 730, 193, 226}, {"长", 864, 906, 188, 231}, {"期", 906, 947, 188, 231}},
       22},
      {"only the span's words behind the label", {{"长", 864, 906, 188, 231}, {"期", 906, 947, 188, 231}}, 20},
  };
  for (const auto& c : cases) {
    const CardLineRecord l = Line(Join(label, c.rest), 192, 223);
    EXPECT_EQ(LineDigitWidth(l, 860), c.width) << c.what;
  }
}

// Where a dotted start begins: its line's first digit, or the first digit
// behind a gap a digit wide, what stands before it pieces of the label.
TEST(ValidityRereadTest, ADottedStartBeginsBehindTheLabelsPieces) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int first;
  } cases[] = {
      {"the start touching its label", Join(Cells("有效期限", 412), Cells("19900511", 572)), 4},
      {"限 read as two 1s", Join(Join(Cells("有效期", 412), Cells("11", 532, 12)), Cells("19960126", 580)), 5},
      {"the label read as a 1 and hanzi", Join(Join(Cells("1", 381, 20), Cells("建甘艰", 400)), Cells("20030128", 560)),
       4},
      // The label's strokes read as 1s in front of its words, the start 20
      // columns behind 限, narrower than a digit.
      {"the start close behind the label's words",
       Join(Join(Cells("11", 399, 12, 6), Cells("效期限", 438, 34, 6)), Cells("19963209", 572, 48, 2)), 5},
      // A dot lost between two digits leaves less than a digit's room.
      {"a dot lost", Join(Join(Cells("有效期限", 412), Cells("1990", 572)), Cells("0511", 662)), 4},
      {"no digit", Cells("有效期限", 412), -1},
      // Heavy print sets the year's 1 with serifs as wide as a digit,
      // read as a hanzi of bars right in front of the 9.
      {"the year's 1 read 土", Join(Join(Cells("有效期限", 412), Cells("土", 572, 29)), Cells("9880210", 603, 58, 2)),
       4},
      {"the year's 1 read 工", Join(Join(Cells("有效期限", 412), Cells("工", 572, 29)), Cells("9880210", 603, 58, 2)),
       4},
      {"a 土 a digit and a half wide",
       Join(Join(Cells("有效期限", 412), Cells("土", 560, 44)), Cells("9880210", 606, 58, 2)), 5},
      {"a 土 half a digit before the 9",
       Join(Join(Cells("有效期限", 412), Cells("土", 560, 29)), Cells("9880210", 604, 58, 2)), 5},
      {"another hanzi in front of the 9",
       Join(Join(Cells("有效期限", 412), Cells("磊", 572, 29)), Cells("9880210", 603, 58, 2)), 5},
  };
  for (const Case& c : cases) {
    const CardLineRecord line = Line(c.cells, 190, 236);
    EXPECT_EQ(DottedStartCell(line, 880), c.first) << c.what;
  }
}

// The rows a dotted start is read from: the middle of its digit cells'
// tops and bottoms and a twentieth of their height beyond, within the
// line's rows; ink of the line above that ran into one digit's box stays
// out.
TEST(ValidityRereadTest, TheRowsOfADottedStartAreItsDigitsOwn) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int16_t digit_top, digit_bottom;  // the rows of the cells not given their own
    int32_t top, bottom;
  } cases[] = {
      {"digits of one height", Cells("19880210", 581, 58, 2), 180, 221, 178, 223},
      {"an 8 reaching into the line above",
       Join(Join(Cells("198", 581, 58, 2), {{"8", 674, 703, 180, 227}}), Cells("0210", 706, 58, 2)), 180, 221, 178,
       223},
      {"digits low in the line's box", Cells("19880210", 581, 58, 2), 176, 217, 175, 219},
      {"too few digits", Join(Cells("19", 581, 58, 2), Cells("篇重", 642)), 180, 221, 175, 227},
  };
  for (const Case& c : cases) {
    const CardLineRecord line = Line(c.cells, c.digit_top, c.digit_bottom);
    int32_t top = 175, bottom = 227;  // the line's box
    DottedStartInkRows(line, 0, 900, &top, &bottom);
    EXPECT_EQ(top, c.top) << c.what;
    EXPECT_EQ(bottom, c.bottom) << c.what;
  }
}

// Which dotted starts (YYYY.MM.DD, its dots read as no cell) are read again
// by their shape: a hanzi among the start's cells, a start naming no day,
// or eight whole digits whose month or day is none, the start then taken
// from what was left of them; never a start of the 年月日 form.
TEST(ValidityRereadTest, DottedStartsInDoubt) {
  const int32_t span_left = 880;
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* from;
    bool doubt;
  } cases[] = {
      {"eight digits of a day", Join(Cells("有效期限", 412), Cells("19900511", 572)), "1990/05/11", false},
      {"a day of 11 read 51, the start taken as the 1st", Join(Cells("有效期限", 412), Cells("19900551", 572)),
       "1990/5/1", true},
      {"a month of 05 read 85, the start taken in May", Join(Cells("有效期限", 412), Cells("19908511", 572)),
       "1990/5/11", true},
      // Dots too narrow to be seen, the start walked from the month's 1
      // into the span's 10.
      {"eight digits of a day, the start taken from others", Join(Cells("有效期限", 412), Cells("19971016", 572)),
       "1997/01/10", true},
      {"eight digits of a day, its year's first lost to the start",
       Join(Cells("有效期限", 412), Cells("19971016", 572)), "997/10/16", false},
      {"seven digits, a start of the calendar", Join(Cells("有效期限", 412), Cells("1990511", 572)), "1990/5/11",
       false},
      {"a hanzi among the digits", Join(Cells("有效期限", 412), Cells("1990篇511", 572)), "1990/5/11", true},
      {"a start naming no day", Join(Cells("有效期限", 412), Cells("19900500", 572)), "1990/05/00", true},
      {"the 年月日 form", Join(Cells("有效期限", 412), Cells("1990年05月51日", 572)), "1990/5/1", false},
      // The pale label's pieces, a gap of two digits before the start.
      {"the label read as a 1 and hanzi", Join(Join(Cells("1", 381, 20), Cells("建甘艰", 400)), Cells("20030128", 560)),
       "2003/01/28", false},
      {"the label's pieces, a hanzi in the start",
       Join(Join(Cells("有效期", 412), Cells("11", 532, 12)), Cells("19960重6", 580)), "1996/06/20", true},
      // Digits 18 wide: a 4 partly lost read as a narrow 6, a dot joined to
      // the day's 1 read as a 3 a dot wider. A day's last digit as wide
      // (bolder print) and a digit a little narrower stay.
      {"a narrow digit",
       Join(Join(Cells("有效期限", 412), Cells("20000", 572)), Join({{"6", 682, 694}}, Cells("16", 698))), "2000/06/16",
       true},
      {"a narrow digit a little narrower",
       Join(Join(Cells("有效期限", 412), Cells("20000", 572)), Join({{"6", 682, 697}}, Cells("16", 701))), "2000/06/16",
       false},
      {"a day's first digit a dot wider",
       Join(Join(Cells("有效期限", 412), Cells("200401", 572)), Join({{"3", 704, 726}}, Cells("1", 730))), "2004/01/31",
       true},
      {"a day's last digit as wide", Join(Join(Cells("有效期限", 412), Cells("1986011", 572)), {{"4", 726, 748}}),
       "1986/01/14", false},
  };
  for (const Case& c : cases) {
    const CardLineRecord line = Line(c.cells, 190, 236);
    EXPECT_EQ(DottedStartInDoubt(line, c.from, span_left), c.doubt) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
