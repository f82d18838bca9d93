#include "recognition/idcard/classifier/hanzi_classifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"

namespace mirrit::idcard {
using shared::ClassText;

namespace {

using namespace testing;

struct Result {
  int classes[10];
  int scores[10];
  bool Has(int c) const { return std::find(classes, classes + 10, c) != classes + 10; }
};

Result Classify(int width = 20, const ClassifierContext& ctx = {}) {
  Result r;
  ClassifyCardHanzi(QueryVector(), r.classes, r.scores, width, ctx);
  return r;
}

class HanziClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFarModel(); }
  void TearDown() override { InstallFarModel(); }
};

TEST_F(HanziClassifierTest, ExactMatchComesFirstWithScoreZero) {
  const int gong = ClassOfChar("工");
  SetPrototype(gong, 0);
  SetSubDistance(gong, 0);
  const Result r = Classify();
  EXPECT_EQ(r.classes[0], gong);
  EXPECT_EQ(r.scores[0], 0);
  // The rest are fillers at score (102400 + 32) >> 6.
  EXPECT_EQ(r.scores[1], 1600);
  EXPECT_GE(r.classes[1], kFirstFiller);
}

// A class whose sub-prototype matches exactly reaches the final pass only
// when its prototype survives each narrowing pass; the fillers set the cut.
TEST_F(HanziClassifierTest, NarrowingPassesCutAtTheFillersBucket) {
  const struct {
    const char* what;
    int offset;
    std::size_t from, to;
    bool survives;
  } cases[] = {
      {"coarse bucket 2 (16 x 64)", 8, 0, 16, true},    {"coarse bucket 4 (16 x 144)", 12, 0, 16, false},
      {"middle bucket 9 (32 x 144)", 12, 16, 48, true}, {"middle bucket 12 (32 x 196)", 14, 16, 48, false},
      {"last bucket 11 (16 x 361)", 19, 48, 64, true},  {"last bucket 13 (16 x 441)", 21, 48, 64, false},
  };
  const int target = ClassOfChar("工");
  for (const auto& c : cases) {
    InstallFarModel();
    SetPrototype(target, c.offset, c.from, c.to);
    SetSubDistance(target, 0);
    const Result r = Classify();
    EXPECT_EQ(r.Has(target), c.survives) << c.what;
    if (c.survives) {
      EXPECT_EQ(r.classes[0], target) << c.what;
    }
  }
}

// The last pass keeps a whole bucket of 474 fillers; a second-level class
// nearer than all of them, but past the hundredth in class order, must not
// be cut for its class number.
TEST_F(HanziClassifierTest, NearestClassPastTheHundredthInClassOrderSurvives) {
  const int xin = ClassOfChar("鑫");
  ASSERT_GT(xin, kFirstFiller + 100);
  SetPrototype(xin, 9);  // buckets 2, 7 and 10: ahead of the fillers in each pass
  SetSubDistance(xin, 0);
  const Result r = Classify();
  EXPECT_EQ(r.classes[0], xin);
}

TEST(KeepNearestTest, KeepsTheNearestInTheirOrder) {
  const struct {
    const char* what;
    std::vector<int> distances;
    int keep;
    std::vector<int> kept;  // classes, which are the entries' positions
  } cases[] = {
      {"fewer than keep", {5, 1, 3}, 4, {0, 1, 2}},
      {"as many as keep", {5, 1, 3}, 3, {0, 1, 2}},
      {"farthest dropped", {5, 1, 9, 3}, 3, {0, 1, 3}},
      {"ties: the first ones", {4, 2, 4, 4, 1}, 3, {0, 1, 4}},
      {"nearest last", {8, 8, 8, 8, 0}, 2, {0, 4}},
  };
  for (const auto& c : cases) {
    std::vector<int> d = c.distances, cls(d.size());
    for (std::size_t i = 0; i < cls.size(); ++i) cls[i] = static_cast<int>(i);
    const int n = static_cast<int>(d.size());
    KeepNearest(d.data(), cls.data(), n, c.keep);
    const std::size_t m = std::min(c.kept.size(), d.size());
    EXPECT_EQ(std::vector<int>(cls.begin(), cls.begin() + static_cast<std::ptrdiff_t>(m)), c.kept) << c.what;
    for (std::size_t i = 0; i < m; ++i) EXPECT_EQ(d[i], c.distances[static_cast<std::size_t>(cls[i])]) << c.what;
  }
}

TEST_F(HanziClassifierTest, ForcedClassesAreAlwaysMeasured) {
  const int nan = ClassOfChar("男"), gong = ClassOfChar("工");
  // Both far on their prototypes, exact on a sub-prototype.
  SetSubDistance(nan, 0);
  SetSubDistance(gong, 0);
  const Result r = Classify();
  EXPECT_EQ(r.classes[0], nan);
  EXPECT_FALSE(r.Has(gong));
}

TEST_F(HanziClassifierTest, AddForcedClassesAppendsOnlyMissingOnes) {
  std::vector<int> classes(130, -1);
  for (int i = 0; i < 100; ++i) classes[i] = 5000 + i;
  const std::vector<int>& forced = ForcedClassList();
  ASSERT_EQ(forced.size(), 17u);
  classes[40] = forced[3];
  classes[100] = 4242;  // beyond the first 100: does not count as present
  EXPECT_EQ(AddForcedClasses(classes.data()), 116);
  EXPECT_EQ(classes[100], forced[0]);
  EXPECT_EQ(classes[103], forced[4]);
  EXPECT_EQ(classes[115], forced[16]);
  EXPECT_EQ(classes[116], -1);
  EXPECT_EQ(forced[0], 157);
  EXPECT_EQ(forced[5], 2249);
}

TEST_F(HanziClassifierTest, ExcludedClassIsNotProposed) {
  const int a = 0;  // 啊, in the excluded list
  SetPrototype(a, 0);
  SetSubDistance(a, 0);
  EXPECT_EQ(Classify().classes[0], a);
  MarkClassLists();
  EXPECT_FALSE(Classify().Has(a));
}

// Villages are named with 疙瘩 (红疙瘩村): once the lists are marked, a glyph
// nearest either is still read as it.
TEST_F(HanziClassifierTest, VillageWordsAreProposed) {
  for (const char* village_word : {"疙", "瘩"}) {
    InstallFarModel();
    const int c = ClassOfChar(village_word);
    SetPrototype(c, 0);
    SetSubDistance(c, 0);
    MarkClassLists();
    EXPECT_EQ(Classify().classes[0], c) << village_word;
  }
}

// Each class alone near the query, its sub-prototype 80 away in one byte
// (distance 6400, score 100 unadjusted).
TEST_F(HanziClassifierTest, DistanceAdjustments) {
  const struct {
    const char* what;
    int cls;
    ClassifierContext ctx;
    int expected_score;
  } cases[] = {
      {"plain level 1", ClassOfChar("工"), {.line_index = 2}, 100},
      {"favoured", ClassOfChar("村"), {.line_index = 2}, (5760 + 32) >> 6},
      {"level 2", ClassOfChar("丌"), {.line_index = 2}, (6826 + 32) >> 6},
      {"level 2 name class", ClassOfChar("薇"), {.line_index = 2}, 100},
      {"first level-2 class", 3755, {.line_index = 2}, 100},
      {"rare", ClassOfChar("坷"), {.line_index = 2}, (7680 + 32) >> 6},
      {"rare first copy of 办", 73, {.line_index = 2}, (7680 + 32) >> 6},
      {"丽 off the name line", ClassOfChar("丽"), {.line_index = 1}, (6080 + 32) >> 6},
      {"丽 on the name line", ClassOfChar("丽"), {.line_index = 0}, (6080 + 32) >> 6},
      {"静 on the name line", ClassOfChar("静"), {.line_index = 0}, (5689 + 32) >> 6},
      {"静 elsewhere", ClassOfChar("静"), {.line_index = 3}, 100},
      {"明 after 3", ClassOfChar("明"), {.line_index = 0, .appended_count = 3}, 100},
      {"明 after 4", ClassOfChar("明"), {.line_index = 0, .appended_count = 4}, (5334 + 32) >> 6},
      {"道 after 大",
       ClassOfChar("道"),
       {.line_index = 3, .appended_count = 2, .last_class = ClassOfChar("大")},
       (5760 + 32) >> 6},
      {"巷 after 市 (favoured pair)",
       ClassOfChar("巷"),
       {.line_index = 0, .appended_count = 1, .last_class = ClassOfChar("市")},
       (5760 + 32) >> 6},
      {"道 after 小", ClassOfChar("道"), {.line_index = 3, .appended_count = 2, .last_class = ClassOfChar("小")}, 100},
  };
  for (const auto& c : cases) {
    InstallFarModel();
    SetPrototype(c.cls, 0);
    SetSubDistance(c.cls, 80);
    const Result r = Classify(20, c.ctx);
    EXPECT_EQ(r.classes[0], c.cls) << c.what;
    EXPECT_EQ(r.scores[0], c.expected_score) << c.what;
  }
}

// A class's serif prototypes read like its sub-prototypes, their distance
// counted a quarter more: a serif print far from every sans drawing finds
// its class, and a sans glyph keeps its class where another's serif
// prototype lies as near.
TEST_F(HanziClassifierTest, SerifPrototypesCountAQuarterMore) {
  const int gong = ClassOfChar("工"), jing = ClassOfChar("静");
  const struct {
    const char* what;
    int gong_sans, gong_serif, jing_serif;  // roots of the distances; 0 leaves it far
    int first, score;
  } cases[] = {
      {"serif only", 0, 80, 0, gong, (8000 + 32) >> 6},
      {"the second serif face", 0, -80, 0, gong, (8000 + 32) >> 6},
      {"sans nearer than a quarter more", 76, 70, 0, gong, (5776 + 32) >> 6},
      {"serif a quarter nearer", 80, 70, 0, gong, (6125 + 32) >> 6},
      {"another's serif as near as the sans", 80, 0, 80, gong, 100},
      {"another's serif far nearer", 80, 0, 60, jing, (4500 + 32) >> 6},
  };
  for (const auto& c : cases) {
    InstallFarModel();
    for (int cls : {gong, jing}) SetPrototype(cls, 0);
    if (c.gong_sans) SetSubDistance(gong, c.gong_sans);
    if (c.gong_serif) SetSerifDistance(gong, c.gong_serif > 0 ? 0 : kSerifPrototypeCount - 1, std::abs(c.gong_serif));
    if (c.jing_serif) SetSerifDistance(jing, 0, c.jing_serif);
    const Result r = Classify(20, {.line_index = 2});
    EXPECT_EQ(r.classes[0], c.first) << c.what;
    EXPECT_EQ(r.scores[0], c.score) << c.what;
  }
}

TEST_F(HanziClassifierTest, OutputRenamesSecondCopies) {
  for (const auto& [cls, shown] : {std::pair{6245, 157}, std::pair{3799, 3399}}) {
    InstallFarModel();
    SetPrototype(cls, 0);
    SetSubDistance(cls, 0);
    EXPECT_EQ(Classify().classes[0], shown) << cls;
  }
}

TEST_F(HanziClassifierTest, HaoAfterWuWithEqualScoreDropsBack) {
  const int wu = ClassOfChar("吴"), hao = ClassOfChar("昊");
  ASSERT_EQ(wu, 2885);
  ASSERT_EQ(hao, 5439);
  for (int c : {wu, hao}) SetPrototype(c, 0);
  SetSubDistance(wu, 19);   // 361, score 6
  SetSubDistance(hao, 19);  // 361 + 24 (level 2) = 385, score 6
  const Result r = Classify();
  EXPECT_EQ(r.classes[0], wu);
  EXPECT_EQ(r.classes[1], hao);
  EXPECT_EQ(r.scores[0], 6);
  EXPECT_EQ(r.scores[1], 26);
}

TEST_F(HanziClassifierTest, ExtraCandidateOnlyForWideBoxes) {
  std::fill(ExtraHanzi(0), ExtraHanzi(0) + 64, kQuery);  // 丫
  const int ya = ClassOfChar("丫");
  EXPECT_FALSE(Classify(24).Has(ya));
  const Result wide = Classify(25);
  EXPECT_EQ(wide.classes[0], ya);
  EXPECT_EQ(wide.scores[0], 0);
  // 樑 is reachable through the extra set only.
  std::fill(ExtraHanzi(0), ExtraHanzi(0) + 64, kFar);
  std::fill(ExtraHanzi(15), ExtraHanzi(15) + 64, kQuery);
  EXPECT_EQ(Classify(30).classes[0], 6760);
  EXPECT_EQ(ClassText(6760), ClassText(ClassOfChar("樑")));
}

TEST_F(HanziClassifierTest, ExtraJiaAndDeNeedCloseMatches) {
  const struct {
    int entry;  // 41 家, 42 德
    int root;
    int expected_score;
  } cases[] = {
      {41, 83, (6889 + 32) >> 6},
      {41, 85, (7225 + 500 + 2000 + 32) >> 6},  // past 7000: +500, then past 7500
      {42, 70, (4900 + 32) >> 6},
      {42, 71, (5041 + 2000 + 32) >> 6},
  };
  for (const auto& c : cases) {
    InstallFarModel();
    std::fill(ExtraHanzi(c.entry), ExtraHanzi(c.entry) + 64, kQuery);
    ExtraHanzi(c.entry)[9] = static_cast<std::uint8_t>(kQuery + c.root);
    const Result r = Classify(30, {.line_index = 2});
    EXPECT_EQ(r.classes[0], ExtraHanziClassMap()[c.entry]);
    EXPECT_EQ(r.scores[0], c.expected_score) << c.entry << " " << c.root;
  }
}

TEST_F(HanziClassifierTest, QiBeforeZangOnTheNameLineIsExchanged) {
  const int qi = ClassOfChar("戚"), zang = ClassOfChar("臧");
  std::fill(ExtraHanzi(50), ExtraHanzi(50) + 64, kQuery);  // 戚, exact
  SetPrototype(zang, 0);
  SetSubDistance(zang, 10);
  const Result name_line = Classify(30, {.line_index = 0});
  EXPECT_EQ(name_line.classes[0], zang);
  EXPECT_EQ(name_line.classes[1], qi);
  EXPECT_EQ(name_line.scores[0], 0);  // scores stay in place
  const Result other = Classify(30, {.line_index = 1});
  EXPECT_EQ(other.classes[0], qi);
  EXPECT_EQ(other.classes[1], zang);
}

}  // namespace
}  // namespace mirrit::idcard
