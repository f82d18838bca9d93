#include "recognition/shared/class_code_table.h"

#include <gtest/gtest.h>

#include <set>

#include "common/text/gbk.h"

namespace mirrit::idcard {
using shared::ClassCodeTable;
using shared::ClassesOfText;
using shared::ClassOfCode;
using shared::ClassText;
using shared::kClassCount;
using shared::kHanziClassCount;

namespace {

std::string Utf8OfClass(int c) {
  const auto utf8 = korvan::text::GbkToUtf8(ClassText(c));
  return utf8 ? *utf8 : "<invalid>";
}

TEST(ClassCodeTableTest, KnownCharactersHaveTheirClasses) {
  const struct {
    const char* utf8;
    int cls;
  } cases[] = {
      {"啊", 0},    {"工", 849}, {"男", 1927}, {"年", 1953}, {"一", 3222}, {"座", 3754}, {"亍", 3755}, {"丌", 3756},
      {"齄", 6720}, {"0", 6721}, {"9", 6730},  {"A", 6731},  {"H", 6738},  {"K", 6739},  {"N", 6742},  {"P", 6743},
      {"Z", 6753},  {"-", 6754}, {",", 6757},  {"(", 6758},  {")", 6759},  {"樑", 6760}, {"赟", 6761},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8OfClass(c.cls), c.utf8) << c.cls;
    const auto classes = ClassesOfText(c.utf8);
    ASSERT_TRUE(classes.has_value()) << c.utf8;
    EXPECT_EQ(*classes, std::vector<int>{c.cls}) << c.utf8;
  }
  EXPECT_EQ(ClassCodeTable[6755], 0);
  EXPECT_EQ(ClassCodeTable[6756], 0);
  EXPECT_EQ(ClassText(6755), "");
  EXPECT_EQ(ClassText(-1), "");
  EXPECT_EQ(ClassText(kClassCount), "");
  EXPECT_EQ(ClassCodeTable[6721], '0');  // ASCII byte, then a zero byte
}

TEST(ClassCodeTableTest, RepeatedCharactersShareTheirText) {
  const struct {
    const char* utf8;
    std::vector<int> classes;  // own position first
  } cases[] = {
      {"办", {75, 73, 165}}, {"编", {157, 6245, 6625}}, {"号", {976, 5534}},  {"机", {1123, 1129, 2194}},
      {"街", {1275, 2959}},  {"李", {1581, 1738}},      {"鸣", {1874, 2875}}, {"区", {2249, 3800}},
  };
  std::set<int> repeated;
  for (const auto& c : cases) {
    for (int cls : c.classes) {
      EXPECT_EQ(Utf8OfClass(cls), c.utf8) << cls;
      repeated.insert(cls);
    }
    EXPECT_EQ(ClassOfCode(ClassCodeTable[c.classes[1]]), c.classes[0]) << c.utf8;
  }
  // Every other hanzi class has a code of its own.
  std::set<std::uint16_t> codes;
  for (int c = 0; c < kHanziClassCount; ++c)
    if (!repeated.count(c)) {
      EXPECT_TRUE(codes.insert(ClassCodeTable[c]).second) << c;
    }
}

// The table is built from the GB2312 code rows; iconv's GB2312 decoder must
// accept every hanzi entry, and the level-1 rows must come out in the
// standard's order, which for these rows is the order of the codes.
TEST(ClassCodeTableTest, HanziEntriesAreGb2312InCodeOrder) {
  std::string all;
  for (int c = 0; c < kHanziClassCount; ++c) all += ClassText(c);
  const auto utf8 = korvan::text::GbkToUtf8(all);
  ASSERT_TRUE(utf8.has_value());
  std::string level1_text;
  for (int c = 0; c < 10; ++c) level1_text += Utf8OfClass(c);
  EXPECT_EQ(level1_text, "啊阿埃挨哎唉哀皑癌蔼");
  // Level 2 without its radical forms: 丨 and 丿 are skipped before 匕.
  std::string level2_text;
  for (int c = 3764; c <= 3770; ++c) level2_text += Utf8OfClass(c);
  EXPECT_EQ(level2_text, "鬲孬噩禺匕乇夭");
  EXPECT_EQ(Utf8OfClass(3799), "匮");
  EXPECT_EQ(Utf8OfClass(4064), "厶");
  EXPECT_EQ(Utf8OfClass(4407), "弋");
  EXPECT_EQ(Utf8OfClass(4640), "彳");
  EXPECT_EQ(Utf8OfClass(5798), "町");
  EXPECT_EQ(Utf8OfClass(6542), "霆");
  EXPECT_EQ(Utf8OfClass(6720), "齄");  // the last GB2312 code
  // Radical forms and positions lost to copies have no class.
  for (const char* none : {"丨", "亻", "氵", "虍", "巛", "辫", "蝙", "匾"})
    EXPECT_FALSE(ClassesOfText(none).has_value()) << none;
  EXPECT_FALSE(ClassesOfText("I").has_value());
  EXPECT_FALSE(ClassesOfText("a").has_value());
}

TEST(ClassCodeTableTest, TextMapsToClassesInOrder) {
  const auto classes = ClassesOfText("工一A-");
  ASSERT_TRUE(classes.has_value());
  EXPECT_EQ(*classes, (std::vector<int>{849, 3222, 6731, 6754}));
}

}  // namespace
}  // namespace mirrit::idcard
