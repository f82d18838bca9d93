/*
 * Checks how the alphanumeric classifier ranks a fixed query vector, and how the small-set search
 * behind its extra candidates blocks, penalises and demotes entries. The fixture installs a far
 * model before and after each test, because the loaded data is one instance per process and a near
 * prototype left behind would win in the next test. Tests then place a few near entries and read
 * back classes and scores. The SmallSetTest cases pass their own prototype arrays straight to
 * ClassifySmallSet.
 */
#include "recognition/idcard/classifier/alnum_classifier.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/small_set_classifier.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::GlyphVector;
using shared::kOpenBracketClass;

namespace {

using namespace testing;

// The five candidates of one call, in the order the classifier wrote them; Has ignores the rank.
struct Alnum {
  int classes[5];
  int scores[5];
  bool Has(int c) const { return std::find(classes, classes + 5, c) != classes + 5; }
};

Alnum Classify(int mode, int width, const ClassifierContext& ctx = {}) {
  Alnum r;
  ClassifyAlnumGlyph(QueryVector(), r.classes, r.scores, mode, width, ctx);
  return r;
}

class AlnumClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFarModel(); }
  void TearDown() override { InstallFarModel(); }
  // Digits d at prototype offset d + 1, sub-prototype 10 x (d + 1) away.
  void InstallDigits() {
    for (int d = 0; d < 10; ++d) SetAlnum(d, d + 1, 10 * (d + 1));
  }
};

TEST_F(AlnumClassifierTest, RanksDigitsBySubPrototypes) {
  InstallDigits();
  const Alnum r = Classify(0, 20);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r.classes[i], DigitClass(i));
    // The score is the sub-prototype's squared distance shifted right by 6: 100, 400, 900, 1600
    // and 2500 give 1, 6, 14, 25 and 39.
    EXPECT_EQ(r.scores[i], (100 * (i + 1) * (i + 1)) >> 6);
  }
}

TEST_F(AlnumClassifierTest, LettersByModeAndNumberLine) {
  InstallDigits();
  for (int e : {12, 30, 31}) SetAlnum(e, 0, 0);  // C, X, Y exact
  // Class 6721 + e for the entries 12, 30 and 31 installed above.
  const int c = 6733, x = 6751, y = 6752;
  const struct {
    const char* what;
    int mode;
    bool number_line;
    bool has_c, has_x, has_y;
  } cases[] = {
      {"mode 0", 0, false, true, false, false},
      {"mode 0, number line", 0, true, false, false, false},
      {"mode 1", 1, false, false, true, true},
      {"mode 1, number line", 1, true, false, true, true},
  };
  // All three letters match exactly, so one that is absent from the five candidates was excluded
  // by the mode or the number line, not outranked by a digit.
  for (const auto& k : cases) {
    const Alnum r = Classify(k.mode, 20, {.number_line_mode = k.number_line});
    EXPECT_EQ(r.Has(c), k.has_c) << k.what;
    EXPECT_EQ(r.Has(x), k.has_x) << k.what;
    EXPECT_EQ(r.Has(y), k.has_y) << k.what;
  }
}

TEST_F(AlnumClassifierTest, ExtraDigitOnlyForWidths13To27) {
  InstallDigits();
  std::fill(ExtraDigit(2), ExtraDigit(2) + 64, kQuery);  // a "6", exact
  const struct {
    int width;
    bool extra;
  } cases[] = {{12, false}, {13, true}, {27, true}, {28, false}};
  for (const auto& k : cases) {
    const Alnum r = Classify(0, k.width);
    // Without the extra entry digit 0 leads with score 1, and the installed 6 is far behind at 70
    // x 70 = 4900, so a 6 in front with score 0 can only come from the extra set.
    EXPECT_EQ(r.classes[0] == DigitClass(6) && r.scores[0] == 0, k.extra) << k.width;
  }
}

TEST_F(AlnumClassifierTest, BracketsNeedTheBracketFlag) {
  InstallDigits();
  std::fill(ExtraDigit(3), ExtraDigit(3) + 64, kQuery);  // "("
  // The exact match would come first if it were allowed, so its absence shows that the entry was
  // blocked.
  EXPECT_FALSE(Classify(0, 20).Has(kOpenBracketClass));
  EXPECT_EQ(Classify(0, 20, {.bracket_flag = true}).classes[0], kOpenBracketClass);
}

TEST_F(AlnumClassifierTest, ExtraZeroCloseBehindNineIsHeldBack) {
  // "9" nearest by prototype, sub-distance 900; extra "0" at 400.
  SetAlnum(9, 0, 30);
  std::fill(ExtraDigit(0), ExtraDigit(0) + 64, kQuery);
  // One byte off by 20 gives the distance 20 x 20 = 400. The 9 stands at 900, only 500 further, so
  // the 0 is charged 700 and drops behind: 1100 against 900, or score 17 against 14.
  ExtraDigit(0)[1] = kQuery + 20;
  const Alnum r = Classify(0, 20);
  EXPECT_EQ(r.classes[0], DigitClass(9));
  EXPECT_EQ(r.classes[1], DigitClass(0));
  EXPECT_EQ(r.scores[1], (400 + 700) >> 6);
  // 700 or more apart: left alone.
  SetAlnum(9, 0, 34);  // 1156 - 400 >= 700
  const Alnum far = Classify(0, 20);
  EXPECT_EQ(far.classes[0], DigitClass(0));
  EXPECT_EQ(far.scores[0], 400 >> 6);
}

TEST_F(AlnumClassifierTest, FullClassifierMergesByScore) {
  InstallDigits();
  const int gong = ClassOfChar("工");
  SetPrototype(gong, 0);
  // 225 lies between digit 0's 100 and digit 1's 400, so the order checks below fail if the hanzi
  // and digit lists are merely joined instead of merged.
  SetSubDistance(gong, 15);  // 225: score 4, between digits 1 (6) and 0 (1)
  int classes[10], scores[10];
  EXPECT_EQ(ClassifyGlyphFull(QueryVector(), classes, scores, 20, {}), 1);
  EXPECT_EQ(classes[0], DigitClass(0));
  EXPECT_EQ(classes[1], gong);
  EXPECT_EQ(classes[2], DigitClass(1));
  for (int i = 1; i < 10; ++i) EXPECT_LE(scores[i - 1], scores[i]);
}

TEST(SmallSetTest, BlockedEntriesAndLineRules) {
  InstallFarModel();
  const std::vector<int>& map = ExtraHanziClassMap();
  // The cases name entries by position, so a map of another size would make them test the wrong
  // characters.
  ASSERT_EQ(map.size(), 56u);
  ASSERT_EQ(ExtraDigitClassMap().size(), 17u);
  const struct {
    const char* what;
    int entry;
    SmallSetMode mode;
    ClassifierContext ctx;
    int expected_distance;
  } cases[] = {
      {"plain", 0, SmallSetMode::kHanzi, {}, 0},
      {"number line blocks 5", 5, SmallSetMode::kHanzi, {.number_line_mode = true}, -1},
      {"number line blocks 12", 12, SmallSetMode::kHanzi, {.number_line_mode = true}, -1},
      {"alnum blocks 3 without brackets", 3, SmallSetMode::kAlnum, {}, -1},
      {"alnum allows 3 with brackets", 3, SmallSetMode::kAlnum, {.bracket_flag = true}, 0},
      {"hanzi allows 3", 3, SmallSetMode::kHanzi, {}, 0},
      {"alnum blocks 15 off the number line", 15, SmallSetMode::kAlnum, {}, -1},
      {"alnum allows 15 on the number line", 15, SmallSetMode::kAlnum, {.number_line_mode = true}, 0},
      {"杭 early on the name line", 26, SmallSetMode::kHanzi, {.appended_count = 4}, 100000},
      {"杭 later on the name line", 26, SmallSetMode::kHanzi, {.appended_count = 5}, 0},
      {"镇 on line 1", 32, SmallSetMode::kHanzi, {.line_index = 1}, 0},
      {"戚 on line 2", 50, SmallSetMode::kHanzi, {.line_index = 2}, 100000},
      {"戚 on line 2, number line", 50, SmallSetMode::kHanzi, {.line_index = 2, .number_line_mode = true}, 0},
  };
  for (const auto& c : cases) {
    // Built afresh for each case, with the entry under test as the sole exact match: it wins with
    // distance 0 unless a rule interferes.
    std::vector<std::uint8_t> protos(56 * 64, kFar);
    std::fill(protos.begin() + c.entry * 64, protos.begin() + c.entry * 64 + 64, kQuery);
    // The count follows the mode: 17 entries for the digit set, 17 + 39 = 56 for the hanzi set.
    const SmallSetResult r =
        ClassifySmallSet(protos.data(), 17 + (c.mode == SmallSetMode::kHanzi) * 39,
                         c.mode == SmallSetMode::kHanzi ? map : ExtraDigitClassMap(), QueryVector(), c.mode, c.ctx);
    // A negative expectation marks a blocked entry; had it taken part, the distance would be 0.
    if (c.expected_distance < 0) {
      EXPECT_GT(r.distance, 0) << c.what;  // another, far entry won
    } else {
      EXPECT_EQ(r.distance, c.expected_distance) << c.what;
      const auto& m = c.mode == SmallSetMode::kHanzi ? map : ExtraDigitClassMap();
      EXPECT_EQ(r.cls, m[c.entry]) << c.what;
    }
  }
}

TEST(SmallSetTest, LooseEntryPaysExtraWhenFar) {
  std::vector<std::uint8_t> protos(56 * 64, 0);  // all far
  GlyphVector v;
  v.fill(200);
  // Every other entry matches in its first byte alone and stands at 63 x 200 x 200 = 2,520,000, so
  // entry 41 still wins after paying its penalty.
  for (int i = 0; i < 56; ++i) protos[i * 64] = 200;
  // Entry 41 alone near: 85^2 = 7225 > 7000 -> 7725.
  std::fill(protos.begin() + 41 * 64, protos.begin() + 42 * 64, 200);
  protos[41 * 64 + 5] = 200 - 85;
  const SmallSetResult r = ClassifySmallSet(protos.data(), 56, ExtraHanziClassMap(), v, SmallSetMode::kHanzi, {});
  EXPECT_EQ(r.cls, ClassOfChar("家"));
  EXPECT_EQ(r.distance, 7725);
}

}  // namespace
}  // namespace mirrit::idcard
