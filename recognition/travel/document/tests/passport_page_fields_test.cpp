// The finishing chain of a read passport page, the page dates, the photo
// crop and the labels, on slots filled as the region reader would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/document/tests/passport_page_slots.h"

namespace mirrit::travel {
namespace {

using testing::CodeLine2;
using testing::G;
using testing::kLine1;
using testing::PageSlots;

TEST(PassportPageFields, AReadChinesePageKeepsItsFieldsAndGainsTheCodeFields) {
  PageSlots p;
  p.Finish();
  EXPECT_EQ(p.Text(0), G("李"));
  EXPECT_EQ(p.Text(1), "LI");
  EXPECT_EQ(p.Text(3), "WEI");
  EXPECT_EQ(p.Text(4), "M");
  EXPECT_EQ(p.Text(5), "15/03/1985");
  EXPECT_EQ(p.Text(6), "02/04/2019");
  EXPECT_EQ(p.Text(12), "01/01/2029");
  EXPECT_EQ(p.Text(9), "110101198503151234");
  EXPECT_EQ(p.Text(13), "E12345678");
  EXPECT_EQ(p.Text(14), "CHN");
  EXPECT_EQ(p.Text(15), kLine1);
  EXPECT_EQ(p.Text(16), CodeLine2());
  EXPECT_FALSE(TooManyEmptyPageSlots(&p.slots));
  LengthenPageDates(&p.slots);
  EXPECT_EQ(p.Text(5), "1985-03-15");
  EXPECT_EQ(p.Text(6), "2019-04-02");
  EXPECT_EQ(p.Text(12), "2029-01-01");
}

TEST(PassportPageFields, LatinSurnameAgainstTheCodeSurname) {
  struct Case {
    const char* read;
    const char* want;
  };
  for (const Case c : {Case{"LI", "LI"}, Case{"L1", "LI"}, Case{"LT", "LI"}, Case{"LIU", "LI"}, Case{"", "LI"},
                       Case{"L?", "LI"}}) {
    PageSlots p;
    p.Set(1, c.read);
    p.Finish();
    EXPECT_EQ(p.Text(1), c.want) << c.read;
  }
}

// Letters of the code line win over the page's own print (J read as I).
TEST(PassportPageFields, NamesTakeTheCodeLinesLetters) {
  struct Case {
    const char* line1;
    const char* read;
    const char* want;
  };
  for (const Case c : {Case{"P<CHNLI<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "WFI", "WEI"},
                       Case{"P<CHNLI<<JUNYI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "IONYI", "JUNYI"},
                       Case{"P<CHNLI<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "WE", "WEI"},
                       Case{"P<CHNLI<<XIAO<MING<<<<<<<<<<<<<<<<<<<<<<<<<<<", "XIAO", "XIAO MING"},
                       Case{"P<CHNLI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "WEI", "?"}}) {
    PageSlots p;
    p.Set(13, c.line1);
    p.Set(3, c.read);
    p.Finish();
    EXPECT_EQ(p.Text(3), c.want) << c.line1;
  }
}

// Chinese numbers do not all begin with a letter: the page's own fields stay.
TEST(PassportPageFields, ChinesePageWhoseNumberBeginsWithADigitKeepsItsFields) {
  PageSlots p;
  p.Set(14, CodeLine2("140123456"));
  p.Finish();
  EXPECT_EQ(p.Text(0), G("李"));
  EXPECT_EQ(p.Text(2), G("伟"));
  EXPECT_EQ(p.Text(13), "140123456");
  EXPECT_FALSE(TooManyEmptyPageSlots(&p.slots));
}

TEST(PassportPageFields, ForeignAndUnreadPagesKeepOnlyTheCodeFields) {
  struct Case {
    std::string line1, line2;
  };
  // Foreign pages, with the number beginning with a digit or a letter.
  for (const Case& c : {Case{"P<GBRSMITH<<JOHN<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "1234567897GBR8503151M2901015<<<<<<<<<<<<<<02"},
                        Case{"P<FRAMARTIN<<ANNE<<<<<<<<<<<<<<<<<<<<<<<<<<<<", "12AB345673FRA8503151F2901015<<<<<<<<<<<<<<02"}}) {
    PageSlots p;
    p.Set(13, c.line1);
    p.Set(14, c.line2);
    p.Finish();
    for (int s : {0, 2, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(p.Text(s), "") << s;
    EXPECT_NE(p.Text(1), "");
    EXPECT_EQ(p.Text(15), c.line1);
    EXPECT_TRUE(TooManyEmptyPageSlots(&p.slots));
  }
  // Fields that were never placed (all boxes at 0) make the page unusable.
  PageSlots p;
  for (int s = 0; s <= 12; ++s) p.slots.slot[s].left = p.slots.slot[s].top = p.slots.slot[s].bottom = 0;
  p.Finish();
  EXPECT_EQ(p.Text(0), G("李"));
  EXPECT_EQ(p.Text(2), G("伟"));
}

TEST(PassportPageFields, PageDatesAreParsedOrMarked) {
  struct Case {
    const char* read;
    const char* want;
  };
  for (const Case c : {Case{"15 MAR 1985", "15/03/1985"}, Case{"O5 0CT 2O19", "05/10/2019"},
                       Case{"01 N0V Z021", "01/11/2021"}, Case{"23 JUL 1911", "23/07/1911"},
                       Case{"15 MAR 3985", "15/03/85"}, Case{"15/03/85", "15/03/85"}, Case{"15/03/1985", "15/03/1985"},
                       Case{"", ""}, Case{"15 MRZ 1985", "?"}, Case{"15 MAR 19", "?"}, Case{"1S MAR 1985", "?"},
                       // A serif-less 1 read as I, a year split by a blank.
                       Case{"OI DEC 2006", "01/12/2006"}, Case{"24 1MAR 201 5", "24/03/2015"},
                       Case{"16 MA 2014", "?"},
                       // A day digit lost before a whole month name: not
                       // the 30th its O would make; one split off the
                       // month's letters is still the day's.
                       Case{"3 OCT 2022", "?"}, Case{"2 1DEC 2025", "21/12/2025"},
                       // A day its month does not have is no date.
                       Case{"41AY 2022", "?"}, Case{"31 APR 2020", "?"}, Case{"29 FEB 2023", "?"},
                       Case{"29 FEB 2024", "29/02/2024"}, Case{"29 FEB 2000", "29/02/2000"},
                       Case{"00 MAR 2020", "?"}}) {
    char text[kTravelDocSlotTextSize] = {};
    std::strcpy(text, c.read);
    ParsePageDate(text);
    EXPECT_STREQ(text, c.want) << c.read;
  }
}

// The centuries of the code-line decoding: an expiry in 2029 stays in
// 2029, a birth year after this year is in the 1900s.
TEST(PassportPageFields, LongDatesTakeTheCenturyOfTheirKind) {
  const int next = (CurrentYear() + 1) % 100;
  const std::string yy = std::string(next < 10 ? "0" : "") + std::to_string(next);
  struct Case {
    int slot;
    std::string read, want;
  };
  const Case cases[] = {
      {12, "01/01/29", "2029-01-01"},
      {12, "01/01/09", "2009-01-01"},
      {12, "?", "?"},  // no DD/MM/YY: kept
      {5, std::string("01/02/") + yy, std::string("19") + yy + "-02-01"},
      {5, "01/02/05", "2005-02-01"},
      {5, "1985-03-15", "1985-03-15"},
      {5, "23/07/1911", "1911-07-23"},  // a printed century holds
      {12, "22/07/2031", "2031-07-22"},
      {5, "?", ""},
      {6, "01/02/19", "2019-02-01"},
      {6, "2019-02-01", ""},
  };
  for (const Case& c : cases) {
    PageSlots p;
    p.Set(16, CodeLine2());
    p.Set(c.slot, c.read);
    LengthenPageDates(&p.slots);
    EXPECT_EQ(p.Text(c.slot), c.want) << c.slot << " " << c.read;
  }
  // Without a complete code line 2 nothing changes.
  PageSlots p;
  p.Set(16, "E1234");
  p.Set(12, "01/01/29");
  LengthenPageDates(&p.slots);
  EXPECT_EQ(p.Text(12), "01/01/29");
}

TEST(PassportPageFields, UnreadDatesComeFromCodeLine2) {
  PageSlots p;
  p.Set(5, "1S MAR 1985");
  p.Set(12, "");
  p.Set(4, "?");
  p.Set(14, CodeLine2("E12345678", "850315", 'F', "290707"));
  p.Finish();
  EXPECT_EQ(p.Text(5), "1985-03-15");
  EXPECT_EQ(p.Text(12), "07/07/29");
  EXPECT_EQ(p.Text(4), "F");  // an unread sex from the code
}

// A birth the page's date did not give takes the century its personal
// number prints, even as misread: a birth of 1915 is no child's of 2015.
TEST(PassportPageFields, AnUnreadBirthTakesThePersonalNumbersCentury) {
  struct Case {
    const char* number;
    const char* want;
  } cases[] = {
      {"210102191508069001", "1915-08-06"},
      {"2101021191508069001", "1915-08-06"},  // a 1 too many
      {"210102201508069001", "2015-08-06"},
      {"21010219150807900", "2015-08-06"},    // another day's digits: the rule's century
      {"?", "2015-08-06"},
  };
  for (const Case& c : cases) {
    PageSlots p;
    p.Set(5, "06AG9S");
    p.Set(6, "01 NOV 2018");
    p.Set(12, "01 NOV 2028");
    p.Set(9, c.number);
    p.Set(14, CodeLine2("E12345678", "150806", 'F', "281101"));
    p.Finish();
    EXPECT_EQ(p.Text(5), c.want) << c.number;
  }
}

// An issue date whose month was not read takes the expiry's when its day
// and year fit a validity of five or ten years; so does one with a digit
// of its day or year lost or read as no digit.
TEST(PassportPageFields, IssueMonthFromTheExpiry) {
  struct Case {
    const char* issue;
    const char* expiry;  // YYMMDD of code line 2
    const char* want;
  };
  const Case cases[] = {
      {"16 MA 2014", "190315", "2014-03-16"},   // the day before, five years on
      {"26 88P 2017", "270925", "2017-09-26"},  // ten years on
      {"O1 M 2008", "180301", "2008-03-01"},    // the same day, one letter read
      {"15 M 2018", "230314", "2018-03-15"},
      {"16 MA 2014", "200315", ""},             // six years: no validity
      {"12 MA 2014", "190315", ""},             // days apart
      {"16 MA 2014", "19031<", ""},             // no expiry to go by
      {"02 APR 2019", "290401", "2019-04-02"},  // read: left as read
      {"22 APR 20 7", "270421", "2017-04-22"},  // a year digit lost
      {"\xA1\xF1" "8 OCT 2011", "211017", "2011-10-18"},  // ●8: a day digit read as a dot
  };
  for (const Case& c : cases) {
    PageSlots p;
    p.Set(6, c.issue);
    p.Set(14, CodeLine2("E12345678", "850315", 'M', c.expiry));
    p.Finish();
    LengthenPageDates(&p.slots);
    EXPECT_EQ(p.Text(6), c.want) << c.issue << " " << c.expiry;
  }
}

TEST(PassportPageFields, NamesAndSexAreCheckedForTheirKindOfText) {
  PageSlots p;
  p.Set(0, G("土"));
  p.Set(13, "P<CHNWANG<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
  p.Set(1, "WANG");
  p.Set(2, "W" + G("伟"));
  p.Set(4, "X");
  p.Set(14, CodeLine2("E12345678", "850315", '<'));
  p.Finish();
  EXPECT_EQ(p.Text(0), G("王"));
  EXPECT_EQ(p.Text(2), "?");
  EXPECT_EQ(p.Text(4), "?");
  EXPECT_TRUE(HasNonChineseText("?"));
  EXPECT_FALSE(HasNonChineseText(G("北京").c_str()));
  EXPECT_TRUE(HasNonChineseText("\xB1"));  // a lone lead byte
}

// Code lines of another alphabet are dropped; a short code line 2 is
// never read past its end.
TEST(PassportPageFields, ShortAndDirtyCodeLines) {
  PageSlots p;
  p.Set(13, "P<CHNLI<<WEI");
  p.Set(14, "E12");
  p.Finish();
  EXPECT_EQ(p.Text(16), "E12");
  EXPECT_EQ(p.Text(14), "CHN");
  EXPECT_EQ(p.Text(13), "?");
  PageSlots dirty;
  dirty.Set(14, CodeLine2().substr(0, 20) + "a" + CodeLine2().substr(21));
  dirty.Finish();
  EXPECT_EQ(dirty.Text(16), "?");
}

TEST(PassportPageFields, TooManyEmptySlotsCountsEmptyAndUnread) {
  TravelDocSlots slots{};
  for (int s = 0; s <= 15; ++s) std::strcpy(slots.slot[s].text, "X");
  EXPECT_FALSE(TooManyEmptyPageSlots(&slots));
  slots.slot[0].text[0] = '\0';
  std::strcpy(slots.slot[15].text, "?x");
  EXPECT_FALSE(TooManyEmptyPageSlots(&slots));
  std::strcpy(slots.slot[7].text, "?");
  EXPECT_TRUE(TooManyEmptyPageSlots(&slots));
  slots.slot[7].text[0] = 'Y';
  slots.slot[16].text[0] = '\0';  // slot 16 does not count
  EXPECT_FALSE(TooManyEmptyPageSlots(&slots));
}

TEST(PassportPageFields, PhotoCropIsWidenedToThePhotosPlace) {
  struct Case {
    int32_t box[4];
    int height;
    int32_t want[4];
  };
  const Case cases[] = {
      {{160, 300, 300, 700}, 900, {100, 480, 300, 700}},
      {{60, 200, 300, 700}, 900, {80, 460, 300, 700}},
      {{100, 480, 300, 500}, 900, {100, 480, 300, 750}},
      {{100, 480, 150, 300}, 900, {100, 480, 340, 790}},
      {{100, 480, 20, 400}, 900, {100, 480, 340, 790}},
      {{90, 470, 290, 740}, 900, {90, 470, 290, 740}},
  };
  for (const Case& c : cases) {
    int32_t crop[4];
    PassportPhotoCrop(c.box, c.height, crop);
    EXPECT_EQ(std::vector<int32_t>(crop, crop + 4), std::vector<int32_t>(c.want, c.want + 4)) << c.box[0];
  }
}

}  // namespace
}  // namespace mirrit::travel

namespace mirrit::travel {
namespace {

// The printed dates' centuries are chosen together: an old document issued
// in 1988 and expired in 1998 belongs to someone born in 1911, and a birth
// in '25 on a page issued in 2020 is 1925.
TEST(PassportPageFields, PageDatesTakeCenturiesThatAgree) {
  const struct {
    const char *birth, *issue, *expiry;
    const char *birth_want, *issue_want, *expiry_want;
  } cases[] = {
      {"01/02/11", "03/04/88", "02/04/98", "1911-02-01", "1988-04-03", "1998-04-02"},
      {"01/02/25", "03/04/20", "02/04/30", "1925-02-01", "2020-04-03", "2030-04-02"},
      {"15/03/85", "02/04/19", "01/04/29", "1985-03-15", "2019-04-02", "2029-04-01"},
  };
  for (const auto& c : cases) {
    PageSlots p;
    p.Set(16, CodeLine2());
    p.Set(5, c.birth);
    p.Set(6, c.issue);
    p.Set(12, c.expiry);
    LengthenPageDates(&p.slots);
    EXPECT_EQ(p.Text(5), c.birth_want) << c.birth;
    EXPECT_EQ(p.Text(6), c.issue_want) << c.issue;
    EXPECT_EQ(p.Text(12), c.expiry_want) << c.expiry;
  }
}

// An unread expiry from code line 2 takes the century the printed issue
// date allows.
TEST(PassportPageFields, AnUnreadExpiryFollowsThePrintedIssue) {
  PageSlots p;
  p.Set(5, "01 FEB 1911");
  p.Set(6, "03 APR 1988");
  p.Set(12, "");
  p.Set(14, CodeLine2("E12345678", "110201", 'M', "980402"));
  p.Finish();
  LengthenPageDates(&p.slots);
  EXPECT_EQ(p.Text(12), "1998-04-02");
  EXPECT_EQ(p.Text(5), "1911-02-01");
}

// A surname of several parts in code line 1 stays whole on the page.
TEST(PassportPageFields, ACodeSurnameOfSeveralPartsIsJoinedBySpaces) {
  PageSlots p;
  p.Set(13, "P<CHNOU<YANG<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
  p.Set(1, "");
  p.Finish();
  EXPECT_EQ(p.Text(1), "OU YANG");
  EXPECT_EQ(p.Text(3), "WEI");
}

// Labels are known by their hanzi (small Latin print reads as capitals and
// digits); values, the authority and the nationality are not fields' labels.
TEST(PassportPageFields, LabelsAreToldByTheirHanzi) {
  struct Case {
    const char* read;  // UTF-8
    bool is_label;
    PageField field;
  };
  const Case cases[] = {
      {"姓/SU88", true, PageField::kSurname},
      {"名/GIV∈巾∈", true, PageField::kGivenNames},
      {"性别/S8X", true, PageField::kSex},
      {"出生日期己亡办", true, PageField::kBirthDate},
      {"出生地点/P18C8 06MM", true, PageField::kBirthPlace},
      {"签发日期/D8801S5U8", true, PageField::kIssueDate},
      {"发地点/PLACE", true, PageField::kIssuePlace},
      {"薹发墉点/PC01U", true, PageField::kIssuePlace},
      {"有效期至/D808XPI", true, PageField::kExpiryDate},
      {"个人身份号码/P850 NO", true, PageField::kPersonalNumber},
      // 身份号码 of heavy print read as other hanzi: 个人 leads it alone.
      {"个人鼻尚闩厚≮≮№", true, PageField::kPersonalNumber},
      {"个人鼻甥闩甲", true, PageField::kPersonalNumber},
      {"张个人/ZHANG", false, PageField::kNone},
      {"人个", false, PageField::kNone},
      {"国籍/N1108", true, PageField::kNone},
      {"Date of birth", true, PageField::kNone},
      {"秦/QIN", false, PageField::kNone},
      {"中国/CHINESE", false, PageField::kNone},
      {"14 JUL 1953", false, PageField::kNone},
      {"江苏/JIANGSU", false, PageField::kNone},
  };
  for (const Case& c : cases) {
    const LabelMatch m = MatchPageLabel(G(c.read));
    EXPECT_EQ(m.is_label, c.is_label) << c.read;
    EXPECT_EQ(m.field, c.field) << c.read;
  }
}

// A label read with hanzi two labels share as alike names both fields:
// the one whose value is stored first, and the other.
TEST(PassportPageFields, ALabelNamingTwoFieldsAlikeNamesBoth) {
  struct Case {
    const char* read;  // UTF-8
    PageField field, also;
  };
  const Case cases[] = {
      {"友日期/D800CISS", PageField::kBirthDate, PageField::kIssueDate},
      {"签发日期", PageField::kIssueDate, PageField::kNone},
      {"发地点/PLACE", PageField::kIssuePlace, PageField::kNone},
      // 签发 alone is the issue's date's, place's and authority's alike: the
      // authority's label, whose value is not kept, leaves the place named.
      {"签发堪", PageField::kIssueDate, PageField::kIssuePlace},
  };
  for (const Case& c : cases) {
    const LabelMatch m = MatchPageLabel(G(c.read));
    EXPECT_TRUE(m.is_label) << c.read;
    EXPECT_EQ(m.field, c.field) << c.read;
    EXPECT_EQ(m.also, c.also) << c.read;
  }
}

// Of two fields a label names alike, a value's content names the one it
// fits: a province's name the place (or, holding no digit, Latin letters
// or what the provinces' matching takes for one), a printed date the date; a value
// fitting both or neither, or a label naming one field, leaves it open.
TEST(PassportPageFields, AValueFitsOneOfTwoFieldsItsLabelNames) {
  struct Case {
    const char* what;
    LabelMatch label;
    const char* value;  // UTF-8
    PageField want;
  };
  const LabelMatch issue{true, PageField::kIssueDate, PageField::kIssuePlace};
  const LabelMatch dates{true, PageField::kBirthDate, PageField::kIssueDate};
  const LabelMatch one{true, PageField::kIssueDate, PageField::kNone};
  const Case cases[] = {
      {"a province under the issue's label", issue, "北京/B I ING", PageField::kIssuePlace},
      {"a province's pinyin alone", issue, "/HUNAN", PageField::kIssuePlace},
      {"a province's hanzi, its slash read as a hanzi", issue, "天津瞅NJIN", PageField::kIssuePlace},
      {"a date under it", issue, "14 NOV 2017", PageField::kIssueDate},
      {"the authority", issue, "公安部出入境管理局", PageField::kNone},
      // No digit and no province as read: a place's pinyin, or hanzi the
      // provinces' matching takes for one, is the place, not the date
      // printed further down.
      {"a place misread, no digit in it", issue, "西赢/XING", PageField::kIssuePlace},
      {"pinyin far from every province", issue, "瑚GSU", PageField::kIssuePlace},
      {"hanzi near a province alone", issue, "西赢", PageField::kIssuePlace},
      {"a date misread keeps its digits", issue, "3O L 2014", PageField::kNone},
      {"hanzi near no province", issue, "蝴姗", PageField::kNone},
      {"a date under two dates' label", dates, "14 NOV 2017", PageField::kNone},
      {"a label naming one field", one, "北京/BEIJING", PageField::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldByContent(c.label, G(c.value)), c.want) << c.what;
}

TEST(PassportPageFields, PinyinSyllablesCountTheHanzi) {
  struct Case {
    const char* latin;
    int syllables;
  };
  for (const Case c : {Case{"LI", 1}, Case{"HUIJUAN", 2}, Case{"XIAN", 1}, Case{"OUYANG", 2}, Case{"SHANGGUAN", 2},
                       Case{"MINGNINGLAN", 3}, Case{"XIAO MING", 2}, Case{"SMITH", 0}, Case{"", 0}})
    EXPECT_EQ(FewestPinyinSyllables(c.latin), c.syllables) << c.latin;
}

// A name read with a slash or a Latin letter taken for a hanzi, or with a
// symbol, keeps one character per syllable of its pinyin.
TEST(PassportPageFields, HanziNamesKeepACharacterPerSyllable) {
  struct Case {
    const char* read;
    const char* want;
  };
  for (const Case c : {Case{"李缸", "李"}, Case{"李Ⅷ", "李"}, Case{"李", "李"}}) {
    PageSlots p;
    p.Set(0, G(c.read));
    p.Finish();
    EXPECT_EQ(p.Text(0), G(c.want)) << c.read;
  }
  PageSlots p;
  p.Set(13, "P<CHNLI<<XIAOMING<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
  p.Set(2, G("小明叉"));
  p.Set(3, "XIAOMING");
  p.Finish();
  EXPECT_EQ(p.Text(2), G("小明"));
}

// A month read with a letter lost or a mark too many still parses; one
// near two months does not.
TEST(PassportPageFields, PageDatesForgiveOneMarkInTheMonth) {
  struct Case {
    const char* read;
    const char* want;
  };
  for (const Case c : {Case{"23 1MAR 2009", "23/03/2009"}, Case{"18 N0 2007", "18/11/2007"},
                       Case{"24 PR 1970", "24/04/1970"}, Case{"24 JU 1970", "?"}}) {
    char text[kTravelDocSlotTextSize] = {};
    std::strcpy(text, c.read);
    ParsePageDate(text);
    EXPECT_STREQ(text, c.want) << c.read;
  }
}

}  // namespace
}  // namespace mirrit::travel
