#include "recognition/idcard/postprocess/pair_dictionary.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/postprocess/tests/pair_dictionary_fixture.h"

namespace mirrit::testing {
namespace {

std::vector<int> Items(const idcard::PairList& list) {
  std::vector<int> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
  return out;
}

TEST(PairDictionaryTest, ReadsBothListsOfARecord) {
  PairDictionaryFiles files;
  files.Add(100, {7, 8}, {9, 6721, 6000});
  files.Add(101, {}, {});
  const auto view = files.View();
  EXPECT_EQ(Items(view.Predecessors(100)), (std::vector<int>{7, 8}));
  EXPECT_EQ(Items(view.Successors(100)), (std::vector<int>{9, 6721, 6000}));
  EXPECT_TRUE(view.Successors(100).Has(6721));
  EXPECT_FALSE(view.Successors(100).Has(7));
  EXPECT_TRUE(view.Predecessors(101).empty());
  EXPECT_TRUE(view.Successors(101).empty());
  // A class past the index and the end mark of a candidate list have none.
  EXPECT_TRUE(view.Successors(10000).empty());
  EXPECT_TRUE(view.Successors(-1).empty());
}

// Offsets past the lists buffer give empty lists; a list that runs to the
// buffer's end without an end mark stops there.
TEST(PairDictionaryTest, ReadsStayInsideTheBuffers) {
  PairDictionaryFiles files;
  const std::size_t words = files.lists_.size() / 2;
  PairDictionaryFiles::Put(files.index_, 10, 0xFFF0);                                 // record past the end
  PairDictionaryFiles::Put(files.index_, 11, static_cast<std::uint16_t>(words - 1));  // successors past the end
  PairDictionaryFiles::Put(files.index_, 12, static_cast<std::uint16_t>(words - 5));
  PairDictionaryFiles::Put(files.lists_, words - 5, 0x7000);  // predecessors past the end
  for (std::size_t w = words - 3; w < words; ++w) PairDictionaryFiles::Put(files.lists_, w, 42);
  PairDictionaryFiles::Put(files.lists_, words - 1, 43);
  const auto view = files.View();
  EXPECT_TRUE(view.Successors(10).empty());
  EXPECT_TRUE(view.Predecessors(10).empty());
  EXPECT_TRUE(view.Successors(11).empty());
  EXPECT_EQ(Items(view.Successors(12)), (std::vector<int>{42, 42, 43}));
  EXPECT_TRUE(view.Predecessors(12).empty());

  // An index shorter than the class numbers, and a lists buffer of an odd
  // size: its last half word is never read.
  const std::vector<std::uint8_t> short_index(4, 0);
  const std::vector<std::uint8_t> odd_lists(7, 0x11);
  const idcard::PairDictionaryView small(odd_lists, short_index);
  EXPECT_EQ(Items(small.Successors(1)), (std::vector<int>{0x1111}));
  EXPECT_TRUE(small.Predecessors(1).empty());
  EXPECT_TRUE(small.Successors(2).empty());
}

}  // namespace
}  // namespace mirrit::testing
