/*
 * Pins down the fixed tables and text helpers that document reading relies on: the layout of the
 * slot block, the country rows, the texts chosen from a code line's first characters, and a search
 * that ignores case. Expected Chinese is written as ordinary literals and passed through G before
 * comparison, because the tables hold GBK bytes. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "recognition/travel/document/country_names.h"
#include "recognition/travel/document/document_kinds.h"
#include "recognition/travel/document/find_text.h"
#include "recognition/travel/document/tests/code_line_fixture.h"
#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {
namespace {

using testing::G;

// The formatters and the front ends address the slot block by offset.
TEST(TravelDocSlotsLayout, BlockAndBoxOffsets) {
  // Growing a slot by even four bytes moves every slot after the first, so both the total and the
  // start of the box are held.
  EXPECT_EQ(sizeof(TravelDocSlots), 4896u);
  EXPECT_EQ(offsetof(TravelDocSlot, left), 256u);
}

// Rows are checked by index, so inserting or moving one fails here even if each code keeps its
// name. The order is not that of the codes (ATF is at 78, after GUF at 76), which rules out a
// binary search by code.
TEST(CountryNames, RowsHoldTheirCodesAndGbkNames) {
  const struct {
    int row;
    const char* code;
    const char* name;
  } cases[] = {
      {0, "AFG", "阿富汗"},
      {26, "BIH", "波斯尼亚和黑塞哥维纳"},
      {28, "BVT", "??"},
      {43, "CHN", "中国"},
      {57, "COD", "刚果(金)"},
      {76, "GUF", "法属圭亚那"},    // mended: the code names French Guiana
      {78, "ATF", "法属南部领地"},  // mended: French Southern Territories
      {82, "GRN", "德国"},
      {87, "GRD", "格林纳达"},
      {95, "HMD", "赫德岛和麦克唐纳群岛"},  // mended: Heard and McDonald Islands
      {98, "HKG", "中国香港"},
      {126, "MAC", "澳门"},
      {208, "TWN", "中国台湾"},
      {231, "USA", "美国"},
      {246, "ZWE", "津巴布韦"},
  };
  const CountryRow* rows = CountryNames();
  for (const auto& c : cases) {
    EXPECT_STREQ(rows[c.row].code, c.code) << c.row;
    EXPECT_EQ(std::string(rows[c.row].name), G(c.name)) << c.code;
  }
}

TEST(CountryNames, EveryRowIsACodeWithAConvertibleName) {
  const CountryRow* rows = CountryNames();
  std::set<std::string> codes;
  for (int i = 0; i < kCountryRowCount; ++i) {
    // Fatal on purpose: the loop below indexes three characters and relies on this length.
    ASSERT_EQ(std::strlen(rows[i].code), 3u) << i;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(rows[i].code[k] >= 'A' && rows[i].code[k] <= 'Z');
    EXPECT_GT(std::strlen(rows[i].name), 0u) << rows[i].code;
    EXPECT_TRUE(korvan::text::GbkToUtf8(rows[i].name).has_value()) << rows[i].code;
    codes.insert(rows[i].code);
  }
  EXPECT_EQ(codes.size(), 246u);  // VAT is stored twice
}

TEST(CountryNames, LookupTakesTheFirstMatchingRow) {
  // Only three leading characters count, so VATXX finds VAT. Case matters, and an unmatched code
  // gives nullptr, which a caller must test before building a string.
  EXPECT_EQ(std::string(CountryNameOfCode("GBR")), G("英国"));
  EXPECT_EQ(std::string(CountryNameOfCode("VATXX")), G("梵蒂冈"));
  EXPECT_EQ(CountryNameOfCode("XYZ"), nullptr);
  EXPECT_EQ(CountryNameOfCode("chn"), nullptr);
}

TEST(DocumentKinds, FirstOneOrTwoCharactersSelectTheTexts) {
  const struct {
    const char* line;
    const char* kind;
    const char* subkind;
  } cases[] = {
      {"P<CHN", "普通护照", "护照页"},   {"PO", "普通护照", "护照页"},       {"VC", "普通签证", "乘务"},
      {"VD", "普通签证", "定居"},        {"VE", "普通签证", "特区旅游"},     {"VF", "普通签证", "访问"},
      {"VG", "普通签证", "过境"},        {"VJ", "普通签证", "常住记者"},     {"VL", "普通签证", "旅游"},
      {"VM", "互免签证", "免办"},        {"VP", "普通签证", "临时来华记者"}, {"VT", "普通签证", "团体"},
      {"VU", "公务签证", "公务"},        {"VW", "外交签证", "外交"},         {"VX", "普通签证", "学习"},
      {"VY", "礼遇签证", "礼遇"},        {"VZ", "普通签证", "职业"},         {"VQ", "普通签证", "其他"},
      {"R<CHN", "普通签证", "居留许可"}, {"VA", nullptr, nullptr},           {"V<", nullptr, nullptr},
      {"RX", nullptr, nullptr},          {"I<", nullptr, nullptr},           {"", nullptr, nullptr},
      {"V", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    DocumentKindTexts texts{};
    const bool found = DocumentKindOfCodeLine(c.line, &texts);
    // Refused lines have a null c.kind, which must not reach G; a mismatch therefore ends the test
    // here.
    ASSERT_EQ(found, c.kind != nullptr) << c.line;
    if (!found) continue;
    EXPECT_EQ(std::string(texts.kind), G(c.kind)) << c.line;
    EXPECT_EQ(std::string(texts.subkind), G(c.subkind)) << c.line;
  }
}

// Results are byte offsets, and the search advances two bytes at a time, through ASCII as well:
// AEEMMB is read as AE, EM, MB, so the EEMM at offset 1 is missed. Patterns under two bytes or
// over 120 give -1; the run of 200 A's contains 121 of them, so length alone causes that refusal.
TEST(FindTextIgnoreCase, MatchesCodesAsciiRegardlessOfCase) {
  const std::string zhong = G("中");
  const std::string guo = G("国");
  const struct {
    std::string haystack;
    std::string pattern;
    int expected;
  } cases[] = {
      {"EEmm", "EEMM", 0},
      {"AABBEEMM", "EEMM", 4},
      {"AABBeeMM", "eemm", 4},
      {"ABEEMM", "EEMM", 2},
      {"AEEMMB", "EEMM", -1},  // only at code boundaries
      {zhong + guo + "EEMM", guo + "eemm", 2},
      {zhong + guo, G("国"), 2},
      {zhong + zhong, guo, -1},
      {"EEM", "EEMM", -1},  // the haystack ends inside the match
      {"EEMM", "", -1},
      {"EEMM", "E", -1},
      {"AAEEMM", "EEM", 2},  // an odd pattern compares its last byte
      {std::string(200, 'A'), std::string(120, 'A'), 0},
      {std::string(200, 'A'), std::string(121, 'A'), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTextIgnoreCase(c.haystack.c_str(), c.pattern.c_str()), c.expected)
        << c.haystack << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace mirrit::travel
