/*
 * Checks how the candidates of field cells are ranked, where a lower score is better, using
 * hand-built cells and tables in place of a trained model. Each ranking test sets just the priors
 * or class pairs it needs, builds its cells, runs the ranking and compares exact classes and often
 * scores. The expected numbers share one scale: a raw score is divided by 4, then changed by
 * prior, neighbour or shape. The tables are global, so the fixture zeroes them before and after
 * each test to keep one test's entries out of the next.
 */
#include "recognition/travel/ocr/field_candidate_ranking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

class FieldRanking : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&MutableOcrTables(), 0, sizeof(OcrTables)); }
  void TearDown() override { std::memset(&MutableOcrTables(), 0, sizeof(OcrTables)); }

  // Pair records: every class indexed at a shared empty record, then the
  // given classes with their own lists.
  struct Record {
    int cls;
    std::vector<uint16_t> follow;   // classes that may follow
    std::vector<uint16_t> precede;  // classes that may stand before
  };
  // Packs each record as the offset of its second list, a 0, the follow list with its end mark,
  // then the precede list with its end mark. With one follower the offset is 2 + 1 + 1 = 4; with
  // none it is 3, as in the shared empty record.
  static void SetPairs(const std::vector<Record>& records) {
    OcrTables& t = MutableOcrTables();
    std::vector<uint16_t> words = {3, 0, kPairListEnd, kPairListEnd};  // the shared empty record
    for (int c = 0; c < kClassNumberCount; ++c) t.pair_index[c] = 0;
    for (const Record& r : records) {
      // Positions count 16-bit words, not bytes: the first given record starts at 4, right after
      // the empty one.
      const auto start = static_cast<uint16_t>(words.size());
      t.pair_index[r.cls] = start;
      words.push_back(static_cast<uint16_t>(2 + r.follow.size() + 1));
      words.push_back(0);
      words.insert(words.end(), r.follow.begin(), r.follow.end());
      words.push_back(kPairListEnd);
      words.insert(words.end(), r.precede.begin(), r.precede.end());
      words.push_back(kPairListEnd);
    }
    std::copy(words.begin(), words.end(), t.pair_lists);
    t.pair_lists_bytes = words.size() * 2;
    t.pair_index_bytes = kClassNumberCount * 2;
  }
  // Places without a given class or score get filler, so all candidates are distinct and defined.
  // Place 2, for example, gets class 3002 and raw score 2080, which is 520 after the division by 4
  // and well behind given scores near 400.
  static FieldCell Cell(std::vector<int> classes, std::vector<int> scores, int w = 30, int h = 30) {
    FieldCell c{};
    for (int k = 0; k < kCandidateCount; ++k) {
      c.cls[k] = static_cast<int16_t>(k < static_cast<int>(classes.size()) ? classes[k] : 3000 + k);
      c.score[k] = static_cast<int16_t>(k < static_cast<int>(scores.size()) ? scores[k] : 2000 + 40 * k);
    }
    c.width = static_cast<int16_t>(w);
    c.height = static_cast<int16_t>(h);
    return c;
  }
};

TEST_F(FieldRanking, DuplicatesKeptOnceAndFreedPlacesScored500) {
  int16_t cls[10] = {5, 7, 5, 9, 7, 7, 11, 12, 13, 14};
  int16_t score[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  RemoveDuplicateClasses(cls, score);
  // The first occurrence wins with its own score, so 5 keeps 10 and not 30. Seven classes survive
  // and close up in order; the last three places still hold their old classes 12, 13 and 14, and
  // only the score of 500 marks them as freed.
  const int16_t want_cls[10] = {5, 7, 9, 11, 12, 13, 14, 12, 13, 14};
  const int16_t want_score[10] = {10, 20, 40, 70, 80, 90, 100, 500, 500, 500};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(cls[k], want_cls[k]) << k;
    EXPECT_EQ(score[k], want_score[k]) << k;
  }
}

TEST_F(FieldRanking, PriorsScaleScoresAndSpecialClassesHaveNone) {
  MutableOcrTables().trained.class_priors[100] = 18;
  // A negative prior makes the score worse. Without priors class 200 would win with 95 against
  // 100, so the test proves that the priors change the order.
  MutableOcrTables().trained.class_priors[200] = -30;
  EXPECT_EQ(ClassPrior(100), 18);
  EXPECT_EQ(ClassPrior(9195), 0);
  EXPECT_EQ(ClassPrior(9004), 0);
  EXPECT_EQ(ClassPrior(-1), 0);
  // 400 / 4 - 18 / 3 = 94 beats 380 / 4 + 10 = 105; 9195 keeps 360 / 4.
  std::vector<FieldCell> cells = {Cell({200, 100, 9195}, {380, 400, 440})};
  RankFieldCandidates(cells.data(), 1);
  EXPECT_EQ(cells[0].cls[0], 100);
  EXPECT_EQ(cells[0].score[0], 94);
  EXPECT_EQ(cells[0].cls[1], 200);
  EXPECT_EQ(cells[0].score[1], 105);
  EXPECT_EQ(cells[0].cls[2], 9195);
  // 440 / 4 = 110, with no prior added.
  EXPECT_EQ(cells[0].score[2], 110);
}

TEST_F(FieldRanking, RoomAfterADigitAndTallDashes) {
  // 室 after "3": its score loses a tenth.
  std::vector<FieldCell> cells = {Cell({8849}, {100}), Cell({2493, 500}, {200, 190})};
  SetPairs({});
  RankFieldCandidates(cells.data(), 2);
  EXPECT_EQ(cells[1].cls[0], 2493);
  // 200 / 4 = 50 less a tenth is 45, which beats the 47 of class 500. Without the digit before it,
  // 50 would lose.
  EXPECT_EQ(cells[1].score[0], 45);
  // A tall narrow 一 loses against a close runner-up.
  std::vector<FieldCell> tall = {Cell({3222, 8871}, {200, 210}, 4, 20)};
  RankFieldCandidates(tall.data(), 1);
  EXPECT_EQ(tall[0].cls[0], 8871);
}

TEST_F(FieldRanking, PairsBoostBothNeighboursWithinTheWindow) {
  SetPairs({{.cls = 100, .follow = {200}, .precede = {}}, {.cls = 200, .follow = {}, .precede = {100}}});
  // 100 runs second in cell 0 and 200 second in cell 1, each 6 behind.
  std::vector<FieldCell> cells = {Cell({50, 100}, {400, 424}), Cell({60, 200}, {400, 424})};
  RankFieldCandidates(cells.data(), 2);
  EXPECT_EQ(cells[0].cls[0], 100);
  // 424 / 4 = 106 drops by 8 to 98, just ahead of the 100 of the former leader.
  EXPECT_EQ(cells[0].score[0], 98);
  EXPECT_EQ(cells[1].cls[0], 200);
  EXPECT_EQ(cells[1].score[0], 98);
  // Outside the 35-point window nothing is boosted.
  std::vector<FieldCell> far = {Cell({50, 100}, {400, 548}), Cell({60, 200}, {400, 548})};
  RankFieldCandidates(far.data(), 2);
  EXPECT_EQ(far[0].cls[0], 50);
  EXPECT_EQ(far[1].cls[0], 60);
  // 548 / 4 = 137 is 37 behind the leader's 100, and the score stays exactly as divided.
  EXPECT_EQ(far[1].score[1], 137);
}

TEST_F(FieldRanking, BarBeforeMarkBecomesOneMark) {
  SetPairs({});
  std::vector<FieldCell> cells = {Cell({8922, 1}, {32000, 400}), Cell({9173}, {40})};
  RankFieldCandidates(cells.data(), 2);
  EXPECT_EQ(cells[0].cls[0], 9172);
  // The merged mark takes over the bar's 32000 / 4 = 8000 and still leads: class 1 ends at 8100,
  // which is its own 400 / 4 = 100 plus 8000.
  EXPECT_EQ(cells[0].score[0], 8000);
  EXPECT_EQ(cells[0].cls[1], 1);
  EXPECT_EQ(cells[0].score[1], 8100);
  // Without the mark after it the bar is ranked as it stands.
  std::vector<FieldCell> alone = {Cell({8922, 1}, {32000, 400})};
  RankFieldCandidates(alone.data(), 1);
  EXPECT_EQ(alone[0].cls[0], 1);
}

TEST_F(FieldRanking, ShiftMovesOnlyTheLeftColumn) {
  std::vector<FieldCell> cells = {Cell({1}, {1}), Cell({2}, {2})};
  cells[1].left = 10;
  cells[1].right = 20;
  ShiftFieldCells(cells.data(), 2, 100);
  EXPECT_EQ(cells[0].left, 100);
  EXPECT_EQ(cells[1].left, 110);
  EXPECT_EQ(cells[1].right, 20);
}

}  // namespace
}  // namespace mirrit::travel
