/*
 * Checks the prior given to each class, first as built in and then after the excluded and name
 * lists have been applied. Characters are turned into class numbers through the shared code table,
 * so a wrong mapping there also shows up here. The prior table is mutable state shared by the
 * tests, and MarkClassLists changes it in place, so the fixture resets it around each test.
 */
#include "recognition/idcard/classifier/class_prior_table.h"

#include <gtest/gtest.h>

#include <map>

#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
using shared::ClassesOfText;
using shared::IsHanziClass;
using shared::kFirstLevel2Class;
using shared::kHanziClassCount;
using shared::kPriorTableSize;

namespace {

// Gives the class only when the text maps to exactly one; unmapped text and text of several
// characters both give -1.
int ClassOf(const char* utf8) {
  const auto classes = ClassesOfText(utf8);
  return classes && classes->size() == 1 ? (*classes)[0] : -1;
}

class ClassPriorTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetClassPriorTable(); }
  // Resetting after as well as before keeps marked priors from reaching other tests that run in
  // the same process.
  void TearDown() override { ResetClassPriorTable(); }
};

TEST_F(ClassPriorTableTest, BuiltInValues) {
  const struct {
    const char* utf8;
    int prior;
  } cases[] = {
      {"女", 27},  {"姓", 24}, {"湾", 21}, {"朱", 15},  {"安", 18},  {"座", 18},  {"昱", 18},  {"阿", 12},
      {"麟", 12},  {"住", 9},  {"琛", 9},  {"重", 6},   {"黼", 6},   {"直", 3},   {"覃", 3},   {"珞", 0},
      {"兹", -3},  {"株", -6}, {"冕", -9}, {"撞", -12}, {"坷", -15}, {"嗡", -24}, {"酃", -30}, {"啊", 0},
      {"丌", -12}, {"0", 18},  {"9", 18},  {"A", 12},   {"Z", 12},   {"-", 0},    {"(", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassPrior(ClassOf(c.utf8)), c.prior) << c.utf8;
  // The values belong to each character's own position; other copies keep
  // their level's default.
  EXPECT_EQ(ClassPrior(75), 18);
  EXPECT_EQ(ClassPrior(73), 0);
  EXPECT_EQ(ClassPrior(976), 24);
  EXPECT_EQ(ClassPrior(5534), -12);
  EXPECT_EQ(ClassPrior(2249), 18);
  EXPECT_EQ(ClassPrior(3800), -12);
  EXPECT_EQ(ClassPrior(6762), 0);
  EXPECT_EQ(ClassPrior(6763), 0);
}

// Counts that the lists are known to have catch a lost or extra character.
TEST_F(ClassPriorTableTest, GroupSizes) {
  std::map<int, int> level1, level2;
  for (int c = 0; c < kHanziClassCount; ++c) {
    const int p = ClassPrior(c);
    // The remainder takes the sign of the dividend, so the check holds for negative priors too:
    // -30 % 3 is 0.
    EXPECT_EQ(p % 3, 0) << c;
    (c < kFirstLevel2Class ? level1 : level2)[p]++;
  }
  EXPECT_EQ(level1[18], 520);
  EXPECT_EQ(level1[12], 499);
  EXPECT_EQ(level2[18], 1);
  EXPECT_EQ(level1[27] + level1[24] + level1[21], 9);
  EXPECT_EQ(level1[15], 30);
  EXPECT_EQ(level1[-12], 9);
}

TEST_F(ClassPriorTableTest, ListsHaveTheirKnownShape) {
  const std::vector<int>& excluded = ExcludedClassList();
  EXPECT_EQ(excluded.size(), 922u);
  int level1 = 0;
  for (int c : excluded) {
    EXPECT_TRUE(IsHanziClass(c));
    level1 += c < kFirstLevel2Class;
  }
  EXPECT_EQ(level1, 590);
  // Being a copy is not enough to be excluded: 165 and 73 both repeat 办, yet 165 is on the list
  // and 73 is not.
  for (int copy : {165, 2194, 1738, 2875})
    EXPECT_NE(std::find(excluded.begin(), excluded.end(), copy), excluded.end()) << copy;
  for (int own : {75, 73, 1123, 1129, 1581, 1874})
    EXPECT_EQ(std::find(excluded.begin(), excluded.end(), own), excluded.end()) << own;

  const std::vector<int>& names = NameClassList();
  EXPECT_EQ(names.size(), 131u);
  int at_minus_12 = 0;
  for (int c : names) {
    EXPECT_GE(c, kFirstLevel2Class);
    EXPECT_TRUE(IsNameClass(c));
    at_minus_12 += ClassPrior(c) == -12;
    // The lists must not overlap, or marking would have to both exclude and lift the same class.
    EXPECT_EQ(std::find(excluded.begin(), excluded.end(), c), excluded.end()) << c;
  }
  EXPECT_EQ(at_minus_12, 96);
  EXPECT_FALSE(IsNameClass(ClassOf("丌")));
}

TEST_F(ClassPriorTableTest, MarkingExcludesAndLiftsNames) {
  MarkClassLists();
  const auto once = ClassPriorTable();
  MarkClassLists();
  EXPECT_EQ(ClassPriorTable(), once);  // marking again changes nothing

  EXPECT_EQ(ClassPrior(1738), -100);
  EXPECT_TRUE(IsExcludedClass(1738));
  EXPECT_EQ(ClassPrior(1581), 18);
  EXPECT_FALSE(IsExcludedClass(1581));
  EXPECT_EQ(ClassPrior(3756), -12);
  EXPECT_EQ(ClassPrior(ClassOf("琪")), 9);
  EXPECT_EQ(ClassPrior(ClassOf("薇")), 3);
  EXPECT_EQ(ClassPrior(ClassOf("酃")), -30);  // neither list
  int excluded = 0;
  // A duplicate in the list would bring this count below its 922 entries, and a stray mark would
  // bring it above.
  for (int c = 0; c < kPriorTableSize; ++c) excluded += IsExcludedClass(c);
  EXPECT_EQ(excluded, 922);
}

}  // namespace
}  // namespace mirrit::idcard
