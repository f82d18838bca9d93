/*
 * Checks the hand-written class lists and the punctuation table against two independent sources:
 * the shared class table and the GBK conversion of each entry's character. CodeOf brings a UTF-8
 * character into the same form as the table's codes, so a mistyped class number or character shows
 * up as a mismatch.
 */
#include "recognition/travel/decision/field_class_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "common/text/gbk.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::travel::testing {
using shared::ClassCodeTable;
using shared::kClassCount;

namespace {

// The character's GBK bytes as a character code (lead byte low); -1 when
// iconv does not convert it to one or two bytes.
int CodeOf(const char* utf8) {
  const std::optional<std::string> gbk = korvan::text::Utf8ToGbk(utf8);
  if (!gbk || gbk->empty() || gbk->size() > 2) return -1;
  const auto byte = [&](std::size_t k) { return static_cast<int>(static_cast<uint8_t>((*gbk)[k])); };
  // The lead byte goes into the low eight bits: bytes 0xA1 0xAE give 0xAEA1. Going through uint8_t
  // first keeps bytes from 0x80 up from turning negative and filling the high bits.
  return gbk->size() == 1 ? byte(0) : byte(0) | byte(1) << 8;
}

struct NamedList {
  const char* name;
  std::span<const FieldListClass> list;
};

TEST(FieldDecisionClassLists, EveryNamedClassIsItsCharacterInTheSharedClassTable) {
  const NamedList lists[] = {{"L30", kClassListL30}, {"L19", kClassListL19}, {"L47", kClassListL47},
                             {"L11", kClassListL11}, {"L51", kClassListL51}, {"L40", kClassListL40},
                             {"L37", kClassListL37}};
  int compared = 0;
  for (const NamedList& named : lists) {
    for (const FieldListClass& e : named.list) {
      // Some entries carry no character, so there is nothing to convert and compare. The counter
      // below makes the test fail if that were true of all of them.
      if (e.utf8[0] == '\0') continue;
      // The range is asserted before the class is used as an index into the table.
      ASSERT_GE(e.cls, 0);
      ASSERT_LT(e.cls, mirrit::shared::kClassCount);
      EXPECT_EQ(CodeOf(e.utf8), mirrit::shared::ClassCodeTable[e.cls])
          << named.name << " class " << e.cls << " " << e.utf8;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(FieldDecisionClassLists, ListSizesAndEntriesWithoutCharacter) {
  EXPECT_EQ(std::size(kClassListL30), 30u);
  EXPECT_EQ(std::size(kClassListL19), 19u);
  EXPECT_EQ(std::size(kClassListL47), 47u);
  EXPECT_EQ(std::size(kClassListL11), 11u);
  EXPECT_EQ(std::size(kClassListL51), 51u);
  EXPECT_EQ(std::size(kClassListL40), 40u);
  EXPECT_EQ(std::size(kClassListL37), 37u);
  EXPECT_EQ(std::size(kLatinListL14), 14u);
  EXPECT_EQ(std::size(kLatinListL21), 21u);
  // The hanzi default's list holds the empty class.
  EXPECT_TRUE(InClassList(kClassListL37, 0));
  EXPECT_FALSE(InClassList(kClassListL30, 0));
  EXPECT_TRUE(InClassList(kClassListL51, 7956));
  EXPECT_TRUE(InClassList(kClassListL40, 9240));
}

TEST(FieldDecisionClassLists, PunctuationCodesAreTheirGbkBytes) {
  ASSERT_EQ(std::size(kFieldPunctuation), 17u);
  for (const FieldPunctuation& p : kFieldPunctuation) {
    // The cast keeps the table's code in 0..65535, the range of CodeOf's results. A character that
    // cannot be converted gives -1 and so cannot match.
    EXPECT_EQ(CodeOf(p.utf8), static_cast<uint16_t>(p.code)) << p.utf8;
    EXPECT_TRUE(IsFieldPunctuation(p.code));
  }
  // The table also takes in the letter 'L', while 'A' and the code 0 stay outside.
  EXPECT_TRUE(IsFieldPunctuation('L'));
  EXPECT_FALSE(IsFieldPunctuation('A'));
  EXPECT_FALSE(IsFieldPunctuation(0));
}

}  // namespace
}  // namespace mirrit::travel::testing
