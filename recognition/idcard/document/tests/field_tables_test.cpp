// The generated GBK name tables hold exactly iconv's conversion of their
// name lists, in order, with the sizes the field rules rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadList(const std::string& file) {
  std::ifstream in(std::string(MIRRIT_NAME_TABLES_DIR) + "/" + file);
  Rows rows;
  std::string line, word;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    while (words >> word)
      if (word.back() != ':') row.push_back(word);
    rows.push_back(row);
  }
  return rows;
}

std::string Gbk(const std::string& utf8) { return korvan::text::Utf8ToGbk(utf8).value_or("<not GBK>"); }

TEST(FieldTablesTest, ListsAreIconvConversionsOfTheirSources) {
  struct List {
    const char* file;
    const char* (*entry)(int);
    int count;
  } lists[] = {{"nation_names.txt", NationName, kNationCount},
               {"province_names.txt", ProvinceName, kProvinceCount},
               {"beijing_districts.txt", BeijingDistrict, kBeijingDistrictCount}};
  for (const List& l : lists) {
    SCOPED_TRACE(l.file);
    const Rows rows = ReadList(l.file);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(static_cast<int>(rows[0].size()), l.count);
    for (int i = 0; i < l.count; ++i) EXPECT_EQ(l.entry(i), Gbk(rows[0][static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(l.entry(l.count), nullptr);
  }
  EXPECT_STREQ(NationName(kNationKorean), Gbk("朝鲜").c_str());
  EXPECT_STREQ(NationName(kNationHan), Gbk("汉").c_str());
  EXPECT_STREQ(NationName(kNationTibetan), Gbk("藏").c_str());
  EXPECT_STREQ(NationName(44), Gbk("塔塔尔").c_str());  // the nation's name, never 塔尔
  EXPECT_STREQ(ProvinceName(kZhejiang), Gbk("浙江").c_str());
  EXPECT_STREQ(ProvinceName(30), Gbk("内蒙古").c_str());
}

// A nation printed in a short form some lists hold (塔尔) is that spelling
// of the nation it shortens, answered as printed; the listed names stand
// for themselves, the short form never makes a tie with its own nation, and
// a read one character off still finds it.
TEST(FieldTablesTest, ShortNationSpellingsAnswerAsPrinted) {
  struct Case {
    const char* read;
    const char* spelled;  // NationSpelledBy's spelling, null for none
    const char* near;     // NationByPlace's spelling, null for none
  } cases[] = {
      {"塔尔", "塔尔", "塔尔"},         {"塔尔族", "塔尔", "塔尔"},     {"塔塔尔", "塔塔尔", "塔塔尔"},
      {"塔塔尔族", "塔塔尔", "塔塔尔"}, {"塔示", nullptr, "塔尔"},     {"汉族", "汉", nullptr},
      {"塔吉克", "塔吉克", "塔吉克"},   {"塔", nullptr, nullptr},
  };
  const auto spelling = [](int k) { return k < 0 ? std::string("-") : korvan::text::GbkToUtf8(NationSpelling(k)).value_or("?"); };
  for (const Case& k : cases) {
    EXPECT_EQ(spelling(NationSpelledBy(Gbk(k.read))), k.spelled ? k.spelled : "-") << k.read;
    EXPECT_EQ(spelling(NationByPlace(Gbk(k.read))), k.near ? k.near : "-") << k.read;
  }
  EXPECT_EQ(NationSpelledBy(Gbk("汉族")), kNationHan);
  for (int k = 0; k < kNationCount; ++k) EXPECT_EQ(NationOfSpelling(k), k);
  EXPECT_EQ(NationOfSpelling(NationSpelledBy(Gbk("塔尔"))), 44);
  EXPECT_EQ(NationSpelling(kNationSpellingCount), nullptr);
  EXPECT_EQ(NationOfSpelling(kNationSpellingCount), -1);
}

// A nation whose character the classifier may never propose is always
// read as another one (傈僳 came back as 汉 on every card).
TEST(FieldTablesTest, EveryNationCharacterCanBeProposed) {
  MarkClassLists();
  for (int i = 0; i < kNationCount; ++i) {
    const std::string utf8 = korvan::text::GbkToUtf8Lossy(NationName(i));
    const auto classes = shared::ClassesOfText(utf8);
    ASSERT_TRUE(classes.has_value()) << utf8;
    for (int c : *classes) EXPECT_FALSE(IsExcludedClass(c)) << utf8;
  }
  ResetClassPriorTable();
}

TEST(FieldTablesTest, CountyRowsFollowTheProvincesAndFitTheirRoom) {
  const Rows rows = ReadList("county_names.txt");
  ASSERT_EQ(static_cast<int>(rows.size()), kProvinceCount);
  std::size_t total = 0;
  for (int row = 0; row < kProvinceCount; ++row) {
    const auto& names = rows[static_cast<std::size_t>(row)];
    ASSERT_EQ(CountyRowSize(row), static_cast<int>(names.size())) << row;
    EXPECT_LE(CountyRowSize(row), kCountyRowRoom);
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(CountyName(row, static_cast<int>(k)), Gbk(names[k]));
    EXPECT_EQ(CountyName(row, CountyRowSize(row)), nullptr);
    total += names.size();
  }
  EXPECT_EQ(total, 2142u);
  EXPECT_EQ(CountyRowSize(kSichuan), 130);
  EXPECT_EQ(CountyName(9, 32), Gbk("毫州"));
  EXPECT_EQ(CountyName(31, 0), nullptr);
}

TEST(FieldTablesTest, OnlyZhejiangHasCityCharacterPairs) {
  const Rows rows = ReadList("province_pairs.txt");
  ASSERT_EQ(static_cast<int>(rows.size()), kProvinceCount);
  for (int p = 0; p < kProvinceCount; ++p) {
    const std::string first = ProvinceFirstChars(p), second = ProvinceSecondChars(p);
    EXPECT_EQ(first.size(), second.size()) << p;
    if (p != kZhejiang) {
      EXPECT_TRUE(first.empty()) << p;
      continue;
    }
    EXPECT_EQ(first, Gbk(rows[static_cast<std::size_t>(p)][0]));
    EXPECT_EQ(second, Gbk(rows[static_cast<std::size_t>(p)][1]));
    EXPECT_EQ(first.size(), 110u);
    EXPECT_EQ(first.substr(0, 2) + second.substr(0, 2), Gbk("杭州"));
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
