// Field location of the newer card's front from line records built cell by
// cell.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"
#include "recognition/idcard/document/newcard/tests/newcard_fields_support.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

using testing::Card;
using testing::Char;
using testing::Field;
using testing::FrontCard;
using testing::Line;
using testing::SexLine;
using testing::Text;

TEST(LocateNewFieldsTest, FieldsFromTheTopDownAndTheNumber) {
  const Card c = FrontCard("330302199001011234", "1990年1月1日");
  IdCardFields f;
  LocateNewFields(c.records, c.count, f);
  EXPECT_EQ(FIELD(f.id_number), "330302199001011234");
  EXPECT_EQ(FIELD(f.name), "张小明");
  EXPECT_EQ(FIELD(f.sex), "男");
  EXPECT_EQ(FIELD(f.nation), "回族");
  EXPECT_EQ(FIELD(f.birth_date), "1990/01/01");  // from the number's characters 7-14
  EXPECT_EQ(FIELD(f.address), "浙江省温州市鹿城区1号");
}

TEST(LocateNewFieldsTest, NumberLengthsAndTheSexFromCharacter17) {
  struct Case {
    std::string number, want, sex;
  } cases[] = {
      {"330302199001011234", "330302199001011234", "男"},  // the line gives no sex: 3 is odd
      {"330302199001011244", "330302199001011244", "女"},
      {"12330302199001011244", "330302199001011244", "女"},  // 20 cells: the last 18
      {"330302199001012", "", ""},                           // 15 cells: below 32 bytes
  };
  for (const Case& k : cases) {
    Card c = FrontCard(k.number, "1990年1月1日");
    c.records[2].line = Text("民族汉", 540);
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.id_number), k.want) << k.number;
    EXPECT_EQ(FIELD(f.sex), k.sex) << k.number;
    EXPECT_EQ(FIELD(f.nation), "汉族") << k.number;
  }
}

TEST(LocateNewFieldsTest, SmallerNameLabelIsLeftOut) {
  Card c = FrontCard("330302199001011234", "1990年1月1日");
  // "姓名" 20 rows high before a 30-row name: below four fifths.
  c.records[1].line = Line({{"姓", 60, 80, 600, 620},
                            {"名", 84, 104, 600, 620},
                            {"欧", 200, 228, 600, 630},
                            {"阳", 232, 260, 600, 630},
                            {"明", 264, 292, 600, 630}});
  IdCardFields f;
  LocateNewFields(c.records, c.count, f);
  EXPECT_EQ(FIELD(f.name), "欧阳明");
  EXPECT_EQ(f.name_line.left, 200);
  // A one-character name line gives no name.
  c.records[1].line = Text("张", 600);
  LocateNewFields(c.records, c.count, f);
  EXPECT_EQ(FIELD(f.name), "");
}

// The name a front reads when its sex line holds these cells.
std::string NameOfCells(const std::vector<std::string>& cells) {
  Card c = FrontCard("330302199001011234", "1990年1月1日");
  c.records[1] = SexLine(cells);
  IdCardFields f;
  LocateNewFields(c.records, c.count, f);
  return FIELD(f.name);
}

TEST(LocateNewFieldsTest, FirstNameCharacterThatIsNoSurnameTakesASurnameCandidate) {
  struct Case {
    std::vector<std::string> cells;  // the name line, candidates as in SexLine
    std::string want;
  } cases[] = {
      {{"昌|吕", "宁", "荣"}, "吕宁荣"},                             // 吕 read 昌
      {{"昊|吴", "雪", "鹏"}, "吴雪鹏"},                             // 吴 read 昊
      {{"昌|旦|星|吕", "宁"}, "吕宁"},                               // the fourth candidate is still taken
      {{"昌|旦|星|晶|吕", "宁"}, "昌宁"},                            // the fifth is not
      {{"吕|昌", "宁", "荣"}, "吕宁荣"},                             // a surname read stays
      {{"昌|旦", "宁"}, "昌宁"},                                     // no surname among the candidates
      {{"宁", "昌|吕"}, "宁昌"},                                     // only the first character
      {{"small:姓|吕", "small:名", "昊|吴", "宇", "轩"}, "吴宇轩"},  // after the label
  };
  for (const Case& k : cases) EXPECT_EQ(NameOfCells(k.cells), k.want) << k.want;
}

// A given name's 风 whose second candidate is 凤 (the look-alike far more
// common in names) is 凤; a surname's candidates are weighed on their own.
TEST(LocateNewFieldsTest, GivenNameLookAlikeFromCandidates) {
  struct Case {
    std::vector<std::string> cells;
    std::string want;
  } cases[] = {
      {{"田", "慧", "风|凤", "秋"}, "田慧凤秋"},
      {{"徐", "睿", "风|凤"}, "徐睿凤"},
      {{"徐", "风|贝|凤"}, "徐风"},  // 凤 only the third candidate
      {{"徐", "风|瓜"}, "徐风"},
      {{"凤", "风|凤"}, "凤凤"},
      // Look-alikes rare in given names, their candidates holding no name
      // character; as the surname they stay.
      {{"龙", "颍|颗|赖"}, "龙颖"},
      {{"许", "萱", "畛|轸|诊"}, "许萱珍"},
      {{"贾", "轸|畛"}, "贾珍"},
      {{"卢", "轷|杆"}, "卢轩"},
      {{"轸", "颍"}, "轸颖"},
  };
  for (const Case& k : cases) EXPECT_EQ(NameOfCells(k.cells), k.want) << k.want;
}

TEST(LocateNewFieldsTest, NationFromTheValueCellsAndTheirCandidates) {
  struct Case {
    std::vector<std::string> cells;
    std::string want;
  } cases[] = {
      {{"男", "small:民", "small:族", "回"}, "回族"},
      {{"男", "民", "族", "回"}, "回族"},  // the label as high as the value
      {{"女", "汉"}, "汉族"},
      // The label read as other characters stays out of the value.
      {{"男", "small:民", "small:静", "撤", "拉"}, "撒拉族"},
      {{"男", "small:民", "small:静", "钥|锅|锡", "伯"}, "锡伯族"},
      {{"男", "small:謦", "阿", "目|昌"}, "阿昌族"},
      // The value read as other characters, the nation among their candidates.
      {{"男", "small:匡", "small:售", "富|畲|密"}, "畲族"},
      {{"女", "倮|便|傈", "僬|侯|僳"}, "傈僳族"},
      // A "族" read among the value starts it again.
      {{"女", "民", "族", "珞", "巴"}, "珞巴族"},
      // 塔塔尔 whole, not the 塔尔 inside it.
      {{"女", "small:民", "small:族", "塔", "塔", "尔"}, "塔塔尔族"},
      // Printed short, as some nation lists spell it: answered as printed.
      {{"女", "small:民", "small:族", "塔", "尔"}, "塔尔族"},
      {{"女", "small:民", "small:族", "塔", "示|尔"}, "塔尔族"},
      {{"男", "民", "族", "塔", "尔"}, "塔尔族"},
      // Nothing listed: 汉.
      {{"男", "small:民", "small:族", "一"}, "汉族"},
      // The value is the run after the label's space: a label read as a
      // nation (族 as 京) stays out of it, however high it was read.
      {{"女", "small:民", "small:京", "gap:畲"}, "畲族"},
      {{"女", "民", "京", "gap:乌", "孜", "别", "克"}, "乌孜别克族"},
      {{"女", "small:民", "small:静", "gap:撤|撒", "拉"}, "撒拉族"},
      // The label's 民 read as 男: the sex is the value before it.
      {{"女", "small:男", "small:族", "gap:撤|撒", "拉"}, "撒拉族"},
      {{"女", "small:民", "small:巷", "gap:密|畲"}, "畲族"},
      // A hanzi broken into pieces read as digits counts as one character
      // no reading spells: the others place the nation.
      {{"男", "gap:narrow:9", "narrow:3", "narrow:1", "伦", "春"}, "鄂伦春族"},
      {{"男", "small:民", "small:族", "gap:乌", "孜", "别", "narrow:3", "narrow:1"}, "乌孜别克族"},
      // The sex broken into pieces too: the run at the line's end.
      {{"narrow:9", "narrow:3", "small:民", "gap:蒈", "米"}, "普米族"},
      // No reading spells a nation, nor do the first five candidates: the
      // nation whose characters all eight candidates hold in most places.
      {{"女", "small:民", "small:静", "gap:撤|擞|撒|掀|嫩|撖|徽|敷", "控|控|披|技|按|擅|挂|拄"}, "撒拉族"},
      {{"女", "small:民", "small:簪", "gap:瘠|窬|密|癖|僻|盔|舒|畲"}, "畲族"},
      {{"男", "small:民", "small:族", "gap:汊|汉|水"}, "汉族"},  // the first nation among them
      {{"男", "small:民", "small:族", "gap:汊|水|汉"}, "水族"},
      // A cell read over the ink of the one before it is no character.
      {{"女", "small:民", "small:族", "gap:塔", "over:蓉", "吉", "克"}, "塔吉克族"},
      // Two nations held in one place each at equal ranks: none of them.
      {{"女", "small:民", "small:族", "gap:布|哈", "控"}, "汉族"},
  };
  for (const Case& k : cases) {
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[2] = SexLine(k.cells);
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.nation), k.want) << k.cells.back();
    if (k.cells[0] == "男" || k.cells[0] == "女") {
      EXPECT_EQ(FIELD(f.sex), k.cells[0]) << k.cells.back();
    }
  }
}

// A value that spells no nation, nor do its candidates, takes the nation
// its glyphs lie nearest when each lies about as near as the character read
// (hand-made prototypes: the glyph is the query vector, 亩's nearest
// sub-prototype 10^2 from it); else it falls to 汉 as before.
TEST(LocateNewFieldsTest, ANationTheCandidatesLackByItsGlyph) {
  testing::InstallFarModel();
  const int mu = HanziClassOf("亩"), she = HanziClassOf("畲");
  struct Case {
    const char* what;
    int she_root;  // 畲's nearest sub-prototype she_root^2 from the glyph
    bool glyph;
    std::string want;
  } cases[] = {
      {"畲 44 % farther than 亩", 12, true, "畲族"},
      {"畲 300 % farther", 20, true, "汉族"},
      {"no glyph", 12, false, "汉族"},
  };
  for (const Case& k : cases) {
    testing::SetSubDistance(mu, 10);
    testing::SetSubDistance(she, k.she_root);
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[2] = SexLine({"男", "small:民", "small:族", "gap:亩|富|窗|言|育|官|宙|甯"});
    c.records[2].line.has_glyph[3] = k.glyph;
    c.records[2].line.glyphs[3] = testing::QueryVector();
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.nation), k.want) << k.what;
  }
}

// An address line as read, each cell's candidates after its text as in
TEST(LocateNewFieldsTest, BirthDateFromTheCellsWithoutANumber) {
  struct Case {
    std::vector<Char> chars;
    std::string want;
  } cases[] = {
      // 1 9 7 9 年 5 月 2 日 -> 1979/05/02
      {{{"1", 200, 214, 470, 500},
        {"9", 216, 230, 470, 500},
        {"7", 232, 246, 470, 500},
        {"9", 248, 262, 470, 500},
        {"年", 266, 288, 474, 496},
        {"5", 292, 306, 470, 500},
        {"月", 310, 332, 474, 496},
        {"2", 336, 350, 470, 500},
        {"日", 354, 376, 474, 496}},
       "1979/05/02"},
      // A two-digit month and day.
      {{{"2", 200, 214, 470, 500},
        {"0", 216, 230, 470, 500},
        {"0", 232, 246, 470, 500},
        {"1", 248, 262, 470, 500},
        {"年", 266, 288, 474, 496},
        {"1", 292, 306, 470, 500},
        {"2", 308, 322, 470, 500},
        {"月", 326, 348, 474, 496},
        {"3", 352, 366, 470, 500},
        {"1", 368, 382, 470, 500},
        {"日", 386, 408, 474, 496}},
       "2001/12/31"},
      // The year must start at cell 0 or 1.
      {{{"出", 100, 120, 470, 500},
        {"生", 124, 144, 470, 500},
        {"1", 200, 214, 470, 500},
        {"9", 216, 230, 470, 500},
        {"7", 232, 246, 470, 500},
        {"9", 248, 262, 470, 500}},
       ""},
      // No digit after the year's separator clears the date.
      {{{"1", 200, 214, 470, 500},
        {"9", 216, 230, 470, 500},
        {"7", 232, 246, 470, 500},
        {"9", 248, 262, 470, 500},
        {"年", 266, 288, 474, 496},
        {"月", 292, 314, 474, 496}},
       ""},
  };
  for (const Case& k : cases) EXPECT_EQ(BirthDateFromCells(Line(k.chars)), k.want) << k.want;

  Card c = FrontCard("", "");
  c.records[0].line = IdLineRecord{};
  c.records[3].line = Line(cases[0].chars);
  IdCardFields f;
  LocateNewFields(c.records, c.count, f);
  EXPECT_EQ(FIELD(f.birth_date), "1979/05/02");
  EXPECT_EQ(FIELD(f.name), "张小明");
}

}  // namespace
}  // namespace mirrit::idcard
