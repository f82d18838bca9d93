#include "recognition/travel/document/passport/code_name_match.h"

#include <algorithm>
#include <vector>

namespace mirrit::travel {
namespace {

// A read Latin part may differ from its name by at most this many fifths
// of the name's letters (letters lost and letters misread together), and
// by at most one misread letter. Names of two letters must read exactly.
// On the independently drawn pages 1-1000 the name parts that missed the
// code line's lost one to three letters of names of five to eight and
// misread at most one.
constexpr std::size_t kMostDifferingFifths = 2;
constexpr std::size_t kMostMisreadLetters = 1;

std::size_t CommonSubsequence(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (char x : a) {
    for (std::size_t j = 0; j < b.size(); ++j) next[j + 1] = x == b[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
    std::swap(row, next);
  }
  return row.back();
}

// How far `latin` lies from `name` (letters lost plus letters misread),
// or -1 when further than a reading of it can lie.
int Distance(std::string_view latin, std::string_view name) {
  if (latin.empty() || name.empty()) return -1;
  if (latin == name) return 0;
  const std::size_t common = CommonSubsequence(latin, name);
  const std::size_t misread = latin.size() - common, lost = name.size() - common;
  if (misread > kMostMisreadLetters || 5 * (misread + lost) > kMostDifferingFifths * name.size()) return -1;
  return static_cast<int>(misread + lost);
}

}  // namespace

std::string CodeNameOfLatin(std::string_view latin, const std::string& surname, const std::string& given) {
  if (!latin.empty() && latin == surname) return surname;
  if (!latin.empty() && latin == given) return given;
  const int to_surname = Distance(latin, surname), to_given = Distance(latin, given);
  if (to_surname >= 0 && (to_given < 0 || to_surname < to_given)) return surname;
  if (to_given >= 0 && (to_surname < 0 || to_given < to_surname)) return given;
  return {};
}

}  // namespace mirrit::travel
