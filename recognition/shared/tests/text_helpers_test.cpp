/*
 * Checks the GBK, cell and box helpers against small inputs whose byte layout decides the answer.
 * Chinese literals go through Gbk first, because the helpers work on GBK bytes and the expected
 * offsets count bytes, not characters. The function that edits in place gets a writable copy, and
 * the one that writes unterminated output is compared by explicit length.
 */
#include "recognition/shared/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"

namespace mirrit {
using shared::CellsToText;
using shared::CountDigitCells;
using shared::CountGbkUnits;
using shared::FindByteText;
using shared::FindGbkText;
using shared::KeepGbkOnly;
using shared::MaxBottom;
using shared::MinTop;
using shared::PrefixEqual;

namespace {

using korvan::text::Gbk;

// Offset of a FindGbkText hit, or -1.
int GbkOffset(const std::string& string, const std::string& text) {
  const char* hit = FindGbkText(string.c_str(), text.c_str());
  return hit == nullptr ? -1 : static_cast<int>(hit - string.c_str());
}

TEST(FindGbkTextTest, CharacterStartsOnlyAndNeverPastTheEnd) {
  // Each character takes two bytes, so the second one starts at offset 2 and a hit at 1 would lie
  // on a trail byte.
  const std::string three = Gbk("北京市");
  const std::string kao = Gbk("丂");  // 81 41: its trail byte is "A"
  struct Case {
    std::string string, text;
    int offset;
  } cases[] = {
      {three, Gbk("京"), 2},
      {three, Gbk("北京市"), 0},
      {three, Gbk("京市"), 2},
      // After an odd number of one-byte characters.
      {"A" + Gbk("北京"), Gbk("北"), 1},
      {"104" + Gbk("号楼"), Gbk("号楼"), 3},
      {"7" + Gbk("号") + "12" + Gbk("室"), Gbk("室"), 5},
      {"ABCD", "BC", 1},
      {"ABCD", "C", 2},
      {"ABCDE", "DE", 3},
      {"A", "A", 0},
      // Never from a trail byte: 北's trail and 京's lead, 丂's trail.
      {three, std::string("\xB1\xBE"), -1},
      {kao, "A", -1},
      {kao + "A", "A", 2},
      {"1" + kao + Gbk("北"), Gbk("北"), 3},
      {"ABCD", "", -1},
      {"ABCDABCD", "CDAB", 2},
      {three, three + "X", -1},
      {std::string(1, '\xB1'), std::string(1, '\xB1'), 0},  // a lone lead byte at the end
      {std::string(201, 'x') + "yz", "yz", 201},
      {std::string(240, 'x'), std::string(120, 'x'), 0},
      {std::string(240, 'x'), std::string(121, 'x') + "x", -1},  // 122 bytes: too long
  };
  for (const Case& c : cases) EXPECT_EQ(GbkOffset(c.string, c.text), c.offset) << c.text;
  // The text does occur in the string; its 121 bytes alone make the search refuse it.
  EXPECT_EQ(FindGbkText(std::string(300, 'x').c_str(), std::string(121, 'x').c_str()), nullptr);
}

TEST(FindByteTextTest, AnyOffset) {
  const std::string s = "A" + Gbk("北京");
  EXPECT_EQ(FindByteText(s.c_str(), Gbk("北").c_str()), s.c_str() + 1);
  EXPECT_EQ(FindByteText("", "a"), nullptr);
  EXPECT_EQ(FindByteText("abc", ""), nullptr);
  EXPECT_EQ(FindByteText(std::string(200, 'a').c_str(), std::string(121, 'a').c_str()), nullptr);
  EXPECT_NE(FindByteText(std::string(200, 'a').c_str(), std::string(120, 'a').c_str()), nullptr);
}

TEST(CountGbkUnitsTest, UnitsOfTwoBytes) {
  // The units ignore character borders: in "A" plus one Chinese character the first unit is A with
  // the lead byte, the second the trail byte with the terminator, and both count as wide.
  struct Case {
    std::string text;
    int32_t wide, narrow;
  } cases[] = {
      {"", 0, 0}, {"AB", 0, 1}, {"ABC", 0, 2}, {Gbk("汉字"), 2, 0}, {"A" + Gbk("汉"), 2, 0}, {"AB" + Gbk("汉"), 1, 1},
  };
  for (const Case& c : cases) {
    int32_t wide = -1, narrow = -1;
    CountGbkUnits(c.text.c_str(), &wide, &narrow);
    EXPECT_EQ(wide, c.wide) << c.text;
    EXPECT_EQ(narrow, c.narrow) << c.text;
  }
}

TEST(KeepGbkOnlyTest, DropsSingleByteCharacters) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"a" + Gbk("北") + "b" + Gbk("京") + "c", Gbk("北京")}, {"abc", ""}, {"", ""},
      {std::string(201, 'a'), std::string(201, 'a')},  // too long: left alone
      {std::string(100, 'a') + Gbk("市"), Gbk("市")},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    // The function measures up to the terminator and edits in place, so it needs a writable,
    // terminated copy.
    buffer.push_back('\0');
    KeepGbkOnly(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), c.expected);
  }
}

TEST(PrefixEqualTest, BothLongEnoughAndEqual) {
  EXPECT_EQ(PrefixEqual("abcd", "abce", 3), 1);
  EXPECT_EQ(PrefixEqual("abcd", "abce", 4), 0);
  EXPECT_EQ(PrefixEqual("ab", "ab", 3), 0);
  EXPECT_EQ(PrefixEqual("ab", "abc", 2), 1);
  EXPECT_EQ(PrefixEqual("", "", 0), 1);
}

TEST(CellTextTest, DoubledAsciiBecomesOneByte) {
  const std::string zhong = Gbk("中");
  const std::string cells = "1199" + zhong + "XY";
  char out[16] = {};
  CellsToText(cells.c_str(), 4, out);
  // The output has no terminator, so its length is given: two doubled digits give one byte each,
  // the Chinese character and XY two each, 6 in all.
  EXPECT_EQ(std::string(out, 6), "19" + zhong + "XY");
  CellsToText(cells.c_str(), 3, out);
  EXPECT_EQ(std::string(out, 4), "19" + zhong);
  EXPECT_EQ(CountDigitCells(cells.c_str(), 4), 2);
  // 1X is not doubled and AA is no digit, which leaves 22 and 99.
  EXPECT_EQ(CountDigitCells("1X2299AA", 4), 2);
}

TEST(BoxExtremesTest, MinTopAndMaxBottom) {
  const int32_t boxes[] = {0, 5, 30, 40, 6, 9, 25, 44, 10, 12, 28, 50};
  // The third value of each box is its top: 30, 25 and 28; the box at the range's end is not
  // included.
  EXPECT_EQ(MinTop(boxes, 0, 3), 25);
  EXPECT_EQ(MinTop(boxes, 2, 3), 28);
  EXPECT_EQ(MinTop(boxes, 2, 2), 10000);
  EXPECT_EQ(MaxBottom(boxes, 0, 2), 44);
  EXPECT_EQ(MaxBottom(boxes, 3, 1), 0);
}

}  // namespace
}  // namespace mirrit
