#include "recognition/idcard/postprocess/candidate_reranking.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/postprocess/tests/pair_dictionary_fixture.h"
#include "recognition/idcard/postprocess/tests/test_line.h"

namespace mirrit::testing {
namespace {

using idcard::CharRecord;
using idcard::LinePostState;
using idcard::WorkingList;

WorkingList List(std::vector<int> classes, std::vector<int> scores) {
  WorkingList list;
  list.classes.fill(-1);
  list.scores.fill(0x7FFF);
  for (std::size_t j = 0; j < classes.size(); ++j) {
    list.classes[j] = classes[j];
    list.scores[j] = scores[j];
  }
  return list;
}

TEST(DedupeCandidatesTest, KeepsTheBetterPlacedCopy) {
  int classes[10] = {5, 7, 5, 9, 7, 11, 12, 13, 14, 99};
  int scores[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(idcard::DedupeCandidates(classes, scores), 7);
  EXPECT_EQ(std::vector<int>(classes, classes + 8), (std::vector<int>{5, 7, 9, 11, 12, 13, 14, -1}));
  EXPECT_EQ(std::vector<int>(scores, scores + 7), (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
}

// The previous list is walked while its scores stay within 12 of its best;
// favoured scores drop by 9, or to 1 below 10.
TEST(FavourListedPairsTest, ReachAndLoweredScores) {
  PairDictionaryFiles files;
  files.Add(500, {201, 202, 203}, {});
  const auto view = files.View();
  idcard::PairStepLists lists;
  lists.previous = List({200, 201, 202, 203}, {5, 7, 17, 18});
  lists.current = List({500, 501}, {3, 20});
  idcard::FavourListedPairs(lists, view);
  EXPECT_EQ(lists.previous.scores[1], 1);   // 7 -> 1
  EXPECT_EQ(lists.previous.scores[2], 8);   // 12 behind: favoured
  EXPECT_EQ(lists.previous.scores[3], 18);  // 13 behind: not
  EXPECT_TRUE(lists.previous.favoured[2]);
  EXPECT_FALSE(lists.previous.favoured[3]);

  lists.previous = List({200, 201}, {30, 25});
  lists.current = List({500}, {3});
  idcard::FavourListedPairs(lists, view);
  EXPECT_EQ(lists.previous.scores[1], 16);  // 25 -> 16

  // A current candidate more than 10 behind its best looks nothing up.
  lists.previous = List({201}, {20});
  lists.current = List({600, 500}, {3, 14});
  idcard::FavourListedPairs(lists, view);
  EXPECT_EQ(lists.previous.scores[0], 20);
}

// Successors favour the current list, each entry once per pair.
TEST(FavourListedPairsTest, SuccessorsFavourTheCurrentListOnce) {
  PairDictionaryFiles files;
  files.Add(200, {}, {300, 301});
  files.Add(201, {}, {300});
  idcard::PairStepLists lists;
  lists.previous = List({200, 201}, {4, 6});
  lists.current = List({301, 300}, {10, 30});
  idcard::FavourListedPairs(lists, files.View());
  EXPECT_EQ(lists.current.scores[0], 1);
  EXPECT_EQ(lists.current.scores[1], 30);  // 20 behind after the first was favoured
  // The reach follows the lowered best score; 300 is favoured by 200 only,
  // not again by 201.
  lists.current = List({300, 301}, {12, 15});
  idcard::FavourListedPairs(lists, files.View());
  EXPECT_EQ(lists.current.scores[0], 3);
  EXPECT_EQ(lists.current.scores[1], 6);
}

// A one-character line: its value is the quarter score less a third of the
// prior, sorted, and the pair step leaves it alone.
TEST(RerankLineCandidatesTest, OneCharacterLine) {
  idcard::ResetClassPriorTable();
  PairDictionaryFiles files;
  const int wang = ClassOf("王");
  files.Add(wang, {wang}, {wang});
  std::vector<CharRecord> line = {Char({"王", "玉", "主"}, {40, 41, 42}, 10)};
  LinePostState state;
  state.line_index = 1;
  idcard::RerankLineCandidates(line, state, files.View());
  const int expected_wang = 10 - idcard::ClassPrior(wang) / 3;
  const int expected_zhu = 10 - idcard::ClassPrior(ClassOf("主")) / 3;
  EXPECT_EQ(line[0].classes[0], expected_zhu < expected_wang ? ClassOf("主") : wang);
  bool found = false;
  for (int j = 0; j < 9; ++j)
    if (line[0].classes[static_cast<std::size_t>(j)] == wang) {
      EXPECT_EQ(line[0].scores[static_cast<std::size_t>(j)], expected_wang);
      found = true;
    }
  EXPECT_TRUE(found);
  line[0].classes[9] = 77;
  line[0].scores[9] = 400;
  idcard::RerankLineCandidates(line, state, files.View());
  EXPECT_EQ(line[0].classes[9], 77);  // the tenth entry is left alone
  EXPECT_EQ(line[0].scores[9], 400);
}

// Context preferences that reorder a pair of close candidates.
TEST(RerankLineCandidatesTest, ContextPreferences) {
  idcard::ResetClassPriorTable();
  PairDictionaryFiles none;
  LinePostState address;
  address.line_index = 3;
  // After a digit, the unit 号 wins over a slightly better 弓; after a
  // hanzi it does not.
  std::vector<CharRecord> line = {Char({"1"}, {20}, 10, 14), Char({"弓", "号"}, {12, 48}, 30)};
  idcard::RerankLineCandidates(line, address, none.View());
  EXPECT_EQ(line[1].classes[0], ClassOf("号"));
  line = {Char({"大"}, {20}, 10), Char({"弓", "号"}, {12, 48}, 50)};
  idcard::RerankLineCandidates(line, address, none.View());
  EXPECT_EQ(line[1].classes[0], ClassOf("弓"));

  // On the name line 柯 is preferred in the first three places.
  LinePostState name;
  line = {Char({"何", "柯"}, {52, 40}, 10), Char({"大"}, {20}, 50)};
  idcard::RerankLineCandidates(line, name, none.View());
  EXPECT_EQ(line[0].classes[0], ClassOf("柯"));
  line = {Char({"何", "柯"}, {52, 40}, 10), Char({"大"}, {20}, 50)};
  idcard::RerankLineCandidates(line, address, none.View());
  EXPECT_EQ(line[0].classes[0], ClassOf("何"));
}

// The pair step lifts a neighbour's candidate that the dictionary lists, and
// the lifted list is what the record gets back.
TEST(RerankLineCandidatesTest, PairStepRewritesBothNeighbours) {
  idcard::ResetClassPriorTable();
  PairDictionaryFiles files;
  const int shi = ClassOf("市"), qu = ClassOf("区"), hu = ClassOf("户");
  files.Add(qu, {shi}, {});
  std::vector<CharRecord> line = {Char({"户", "市"}, {40, 60}, 10), Char({"区"}, {20}, 50)};
  LinePostState state;
  state.line_index = 1;
  idcard::RerankLineCandidates(line, state, files.View());
  // 户 10 - 6 = 4; 市 15 - 7 = 8, within reach and favoured: 8 -> 1.
  EXPECT_EQ(line[0].classes[0], shi);
  EXPECT_EQ(line[0].scores[0], 1);
  EXPECT_EQ(line[0].classes[1], hu);
  EXPECT_EQ(line[1].classes[0], qu);
}

}  // namespace
}  // namespace mirrit::testing
