#include "recognition/travel/ocr/field_substitutions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

constexpr int kH = 40;  // strip height

struct CellSpec {
  int c0;
  int c1 = -1;
  int w = 30;
  int h = 30;
  int top = 5;
  int s0 = 50;
  int s1 = 90;
};

// n cells from the specs, then `spare` entries never written by the field
// recogniser: filled with a digit that would make rules match if read.
std::vector<FieldCell> Cells(const std::vector<CellSpec>& specs, int spare = 3) {
  std::vector<FieldCell> cells(specs.size() + spare);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    FieldCell& c = cells[k];
    std::memset(&c, 0, sizeof c);
    for (auto& x : c.cls) x = 8850;  // "4"
    if (k >= specs.size()) {
      c.top = 5;
      c.bottom = 30;
      c.width = c.height = 20;
      continue;
    }
    const CellSpec& s = specs[k];
    c.cls[0] = static_cast<int16_t>(s.c0);
    c.cls[1] = static_cast<int16_t>(s.c1);
    for (int j = 2; j < 10; ++j) c.cls[j] = 100;
    c.score[0] = static_cast<int16_t>(s.s0);
    c.score[1] = static_cast<int16_t>(s.s1);
    c.width = static_cast<int16_t>(s.w);
    c.height = static_cast<int16_t>(s.h);
    c.top = static_cast<int16_t>(s.top);
    c.bottom = static_cast<int16_t>(s.top + s.h - 1);
    c.left = static_cast<int16_t>(k * 35);
    c.right = static_cast<int16_t>(c.left + s.w - 1);
  }
  return cells;
}

std::vector<int> Substitute(const std::vector<CellSpec>& specs, int spare = 3) {
  auto cells = Cells(specs, spare);
  FieldLineStats stats{};
  stats.mean_height = 30;
  SubstituteFieldClasses(cells.data(), static_cast<int>(specs.size()), stats, kH);
  std::vector<int> out;
  for (std::size_t k = 0; k < specs.size(); ++k) out.push_back(cells[k].cls[0]);
  return out;
}

class FieldSubstitutions : public ::testing::Test {
 protected:
  void SetUp() override { ResetTravelEngineState(); }
  void TearDown() override { ResetTravelEngineState(); }
};

constexpr int kHan = 1000;  // a plain hanzi class no rule names

TEST_F(FieldSubstitutions, ShapeRulesOfDashesAndDots) {
  struct Case {
    const char* what;
    std::vector<CellSpec> cells;
    std::vector<int> want;
  } cases[] = {
      {"tall dash is I", {{kHan}, {8843, -1, 4, 20, 10}}, {kHan, 8871}},
      {"flat dot mid-strip is yi", {{kHan}, {8844, -1, 24, 6, 15}}, {kHan, 3222}},
      {"flat dot at the top stays a dash-like yi only below a fifth", {{kHan}, {8844, -1, 24, 6, 2}}, {kHan, 3222}},
      {"small square dot stays", {{kHan}, {8844, -1, 4, 4, 30}}, {kHan, 8844}},
      {"flat stroke between Latin becomes a dash", {{8847}, {kHan, -1, 8, 4, 20}, {8848}}, {8847, 8843, 8848}},
      {"longer flat stroke low between Latin is yi", {{8847}, {kHan, -1, 12, 4, 30}, {8848}}, {8847, 3222, 8848}},
      {"i = 1 ^ tall is A", {{8892, -1, 20, 20}, {kHan}}, {8863, kHan}},
      {"thin 2 before a digit is 1", {{kHan}, {8848, -1, 4, 20}, {8850}}, {kHan, 8847, 8850}},
  };
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.cells), c.want) << c.what;
}

TEST_F(FieldSubstitutions, WordPairsAndDates) {
  EXPECT_EQ(Substitute({{5772}, {495}}), (std::vector<int>{2225, 495}));  // 眚岛 -> 青岛
  EXPECT_EQ(Substitute({{2225}, {495}}), (std::vector<int>{2225, 495}));  // 青岛 stays
  // 年 1 2 月 0 3 and a Latin class: the day mark.
  const int year = 1953, month = 3417;
  EXPECT_EQ(Substitute({{kHan}, {year}, {8847}, {8848}, {month}, {8846}, {8849}, {8870}}).back(), 2308);
  // A one-digit day: the cell after it stays.
  EXPECT_EQ(Substitute({{kHan}, {year}, {8847}, {8848}, {month}, {8849}, {8870}}).back(), 8870);
  // The runner-up completes a word when close.
  EXPECT_EQ(Substitute({{2477}, {kHan, 381, 30, 30, 5, 50, 55}}), (std::vector<int>{2477, 381}));
  EXPECT_EQ(Substitute({{2477}, {kHan, 381, 30, 30, 5, 50, 60}}), (std::vector<int>{2477, kHan}));
}

TEST_F(FieldSubstitutions, NumericModeAndBrackets) {
  const std::vector<CellSpec> o_shape = {{kHan}, {8877, -1, 12, 20}};
  EXPECT_EQ(Substitute(o_shape)[1], 8877);
  EngineFlags().FieldRegionFlag = 1;
  EXPECT_EQ(Substitute(o_shape)[1], 8846);
  EngineFlags().FieldRegionFlag = 0;
  EXPECT_EQ(Substitute({{kHan}, {8858, -1, 10, 20}, {kHan}}), (std::vector<int>{kHan, 8838, kHan}));
  EXPECT_EQ(Substitute({{kHan}, {8889, -1, 10, 20}}), (std::vector<int>{kHan, 8838}));
}

TEST_F(FieldSubstitutions, OneCellFieldOnlyShapesAndBrackets) {
  // "^" tall would become "A" at i = 1; a lone cell keeps it.
  EXPECT_EQ(Substitute({{8892, -1, 20, 20}}), (std::vector<int>{8892}));
  EXPECT_EQ(Substitute({{8923, -1, 10, 20}}), (std::vector<int>{8839}));  // pass 2
  EXPECT_EQ(Substitute({{8843, -1, 4, 20}}), (std::vector<int>{8843}));   // no shape rule at i = 0
}

TEST_F(FieldSubstitutions, CellsPastTheEndAreAbsent) {
  // A thin 2 as last cell: the entry after it holds a digit, but it was
  // never written, so the 2 stays.
  EXPECT_EQ(Substitute({{kHan}, {8848, -1, 4, 20}}), (std::vector<int>{kHan, 8848}));
  // "二" between digits only when the next is a cell of the field.
  EXPECT_EQ(Substitute({{8847}, {657}, {8848}, {kHan}}), (std::vector<int>{8847, 8843, 8848, kHan}));
  EXPECT_EQ(Substitute({{8847}, {657}}), (std::vector<int>{8847, 657}));
  // A last cell "s" under a hanzi, low and small: a comma.
  EXPECT_EQ(Substitute({{kHan}, {8913, -1, 8, 10, 25}}), (std::vector<int>{kHan, 8842}));
}

}  // namespace
}  // namespace mirrit::travel
