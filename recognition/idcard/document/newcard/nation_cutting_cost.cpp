#include "recognition/idcard/document/newcard/nation_cutting_cost.h"

#include <string>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

// As many ranks as the nation's reading from the cells' candidates weighs.
constexpr int kNationRanks = 5;

// The score of the candidate of `cell` that reads `gbk` (two bytes) among
// its first kNationRanks, -1 when none does.
int CandidateScore(const BoxResult& cell, const char* gbk) {
  for (int k = 0; k < kNationRanks; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (cell.classes[at] >= 0 && shared::ClassText(cell.classes[at]).compare(0, std::string::npos, gbk, 2) == 0)
      return cell.scores[at];
  }
  return -1;
}

}  // namespace

int NationCuttingCost(const std::vector<const BoxResult*>& cells, int& value) {
  const CheapestSpelling best = CheapestNationSpelling(cells.size(), [&](std::size_t j, const char* gbk) {
    return cells[j]->classified ? CandidateScore(*cells[j], gbk) : -1;
  });
  value = best.spelling;
  return best.tie ? -1 : best.cost;
}

}  // namespace mirrit::idcard
