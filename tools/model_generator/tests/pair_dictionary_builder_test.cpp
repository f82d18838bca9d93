/*
 * Builds pair dictionaries from short texts and walks the raw bytes to check them. ListsOf follows
 * the index file to a class's record in the lists file, and the tests compare the neighbours found
 * there with the names put in. They cover a hand-countable text, the real place names, and a text
 * with more pairs than the file holds.
 */
#include "tools/model_generator/pair_dictionary_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/text/gbk.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/data_files.h"
#include "tools/model_generator/place_names.h"

namespace mirrit::modelgen {
using shared::ClassText;
using shared::kClassCount;

namespace {

// Words are 16-bit, low byte first, and w counts words rather than bytes: bytes 0x34, 0x12 read as
// 0x1234.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t w) { return bytes[2 * w] | bytes[2 * w + 1] << 8; }

// The successor and predecessor lists of a class, read as the engine reads
// them.
struct Lists {
  std::vector<int> successors, predecessors;
};
// The index gives the record's start o. Successors begin at o + 2, the word at o holds the
// distance from o to the predecessors, and 0xFFFF ends each list.
Lists ListsOf(const PairDictionaryFiles& f, int cls) {
  const int o = Word(f.index, cls);
  Lists lists;
  for (int w = o + 2; Word(f.lists, w) != 0xFFFF; ++w) lists.successors.push_back(Word(f.lists, w));
  for (int w = o + Word(f.lists, o); Word(f.lists, w) != 0xFFFF; ++w) lists.predecessors.push_back(Word(f.lists, w));
  return lists;
}

bool Has(const std::vector<int>& v, int c) { return std::find(v.begin(), v.end(), c) != v.end(); }

TEST(PairDictionaryBuilderTest, ListsNeighboursOfNames) {
  const PairDictionaryFiles f = BuildPairDictionary("郑州 杭州 州城 机场");
  ASSERT_EQ(f.lists.size(), idcard::kPairFileSize);
  ASSERT_EQ(f.index.size(), idcard::kPairFileSize);
  // Each two-character name gives one pair. The spaces separate names, so 州 followed by 杭 is not
  // counted.
  EXPECT_EQ(f.pairs, 4);
  const int zheng = idcard::ClassOfChar("郑"), zhou = idcard::ClassOfChar("州"), hang = idcard::ClassOfChar("杭"),
            cheng = idcard::ClassOfChar("城");
  EXPECT_EQ(ListsOf(f, zheng).successors, std::vector<int>{zhou});
  EXPECT_TRUE(ListsOf(f, zheng).predecessors.empty());
  const Lists z = ListsOf(f, zhou);
  EXPECT_EQ(z.successors, std::vector<int>{cheng});
  EXPECT_TRUE(Has(z.predecessors, zheng));
  EXPECT_TRUE(Has(z.predecessors, hang));
  // Classes in no name share the empty record at word 0.
  EXPECT_EQ(Word(f.index, idcard::ClassOfChar("工")), 0);
  EXPECT_TRUE(ListsOf(f, idcard::ClassOfChar("工")).successors.empty());
  EXPECT_TRUE(ListsOf(f, idcard::ClassOfChar("工")).predecessors.empty());
  // Further copies of 机 read the record of its own class.
  EXPECT_EQ(Word(f.index, 1129), Word(f.index, 1123));
  EXPECT_EQ(ListsOf(f, 2194).successors, std::vector<int>{idcard::ClassOfChar("场")});
}

TEST(PairDictionaryBuilderTest, PlaceNamesFitTheRoom) {
  const PairDictionaryFiles f = BuildPairDictionary(kPlaceNames);
  EXPECT_GT(f.pairs, 2000);
  // A dropped pair would mean that the real names had outgrown the fixed file size.
  EXPECT_EQ(f.pairs_dropped, 0);
  EXPECT_TRUE(Has(ListsOf(f, idcard::ClassOfChar("江")).predecessors, idcard::ClassOfChar("浙")));
}

// Far more pairs than room: the most frequent survive and every list stays
// inside the file.
TEST(PairDictionaryBuilderTest, FullRoomKeepsTheMostFrequent) {
  std::string text;
  // 110 x 110 gives 12100 names, more than the 10000 words that the scans below allow.
  for (int a = 0; a < 110; ++a)
    for (int b = 0; b < 110; ++b)
      text += *korvan::text::GbkToUtf8(mirrit::shared::ClassText(a) + mirrit::shared::ClassText(b)) + " ";
  // Three more copies raise the count of 郑州 above the pairs written once, so it must survive the
  // cut.
  for (int i = 0; i < 3; ++i) text += "郑州 ";
  const PairDictionaryFiles f = BuildPairDictionary(text);
  EXPECT_GT(f.pairs_dropped, 0);
  EXPECT_EQ(ListsOf(f, idcard::ClassOfChar("郑")).successors, std::vector<int>{idcard::ClassOfChar("州")});
  for (int c = 0; c < mirrit::shared::kClassCount; ++c) {
    const int o = Word(f.index, c);
    // The bound is tested before the read, so a list without its end mark stops at 10000 and fails
    // the assertion instead of reading on.
    int w = o + 2;
    while (w < 10000 && Word(f.lists, w) != 0xFFFF) ++w;
    ASSERT_LT(w, 10000) << c;
    w = o + Word(f.lists, o);
    while (w < 10000 && Word(f.lists, w) != 0xFFFF) ++w;
    ASSERT_LT(w, 10000) << c;
  }
}

}  // namespace
}  // namespace mirrit::modelgen
