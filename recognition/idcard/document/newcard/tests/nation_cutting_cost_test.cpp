#include "recognition/idcard/document/newcard/nation_cutting_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/newcard/tests/authority_lines_support.h"

namespace mirrit::idcard::testing {
namespace {

// A cell's reading: its candidates best first, each scored 10 more than
// the one before from `first_score`.
BoxResult Reading(const std::vector<std::string>& candidates, int first_score) {
  BoxResult r;
  r.classes.fill(-1);
  for (std::size_t k = 0; k < candidates.size() && k < r.classes.size(); ++k) {
    r.classes[k] = ClassOf(candidates[k]);
    r.scores[k] = first_score + 10 * static_cast<int>(k);
  }
  r.classified = true;
  return r;
}

// The cells of a cutting spell a listed nation when each of its characters
// is among its cell's first five candidates (蒙 the second candidate of a
// cell read 醺 at 285), weighed by those candidates' scores; a character
// only further down, or a cutting of another length than any nation, spells
// none.
TEST(NationCuttingCostTest, TheListedNationTheCellsCandidatesSpell) {
  struct Case {
    const char* what;
    std::vector<BoxResult> cells;
    std::string nation;  // UTF-8, empty for none
    int cost;
  } cases[] = {
      {"蒙 second, 古 first", {Reading({"醺", "蒙", "票"}, 285), Reading({"古", "吉"}, 29)}, "蒙古", 295 + 29},
      {"蒙 sixth", {Reading({"醺", "票", "豪", "霞", "橐", "蒙"}, 285), Reading({"古", "吉"}, 29)}, "", -1},
      {"one cell", {Reading({"亩", "回"}, 100)}, "回", 110},
      {"five cells", std::vector<BoxResult>(5, Reading({"古"}, 20)), "", -1},
  };
  for (const Case& c : cases) {
    std::vector<const BoxResult*> cells;
    for (const BoxResult& r : c.cells) cells.push_back(&r);
    int value = -1;
    EXPECT_EQ(NationCuttingCost(cells, value), c.cost) << c.what;
    if (c.cost >= 0) {
      EXPECT_EQ(korvan::text::GbkToUtf8Lossy(NationSpelling(value)), c.nation) << c.what;
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
