/*
 * Computes the edit distance row by row, keeping only two rows of the table, with insertion,
 * deletion and substitution each costing 1; JUN against JAN gives 1.
 */
#include "recognition/travel/document/passport/letter_edits.h"

#include <algorithm>
#include <vector>

namespace mirrit::travel {

int LetterEdits(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1), next(b.size() + 1);
  // Reaching the first j letters of `b` from an empty text takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 0; i < a.size(); ++i) {
    next[0] = static_cast<int>(i + 1);
    for (std::size_t j = 0; j < b.size(); ++j)
      next[j + 1] = std::min({row[j + 1] + 1, next[j] + 1, row[j] + (a[i] == b[j] ? 0 : 1)});
    std::swap(row, next);
  }
  return row.back();
}

}  // namespace mirrit::travel
