/*
 * Checks GBK conversion both ways, in the strict form that answers nullopt and the lossy form that
 * puts in question marks, and then the copying and reading of fixed-size fields. Byte escapes are
 * used where the outcome depends on exactly where a character starts or is cut.
 */
#include "common/text/gbk.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace korvan::text;

TEST(Gbk, ConvertsBothWays) {
  EXPECT_EQ(*Utf8ToGbk("男"), "\xC4\xD0");
  EXPECT_EQ(*GbkToUtf8("\xC4\xD0"), "男");
  EXPECT_EQ(*Utf8ToGbk("abc"), "abc");
  EXPECT_EQ(Gbk("公安"), *Utf8ToGbk("公安"));
}

TEST(Gbk, RefusesInvalidInput) {
  EXPECT_FALSE(Utf8ToGbk("\xC3").has_value());              // truncated UTF-8
  EXPECT_FALSE(GbkToUtf8("a\xC4").has_value());             // lead byte without trail
  EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80").has_value());  // not in GBK
  EXPECT_EQ(GbkToUtf8Lossy("a\xC4"), "a?");
  EXPECT_EQ(Utf8ToGbkLossy("x\xF0\x9F\x98\x80y"), "x?y");
  // One mark per character GBK cannot hold, one per stray byte.
  EXPECT_EQ(Utf8ToGbkLossy("Niño"), "Ni?o");
  // C3 lacks its continuation byte, so it alone becomes '?' and 0x28 survives as '('. The final E7
  // 94 is one three-byte character cut short, so its two bytes share a single '?'.
  EXPECT_EQ(Utf8ToGbkLossy("a\xC3\x28男\xE7\x94"), "a?(\xC4\xD0?");
}

TEST(Gbk, FieldCopyCutsAtCharacterBoundaryAndTerminates) {
  struct Case {
    std::string text;
    std::size_t field;
    std::string expected;
  } cases[] = {
      {"\xC4\xD0\xC5\xAE", 4, "\xC4\xD0"},  // room for 3 bytes: the second character would be cut
      {"\xC4\xD0\xC5\xAE", 5, "\xC4\xD0\xC5\xAE"}, {"a\xC4\xD0", 3, "a"}, {"abc", 1, ""},
      {std::string("ab\0cd", 5), 10, "ab"},
  };
  for (const Case& c : cases) {
    char field[16];
    // The fill makes a stray write visible at field[c.field]. The array must stay longer than the
    // largest field size in the cases, which is 10.
    std::memset(field, 'Z', sizeof field);
    std::size_t n = CopyGbkField(field, c.field, c.text);
    EXPECT_EQ(n, c.expected.size());
    EXPECT_EQ(std::string(field), c.expected);
    EXPECT_EQ(field[c.field], 'Z') << "wrote past the field";
  }
  char none = 'Z';
  // A size of 0 leaves no room even for the terminator, whereas size 1 above writes just that.
  EXPECT_EQ(CopyGbkField(&none, 0, "x"), 0u);
  EXPECT_EQ(none, 'Z');
}

TEST(Gbk, FieldTextNeverReadsPastTheField) {
  const char full[4] = {'a', 'b', 'c', 'd'};
  // This array has no terminator, so only the size passed in can end the text.
  EXPECT_EQ(FieldText(full, 4), "abcd");
  EXPECT_EQ(FieldText("ab\0cd", 5), "ab");
}
