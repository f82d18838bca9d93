// Where the kind-1 field rules find each field on hand-made read lines, and
// what they make of misread cells.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"

namespace mirrit::idcard::testing {
namespace {

TEST(FieldLocationTest, FieldsOfACleanCard) {
  auto lines = Card(113);
  const IdCardFields f = Located(lines);
  EXPECT_EQ(Utf8Of(f.id_number), "110105198002151232");
  EXPECT_EQ(Utf8Of(f.birth_date), "1980/2/15");
  EXPECT_EQ(Utf8Of(f.valid_from), "2005/03/01");
  EXPECT_EQ(Utf8Of(f.valid_span), "20年");
  EXPECT_EQ(Utf8Of(f.sex), "男");
  EXPECT_EQ(Utf8Of(f.nation), "汉");
  EXPECT_EQ(Utf8Of(f.name), "张三丰");
  EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  EXPECT_EQ(f.name_line.left, 532);
}

TEST(FieldLocationTest, LineVariants) {
  {
    // A number line whose top is at 360 is not the number line.
    auto lines = Card(360);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.id_number), "");
  }
  {
    // A validity line ending in "长期".
    auto lines = Card(113);
    lines[5] = Line(Join(Join(Cells("有效期限", 412), Cells("2005年03月01日", 572)), Cells("长期", 956)), 199, 236);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.valid_span), "长期");
    EXPECT_EQ(Utf8Of(f.valid_from), "2005/03/01");
  }
  {
    // The same without a number line: the line is found by its words, and
    // the day before "长期" is no span.
    auto lines = Card(360);
    lines[5] = Line(Join(Join(Cells("有效期限", 412), Cells("2005年03月11日", 572)), Cells("长期", 956)), 199, 236);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.valid_span), "长期");
    EXPECT_EQ(Utf8Of(f.valid_from), "2005/03/11");
  }
  {
    // A name after a 25-pixel gap behind the label starts there.
    auto lines = Card(113);
    lines[0] = Line(Join(Cells("姓名", 412), Cells("李四", 412 + 76 + 25)), 618, 656);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.name), "李四");
  }
  {
    // A dotted date whose day's two digits are read as one character, the
    // date walk taking it and 长 for the day: the span is still 长期.
    auto lines = Card(113);
    lines[5] = Line(Join(Join(Join(Cells("有效期限", 380), Cells("1998", 582, 48, 4)),
                              Join(Cells("05", 707, 48, 4), Cells("斟", 783))),
                         Cells("长期", 894)),
                    199, 236);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.valid_span), "长期");
  }
  {
    // A validity line whose date cannot be read (pairs of digits merged
    // into characters): the name is read all the same, 长期 at the
    // line's end is the span, and the address runs on to the line above it.
    auto lines = Card(113);
    lines[5] = Line(Join(Join(Cells("拶", 555), Cells("8509", 599, 46, 4)), Join(Cells("豆", 730), Cells("长期", 856))),
                    199, 236);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.name), "张三丰");
    EXPECT_EQ(Utf8Of(f.valid_span), "长期");
    EXPECT_EQ(Utf8Of(f.valid_from), "");
    EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  }
  {
    // What is left of a pale label (pieces read as "1"s, its last
    // character read as another) stands a label's gap before the name.
    struct Case {
      const char* what;
      std::vector<Cell> cells;
      const char* name;
    } cases[] = {
        {"1s and 竹", Join(Join(Cells("11", 383, 12, 2), Cells("竹", 424, 26)), Cells("徐凯", 516, 46)), "徐凯"},
        {"1s and 名", Join(Join(Cells("11", 394, 12, 6), Cells("名", 436, 28)), Cells("郝勇荣", 528, 40)), "郝勇荣"},
        {"a name with no label", Cells("郝勇荣", 528, 40), "郝勇荣"},
    };
    for (Case& c : cases) {
      auto lines = Card(113);
      lines[0] = Line(c.cells, 618, 656);
      const IdCardFields f = Located(lines);
      EXPECT_EQ(Utf8Of(f.name), c.name) << c.what;
    }
  }
  {
    // Pale labels of the sex line broken into strokes read as a row of
    // "1"s: the line is no birth line, and the address does not start
    // with the birth date's tail.
    auto lines = Card(113);
    lines[1] = Line(
        Join(Join(Cells("111111", 372, 8, 8), Cells("男", 532)), Join(Cells("11111", 648, 8, 6), Cells("汉", 741))),
        554, 592);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.birth_date), "1980/2/15");
    EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  }
  {
    // The sex line's pale labels read "19" then 男, and "14C1" before the
    // nation: no year (no third digit behind the "19"), so no birth line.
    auto lines = Card(113);
    lines[1] =
        Line(Join(Join(Cells("19", 372, 16, 8), Cells("男", 532)), Join(Cells("14C1", 648, 16, 6), Cells("布朗", 741))),
             554, 592);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.birth_date), "1980/2/15");
    EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  }
  {
    // The sex line's pale labels read as 1s, the nation's label "1191":
    // "19" with a digit behind, yet no year and month; the line below
    // showing them is the birth line, and the address does not take it.
    auto lines = Card(113);
    lines[1] = Line(
        Join(Join(Cells("111", 372, 8, 8), Cells("女", 532)), Join(Cells("1191", 648, 16, 6), Cells("傈僳", 741))),
        554, 592);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.birth_date), "1980/2/15");
    EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  }
  {
    // A birth date of serif print, the year's 1 and the day's read 上 in a
    // digit's box: five digit cells left, yet a birth line.
    auto lines = Card(113);
    lines[2] = Line(Join(Join(Cells("出生", 412), {{"上", 537, 555}}),
                         Join(Cells("977年9月", 559), Join({{"上", 727, 745}}, Cells("8日", 749)))),
                    489, 526);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.birth_date), "1977/9/18");
    EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
  }
  {
    // A birth date whose month's 1 reads 卫 and day's 11 reads 重: four
    // digits and a 1 are narrow, yet the year and its month make it the
    // birth line, and the address keeps its first line (its pale label
    // lost, one place unit only: 区).
    auto lines = Card(113);
    lines[2] = Line(
        Join(Join(Cells("出生", 412), Cells("1933年", 537)), Join({{"卫", 647, 665}}, Cells("月重日", 669))), 489, 526);
    lines[3] = Line(Cells("新疆维吾尔自治区乌鲁木", 532), 424, 463);
    lines[4] = Line(Cells("齐市天山区柳河镇后李村", 532), 368, 406);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.address), "新疆维吾尔自治区乌鲁木齐市天山区柳河镇后李村");
  }
  {
    // Without any line the fields stay empty.
    IdCardFields f{};
    CardReadingState state;
    LocateFields(nullptr, 0, f, state);
    EXPECT_EQ(f.name[0], '\0');
  }
}

// Validity lines as heavy print and other date forms leave them: the start
// date and the span found in each.
TEST(FieldLocationTest, ValidityLineForms) {
  // The day's "0" before a "日" read "目" (taller than the digits).
  std::vector<Cell> day_ten = Cells("2008年03月10", 572);
  day_ten.push_back({"目", day_ten.back().right + 4, day_ten.back().right + 40, 193, 236});
  // The same day before a serif "日" read 口, nearly as wide as the 月; and
  // a day's 1 before a broken "日" whose left piece reads 0, its right
  // piece a narrow hanzi.
  std::vector<Cell> day_ten_square = Cells("2008年03月10", 572);
  day_ten_square.push_back({"口", day_ten_square.back().right + 6, day_ten_square.back().right + 36, 193, 236});
  std::vector<Cell> day_one_broken = Cells("2008年03月10", 572);
  day_one_broken.push_back({"卩", day_one_broken.back().right + 1, day_one_broken.back().right + 17, 193, 236});
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* from;
    const char* span;
  } cases[] = {
      {"pieces of the label read as hanzi and a digit before the year",
       Join(Join(Cells("谰1赢雪", 412), Cells("2005年06月05日", 572)), Cells("10年", 956)), "2005/06/05", "10年"},
      {"digits of the label right before the year",
       Join(Join(Cells("量4", 412), Cells("1112013年03月25日", 500)), Cells("10年", 956)), "2013/03/25", "10年"},
      {"a dotted date, its dots lost",
       Join(Join(Join(Cells("有效期限", 412), Cells("1998", 572)), Join(Cells("11", 674), Cells("28", 732))),
            Cells("长期", 880)),
       "1998/11/28", "长期"},
      {"a dotted date set close, its dots lost, the day's narrow 1 further from its 2 than the month's digits",
       Join(Join(Cells("有效期限", 412),
                 {{"2", 578, 600}, {"0", 600, 621}, {"0", 623, 644}, {"0", 644, 664},
                  {"0", 674, 695}, {"7", 695, 718}, {"1", 728, 741}, {"2", 747, 770}}),
            Cells("10年", 884)),
       "2000/07/12", "10年"},
      {"a dotted date set close, its dots lost, the month's narrow 1 further from its 0 than the day's digits",
       Join(Join(Cells("有效期限", 380),
                 {{"1", 552, 566}, {"9", 573, 595}, {"8", 597, 619}, {"5", 620, 642},
                  {"1", 654, 668}, {"0", 675, 698}, {"0", 708, 731}, {"5", 732, 754}}),
            Cells("10年", 857)),
       "1985/10/05", "10年"},
      {"a dotted date, a serifed 1 of the month read 上",
       Join(Join(Join(Cells("有效期限", 412), Cells("2004", 572)),
                 Join({{"1", 674, 692}, {"上", 696, 714}}, Cells("28", 732))),
            Cells("20年", 880)),
       "2004/11/28", "20年"},
      {"a dotted date, the day's serifed 1 read 五 with no digit among its candidates, narrower than a digit",
       Join(Join(Join(Cells("有效期限", 412), Cells("2003", 572)),
                 Join(Cells("05", 674), {{"五", 732, 744}, {"7", 748, 766}})),
            Cells("长期", 880)),
       "2003/05/17", "长期"},
      {"长期 read 民1明, its 期 cut in two",
       Join(Join(Join(Cells("有效期限", 412), Cells("1997", 572)), Join(Cells("02", 674), Cells("04", 732))),
            {{"民", 880, 916}, {"1", 920, 930}, {"明", 934, 962}}),
       "1997/02/04", "长期"},
      {"a dotted date behind a piece of the label, a serifed 1 read 士",
       Join(Join(Join(Cells("1", 400), Cells("士987", 572)), Join(Cells("02", 692), Cells("士7", 750))),
            Cells("20年", 880)),
       "1987/02/17", "20年"},
      {"the tenth of the month before 目", Join(Join(Cells("有效期限", 412), day_ten), Cells("20年", 956)),
       "2008/03/10", "20年"},
      {"the tenth of the month before 日 read 口",
       Join(Join(Cells("有效期限", 412), day_ten_square), Cells("20年", 956)), "2008/03/10", "20年"},
      {"the first of the month before a broken 日 whose left piece reads 0",
       Join(Join(Cells("有效期限", 412), day_one_broken), Cells("20年", 956)), "2008/03/1", "20年"},
      {"a dotted date whose narrow 1s leave the gaps uneven",
       Join(Join(Cells("有效期限", 380), {{"1", 553, 564},
                                          {"9", 574, 594},
                                          {"9", 599, 618},
                                          {"0", 622, 643},
                                          {"1", 660, 672},
                                          {"0", 682, 703},
                                          {"2", 718, 738},
                                          {"5", 742, 762}}),
            Cells("长期", 856)),
       "1990/10/25", "长期"},
      {"a dotted date, a 7 read 丁 in a digit's box, its 7 among the candidates",
       Join(Join(Join(Cells("有效期限", 412), Cells("1999", 572)),
                 Join({{"0", 674, 692}, {"丁", 696, 714, 0, 0, '7'}}, Cells("03", 732))),
            Cells("20年", 880)),
       "1999/07/03", "20年"},
      {"a dotted date, its first dot read as a narrow 1",
       Join(Join(Join(Cells("有效期限", 412), Cells("2003", 572)),
                 Join({{"1", 664, 668}, {"0", 674, 692}, {"7", 696, 714}}, Cells("26", 732))),
            Cells("20年", 880)),
       "2003/07/26", "20年"},
      {"a dotted date, its first dot read as a 1 a quarter as high as the digits",
       Join(Join(Join(Cells("有效期限", 412), Cells("2001", 572)),
                 Join({{"1", 662, 671, 227, 236}, {"0", 674, 692}, {"3", 696, 714}}, Cells("17", 732))),
            Cells("20年", 880)),
       "2001/03/17", "20年"},
      {"a date in words, the month's serifed 1 read 卫",
       Join(Join(Cells("有效期限", 380), Cells("1990年卫2月01日", 572)), Cells("长期", 956)), "1990/12/01", "长期"},
      {"a date in words, the month's serifed 1 read 土",
       Join(Join(Cells("有效期限", 380), Cells("2004年1土月27日", 572)), Cells("20年", 956)), "2004/11/27", "20年"},
      {"a dotted date, the month's 11 read as one hanzi",
       Join(Join(Join(Cells("有效期限", 380), Cells("1993", 561, 48, 4)),
                 Join({{"萁", 685, 725}}, Cells("12", 745, 48, 4))),
            Cells("10年", 875)),
       "1993/11/12", "10年"},
      {"a dotted date, the day's 11 read as one hanzi",
       Join(Join(Join(Cells("有效期限", 380), Cells("2003", 561, 48, 4)),
                 Join(Cells("07", 685, 48, 4), {{"萁", 757, 797}})),
            Cells("长期", 878)),
       "2003/07/11", "长期"},
      {"a dotted date behind pieces of the label, the month's 11 read as one hanzi",
       Join(
           Join(Join(Cells("1复1", 388), Cells("2001", 563, 48, 4)), Join({{"且", 687, 726}}, Cells("12", 746, 48, 4))),
           Cells("长期", 878)),
       "2001/11/12", "长期"},
      {"a date in words, the month's 11 read as one hanzi",
       Join(Join(Join(Cells("有效期限", 380), Cells("1986年", 561, 48, 4)),
                 Join({{"置", 725, 765}}, Cells("月28日", 770))),
            Cells("10年", 946)),
       "1986/11/28", "10年"},
      {"a date in words, the day's 11 read as one hanzi",
       Join(Join(Join(Cells("有效期限", 380), Cells("1986年08月", 561, 48, 4)),
                 Join({{"置", 835, 875}}, Cells("日", 880))),
            Cells("10年", 946)),
       "1986/08/11", "10年"},
      {"a date in words, the day's two digits read as one hanzi wider than two digits, which is no pair of 1s",
       Join(Join(Join(Cells("有效期限", 380), Cells("1990年06月", 561, 48, 4)),
                 Join({{"篇", 833, 885}}, Cells("日", 889))),
            Cells("10年", 956)),
       "1990/06/0", "10年"},
      {"a dotted date behind pieces of the label read as four 1s and a hanzi, which are no year",
       Join(Join({{"1", 477, 481}, {"1", 486, 494}, {"1", 494, 499}, {"1", 503, 507}, {"晏", 526, 543}},
                 Join(Cells("2001", 574, 48, 3), Join(Cells("01", 697, 44, 4), Cells("19", 763, 44, 4)))),
            Cells("长期", 882)),
       "2001/01/19", "长期"},
      {"a date in words, a month's hanzi no wider than a digit is no pair of 1s",
       Join(Join(Join(Cells("有效期限", 380), Cells("1986年", 561, 48, 4)),
                 Join({{"且", 725, 748}}, Cells("月28日", 752))),
            Cells("10年", 946)),
       "1986/0/28", "10年"},
      {"a date in words, the month's 7 read 了 in a digit's box, its 7 among the candidates",
       Join(Join(Cells("有效期限", 380), Join(Join(Cells("2004年", 572), {{"了", 700, 718, 0, 0, '7'}}),
                                                 Cells("月24日", 722))),
            Cells("20年", 956)),
       "2004/7/24", "20年"},
      {"a date in words, the month's 1 read 儿 in a digit's box, no digit among its candidates but 土 next",
       Join(Join(Cells("有效期限", 380), Join(Join(Cells("2004年", 572), {{"儿", 700, 718, 0, 0, '\0', "二土上王"}}),
                                                 Cells("月16日", 722))),
            Cells("20年", 956)),
       "2004/1/16", "20年"},
      {"a date in words, the day's 1 read 二 in a digit's box, 土 its next candidate",
       Join(Join(Cells("有效期限", 380),
                 Join(Join(Cells("1990年12月", 572), {{"二", 786, 804, 0, 0, '\0', "土上王士"}}), Cells("4日", 808))),
            Cells("10年", 956)),
       "1990/12/14", "10年"},
      {"a date in words, a hanzi in a digit's box with neither a digit nor a serifed 1 among its candidates",
       Join(Join(Cells("有效期限", 380), Join(Join(Cells("2004年", 572), {{"儿", 700, 718, 0, 0, '\0', "几九丸凡"}}),
                                                 Cells("月16日", 722))),
            Cells("20年", 956)),
       "2004/0/16", "20年"},
      {"a date in words, the year's serifed 1 read 上 in a digit's box",
       Join(Join(Cells("有效期限", 380), Join({{"上", 572, 590}}, Cells("994年02月06日", 594))), Cells("10年", 956)),
       "1994/02/06", "10年"},
      {"a date in words behind a piece of the label, the year's 1 run into the label's last hanzi",
       Join(Join(Join(Cells("1瞰叫", 386), {{"口", 511, 574}}), Cells("998年9月2日", 577)), Cells("长期", 872)),
       "998/9/2", "长期"},
      {"a dotted date behind pieces of the label, the year's 1 run into one of them",
       Join(Join({{"1", 436, 450}, {"哺", 464, 505}, {"口", 509, 582}},
                 {{"9", 583, 608}, {"9", 611, 635}, {"1", 639, 657}, {"0", 673, 698}, {"2", 701, 725},
                  {"0", 743, 767}, {"1", 771, 788}}),
            {{"1", 869, 887}, {"0", 888, 913}, {"年", 915, 959}}),
       "991/02/01", "10年"},
      {"a date in words of spread ink, its 1s read 工 and 土 as wide as its digits",
       Join(Join(Cells("有效期限", 380),
                 {{"2", 566, 593}, {"0", 594, 622}, {"0", 622, 649}, {"工", 649, 677}, {"年", 674, 724},
                  {"土", 723, 750}, {"月", 752, 789}, {"土", 797, 824}, {"0", 823, 852}, {"日", 857, 893}}),
            {{"2", 933, 960}, {"0", 961, 989}, {"年", 989, 1035}}),
       "2001/1/10", "20年"},
      {"长期 with its 期 misread", Join(Join(Cells("有效期限", 412), Cells("2017年12月10日", 572)), Cells("长朔", 956)),
       "2017/12/10", "长期"},
      // A dark label read as short 1s and digits, set apart from the date:
      // they are no year.
      {"a dotted date behind short pieces of the label read as digits",
       Join(Join({{"2", 440, 446, 218, 236},
                  {"1", 450, 456, 218, 236},
                  {"1", 460, 466, 218, 236},
                  {"1", 470, 476, 218, 236},
                  {"1", 492, 498, 211, 236},
                  {"1", 502, 508, 211, 236}},
                 {{"1", 544, 556},
                  {"9", 569, 592},
                  {"9", 598, 621},
                  {"7", 625, 649},
                  {"0", 670, 694},
                  {"5", 700, 723},
                  {"0", 744, 769},
                  {"7", 772, 796}}),
            Cells("10年", 864)),
       "1997/05/07", "10年"},
      {"a dotted date behind pieces of the label, the day's first digit joined with its dot",
       Join(Join({{"各", 385, 410}, {"复", 436, 451}, {"1", 458, 464, 214, 236}, {"出", 466, 488}, {"1", 499, 524}},
                 {{"2", 558, 583},
                  {"0", 584, 606},
                  {"0", 610, 633},
                  {"4", 633, 657},
                  {"0", 668, 692},
                  {"3", 691, 714},
                  {"2", 717, 750},
                  {"7", 751, 775}}),
            Cells("10年", 864)),
       "2004/03/27", "10年"},
      {"a dotted date, its dots lost, the span's 年 read 竿 with 年 among its next candidates",
       Join(Join(Join(Cells("有效期限", 380), Cells("1995", 572)), Join(Cells("09", 674), Cells("02", 732))),
            Join(Cells("20", 880), {{"竿", 924, 960, 0, 0, '\0', "年午竽筚"}})),
       "1995/09/02", "20年"},
      {"a month's 01 run together read 川, its 月 read 目",
       Join(Join(Join(Cells("有效期限", 380), Cells("1992年", 572)), Join({{"川", 700, 728}, {"目", 732, 768}}, Cells("07日", 772))),
            Cells("20年", 956)),
       "1992/01/07", "20年"},
      {"a month's 01 run together read 划, its 月 read 目",
       Join(Join(Join(Cells("有效期限", 380), Cells("1986年", 572)), Join({{"划", 700, 729}}, Cells("目02日", 733))),
            Cells("20年", 956)),
       "1986/01/02", "20年"},
      {"a dotted date whose day 20 stands well apart from its month",
       Join(Join(Join(Cells("有效期限", 380), Cells("2004", 572)), Join(Cells("11", 674), Cells("20", 740))),
            Cells("20年", 880)),
       "2004/11/20", "20年"},
  };
  for (Case& c : cases) {
    auto lines = Card(113);
    lines[5] = Line(c.cells, 199, 236);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.valid_from), c.from) << c.what;
    EXPECT_EQ(Utf8Of(f.valid_span), c.span) << c.what;
  }
}

// The nation behind the sex, with and without its pale label.
TEST(FieldLocationTest, NationOfTheSexLine) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* nation;
  } cases[] = {
      {"label lost, first character misread", Join(Cells("男", 537), Cells("撤拉", 747)), "撒拉"},
      {"label lost, a nation of one character", Join(Cells("男", 537), Cells("苗", 747)), "苗"},
      {"label kept, one character of four misread",
       Join(Join(Cells("男", 532), Cells("民族", 644)), Cells("柯尔克牧", 741)), "柯尔克孜"},
      {"label kept, a listed nation", Join(Join(Cells("女", 532), Cells("民族", 644)), Cells("赫哲", 741)), "赫哲"},
      {"label lost, 土 read 士", Join(Cells("男", 537), Cells("士", 747)), "土"},
      {"label lost, 苗 read 菡", Join(Cells("男", 537), Cells("菡", 747)), "苗"},
      {"label lost but a piece of it read as a character",
       Join(Join(Cells("男", 537), Cells("够", 707)), Cells("撤拉", 799)), "撒拉"},
      {"a hanzi broken into a part and a digit",
       Join(Join(Cells("男", 532), Cells("民族", 644)), Cells("号5伦春", 741)), "鄂伦春"},
      {"the label's 族 right of its place, a piece read as a digit",
       Join(Join(Join(Cells("女", 507), Cells("民族", 647)), Cells("6", 775)), Cells("牧拉", 796)), "撒拉"},
      {"the label's 族 read as another hanzi before a hanzi broken into a digit and a part",
       Join(Join(Join(Cells("女", 490), Cells("民廖", 633)), Cells("1", 761)), Cells("散拉", 783)), "撒拉"},
      {"a listed nation behind a misread first character, left for the reread",
       Join(Join(Cells("女", 532), Cells("民族", 644)), {{"镅", 741, 804}, {"白", 803, 831}}), "镅白"},
      {"the label's 族 read as another hanzi right of its place, lower than the value",
       Join(Join(Cells("女", 532), {{"民", 674, 706, 560, 590}, {"赫", 711, 738, 560, 590}}), Cells("畲", 802)), "畲"},
  };
  for (Case& c : cases) {
    auto lines = Card(113);
    lines[1] = Line(c.cells, 554, 592);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.nation), c.nation) << c.what;
  }
}

// What is left of a pale label in front of a value, read as a hanzi that
// ends well short of the column the sex and the birth start at, is no
// part of the value (姓名 read 121竹 before 毛桂晓强, 住址 read 11川 before
// 吉林省); a value starting at the column is read whole.
TEST(FieldLocationTest, LabelPiecesShortOfTheValueColumn) {
  const std::vector<Cell> name_pieces = {{"1", 412, 418}, {"2", 415, 423}, {"1", 432, 436}, {"竹", 471, 498}};
  const std::vector<Cell> address_pieces = {{"1", 412, 418}, {"1", 425, 431}, {"川", 460, 485}};
  struct Case {
    const char* what;
    std::vector<Cell> name, address;
    const char* want_name;
    const char* want_address;
  } cases[] = {
      {"pieces before both values", Join(name_pieces, Cells("毛桂晓强", 532)),
       Join(address_pieces, Cells("吉林省白山市靖宇县和平小", 532)), "毛桂晓强", "吉林省白山市靖宇县和平小27号"},
      {"labels read whole", Join(Cells("姓名", 412), Cells("毛桂晓强", 532)),
       Join(Cells("住址", 412), Cells("吉林省白山市靖宇县和平小", 532)), "毛桂晓强", "吉林省白山市靖宇县和平小27号"},
  };
  for (const Case& c : cases) {
    auto lines = Card(113);
    lines[0] = Line(c.name, 618, 656);
    lines[3] = Line(c.address, 424, 463);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.name), c.want_name) << c.what;
    EXPECT_EQ(Utf8Of(f.address), c.want_address) << c.what;
  }
}

// Pieces of a heavy label 编号 read as digits before the number.
TEST(FieldLocationTest, NumberLineBehindLabelPieces) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* number;
  };
  std::vector<Case> cases = {
      {"three pieces apart from fifteen digits", Join(Cells("189", 394, 24, 4), Cells("110105491113097", 468, 24, 4)),
       "110105491113097"},
      {"eighteen digits evenly spaced", Cells("110105198002151232", 468, 24, 4), "110105198002151232"},
      {"a gap no wider than the number's own, eighteen cells failing their check: an older number behind",
       Join(Cells("189", 394, 24, 4), Cells("110105491113097", 446, 24, 12)), "110105491113097"},
      {"a gap no wider than the number's own, no date where an older number has it",
       Join(Cells("189", 394, 24, 4), Cells("110105491199097", 446, 24, 12)), "189110105491199097"},
      {"three pieces of smaller print a little apart from fifteen digits",
       Join({{"1", 403, 412, 113, 143}, {"8", 414, 432, 113, 143}, {"9", 439, 466, 113, 143}},
            Cells("310115520207080", 494, 48, 12)),
       "310115520207080"},
  };
  // Serifed 1s of the number read as hanzi in their digits' boxes.
  std::vector<Cell> serifed = Cells("210102197111177327", 468, 48, 4);
  const std::vector<std::pair<std::size_t, const char*>> ones = {{3, "工"},  {6, "土"},  {9, "土"},
                                                                 {10, "王"}, {11, "土"}, {12, "土"}};
  for (const auto& [k, read] : ones) serifed[k].utf8 = read;
  cases.push_back({"six serifed 1s read 工, 土 and 王", serifed, "210102197111177327"});
  // An X read as a hanzi (火) last, 26 columns wide in the line's 40 rows.
  const auto hanzi_last = [](const char* digits, int32_t width) {
    std::vector<Cell> cells = Cells(digits, 468, 48, 4);
    cells.push_back({"火", cells.back().right + 4, cells.back().right + 4 + width});
    return cells;
  };
  cases.push_back(
      {"an X read 火 where X is the check character", hanzi_last("62010219751116613", 26), "62010219751116613X"});
  cases.push_back(
      {"a hanzi last where the check character is 2", hanzi_last("11010519800215123", 26), "11010519800215123"});
  cases.push_back({"a square hanzi last", hanzi_last("62010219751116613", 40), "62010219751116613"});
  for (Case& c : cases) {
    auto lines = Card(113);
    lines[6] = Line(c.cells, 113, 153);
    const IdCardFields f = Located(lines);
    EXPECT_EQ(Utf8Of(f.id_number), c.number) << c.what;
  }
}

TEST(FieldLocationTest, LabelEnd) {
  struct Case {
    std::vector<Cell> cells;
    int end;
  } cases[] = {
      {Join(Cells("姓名", 412), Cells("张三丰", 532)), 2},
      {Cells("北京市海淀区中关村大街", 532), 0},
      {Join(Cells("住址", 412), Cells("河南省", 532)), 2},
  };
  for (Case& c : cases) {
    CardLineRecord line = Line(c.cells, 100, 140);
    EXPECT_EQ(LabelEnd(line), c.end);
  }
  // A damaged first character standing apart from "龙江省".
  CardLineRecord dragon = Line(Join(Cells("口", 480), Cells("龙江省哈尔滨市", 532)), 100, 140);
  EXPECT_EQ(LabelEnd(dragon), 0);
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(dragon.Text()), "黑龙江省哈尔滨市");
}

}  // namespace
}  // namespace mirrit::idcard::testing
