// Field assembly on IdCardFields as the locators leave them: dates, sex,
// nation, spans and the cross-check of birth date and ID number.
#include "recognition/idcard/document/fields/field_assembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recognition/idcard/document/tests/field_test_support.h"

namespace mirrit::idcard::testing {
namespace {

struct RawCard {
  std::string name = "张三丰", sex = "男", nation = "汉族", birth = "1980/02/15", number = "110105198002151232",
              from = "2005/03/01", span = "20年", address = "北京市海淀区中关村大街27号";
};

IdCardFields Fields(const RawCard& c) {
  IdCardFields f{};
  SetUtf8(f.name, c.name);
  SetUtf8(f.sex, c.sex);
  SetUtf8(f.nation, c.nation);
  SetUtf8(f.birth_date, c.birth);
  SetUtf8(f.id_number, c.number);
  SetUtf8(f.valid_from, c.from);
  SetUtf8(f.valid_span, c.span);
  SetUtf8(f.address, c.address);
  return f;
}

TEST(FieldAssemblyTest, CardReadWellKeepsItsTextsAndWritesDatesDashed) {
  IdCardFields f = Fields(RawCard{});
  AssembleFields(f);
  EXPECT_EQ(Utf8Of(f.name), "张三丰");
  EXPECT_EQ(Utf8Of(f.sex), "男");
  EXPECT_EQ(Utf8Of(f.nation), "汉族");
  EXPECT_EQ(Utf8Of(f.birth_date), "1980-02-15");
  EXPECT_EQ(Utf8Of(f.id_number), "110105198002151232");
  EXPECT_EQ(Utf8Of(f.valid_from), "2005-03-01");
  EXPECT_EQ(Utf8Of(f.valid_span), "20年");
  EXPECT_EQ(Utf8Of(f.address), "北京市海淀区中关村大街27号");
}

TEST(FieldAssemblyTest, RepairsOfSingleFields) {
  {
    RawCard c;
    c.sex = "";
    IdCardFields f = Fields(c);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.sex), "男") << "character 17 odd";
    c.number = "110105198002151242";
    f = Fields(c);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.sex), "女") << "character 17 even";
    c.number = "110105800215124";
    c.sex = "Q";
    f = Fields(c);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.sex), "女") << "character 15 of a 15-character number";
  }
  struct TextCase {
    const char* nation_in;
    const char* nation_out;
  } nations[] = {{"汉", "汉族"},     {"", "汉族"},       {"辑", "彝族"}, {"朝鲜族族", "朝鲜族"},
                 {"满族人", "满族"}, {"汉民族", "汉族"}, {"苗", "苗族"},
                 // printed short, as some lists spell it, and answered as
                 // printed (its 塔 also starts 塔吉克)
                 {"塔尔", "塔尔族"}, {"塔尔族", "塔尔族"}, {"塔塔尔", "塔塔尔族"},
                 // a piece in front read as a hanzi; a first hanzi 汉 stays
                 {"京满", "满族"}, {"彝蒙古族", "蒙古族"}, {"汉满", "汉族"}};
  for (const TextCase& n : nations) {
    RawCard c;
    c.nation = n.nation_in;
    IdCardFields f = Fields(c);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.nation), n.nation_out) << n.nation_in;
  }
  struct NameCase {
    const char* in;
    const char* out;
  } names[] = {{"弓长三", "张三"}, {"王一明", "王一明"}, {"李11小22红", "李小红"}, {"王", ""}, {"一一王", ""}};
  for (const NameCase& n : names) {
    RawCard c;
    c.name = n.in;
    IdCardFields f = Fields(c);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.name), n.out) << n.in;
  }
}

TEST(FieldAssemblyTest, ValiditySpans) {
  struct Case {
    const char* span;
    const char* from;
    const char* out;
  } cases[] = {
      {"20年", "2005/03/01", "20年"},   {"30年", "2005/03/01", "10年"},     {"长期", "2005/03/01", "长期"},
      {"6个月", "2005/03/01", "6个月"}, {"12个月", "2005/03/01", "12个月"}, {"25年", "2005/03/01", "20年"},
      {"17年", "2005/03/01", "10年"},   {"5年", "2005/03/01", "5年"},       {"3年", "2005/03/01", "10年"},
      {"01", "2005/03/01", "10年"},
  };
  for (const Case& c : cases) {
    IdCardFields f{};
    SetUtf8(f.valid_span, c.span);
    SetUtf8(f.valid_from, c.from);
    FixValiditySpan(f);
    EXPECT_EQ(Utf8Of(f.valid_span), c.out) << c.span;
  }
}

TEST(FieldAssemblyTest, ValidityStartRepairs) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"995/3/1", "1995-03-01"},    {"005/3/1", "2005-03-01"},
      {"2005/0/1", "2005-10-01"},   {"2305/03/01", "2005-03-01"},
      {"2014/06/11", "2014-06-11"}, {"2020/01/05", "2020-01-05"},
      {"2035/03/01", "2005-03-01"}, {"2005/18/01", "2005-10-01"},
      {"1983/03/01", "1993-03-01"}, {"C005/3/1", "2005-03-01"},
      {"2005/3/(1", "2005-03-01"},  {"2005-03-01", ""},
      {"1999/13/01", "1999-10-01"}, {"", ""},
      {")997/02/04", "1997-02-04"}, {"(987/11/30", "1987-11-30"},
      {"0997/02/04", "1997-02-04"}, {"2009/02/04", "2009-02-04"},
  };
  for (const Case& c : cases) {
    RawCard card;
    card.from = c.in;
    IdCardFields f = Fields(card);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.valid_from), c.out) << c.in;
  }
}

TEST(FieldAssemblyTest, BirthDateAndNumberCorrectEachOther) {
  struct Case {
    const char* birth;
    const char* number;
    const char* birth_out;
    const char* number_out;
  } cases[] = {
      // Agreeing: nothing changes.
      {"1980/2/15", "110105198002151232", "1980-02-15", "110105198002151232"},
      // The year of an 18-character number whose check character does not
      // hold is taken from the birth line, month and day from the number.
      {"1986/02/15", "110105198002151233", "1986-02-15", "110105198602151233"},
      {"1980/02/15", "110105198002181232", "1980-02-18", "110105198002181232"},
      // A number whose check character holds keeps its date, and the
      // birth line takes it, however the line was misread.
      {"1986/02/15", "110105198002151232", "1980-02-15", "110105198002151232"},
      {"1911/01/26", "110106195702269445", "1957-02-26", "110106195702269445"},
      {"1992/16/10", "110106192610307367", "1926-10-30", "110106192610307367"},
      {"", "350203198112077376", "1981-12-07", "350203198112077376"},
      // ... unless its date is no calendar date (the 30th of February): it
      // is reconciled as any other, the day's tens from the birth line.
      {"1980/02/15", "110105198002301237", "1980-02-10", "110105198002101237"},
      // A number whose year looks damaged takes the birth line's date.
      {"1970/02/15", "110105171002151232", "1970-02-15", "110105197002151232"},
      // 15 characters: the birth date is rebuilt from the number.
      {"1980/2/15", "110105800215123", "1980-02-15", "110105800215123"},
      // ... its decade's 0, read in both, an 8 in the last century; a
      // birth of this century keeps its decade and the number its digit.
      {"C005/2/15", "110105050215123", "1985-02-15", "110105850215123"},
      {"2002/9/4", "640918020904984", "2002-09-04", "640918020904984"},
      // ... and a year that lost its 19 into a hanzi, read from its 2 on,
      // is of the last century.
      {"262/20/", "450103260220563", "1926-02-20", "450103260220563"},
      // No number: the birth line alone, its misread digits repaired.
      {"190C/2/15", "", "1980-02-15", ""},
      {"1980/02/1", "", "1980-02-01", ""},
      // A 17-character number is completed with a "1" and kept.
      {"1980/2/15", "11010519800215123", "1980-02-15", "110105198002151231"},
  };
  for (const Case& c : cases) {
    RawCard card;
    card.birth = c.birth;
    card.number = c.number;
    IdCardFields f = Fields(card);
    AssembleFields(f);
    EXPECT_EQ(Utf8Of(f.birth_date), c.birth_out) << c.birth << " " << c.number;
    EXPECT_EQ(Utf8Of(f.id_number), c.number_out) << c.birth << " " << c.number;
  }
}

TEST(FieldAssemblyTest, DateFormat) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"1980/2/5", "1980-02-05"},
               {"1980/12/5", "1980-12-05"},
               {"1980/12/25", "1980-12-25"},
               {"1980/2/25", "1980-02-25"},
               {"198/2/5", ""},
               {"1980/2", ""},
               {"1980/123/5", ""},
               {"1980/2/5/", ""},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(FormatFieldDate(c.in), c.out) << c.in;
}

TEST(FieldAssemblyTest, TextsThatGrowStayInsideTheirFields) {
  IdCardFields f{};
  std::memset(f.valid_from, '7', sizeof f.valid_from - 1);
  f.valid_from[3] = '/';
  f.valid_from[0] = '9';
  FixValidityStart(f);
  EXPECT_EQ(f.valid_from[sizeof f.valid_from - 1], '\0');
  EXPECT_EQ(std::string(f.valid_from).substr(0, 5), "1977/");
}

}  // namespace
}  // namespace mirrit::idcard::testing
