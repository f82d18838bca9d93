#include "recognition/idcard/document/newcard/nation_cutting_cost.h"

#include <cstring>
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
  value = -1;
  int best_cost = -1;
  bool tie = false;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int cost = 0;
    for (std::size_t j = 0; j < cells.size() && cost >= 0; ++j) {
      const int score = cells[j]->classified ? CandidateScore(*cells[j], name + 2 * j) : -1;
      cost = score < 0 ? -1 : cost + score;
    }
    if (cost < 0) continue;
    if (best_cost < 0 || cost < best_cost) {
      value = k;
      best_cost = cost;
      tie = false;
    } else if (cost == best_cost && NationOfSpelling(k) != NationOfSpelling(value)) {
      tie = true;
    }
  }
  return tie ? -1 : best_cost;
}

}  // namespace mirrit::idcard
