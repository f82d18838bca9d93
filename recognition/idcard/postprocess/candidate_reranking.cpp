/*
 * Gives each candidate of a character a value, lower being better, from its score, a class prior
 * and a chain of context preferences, then lets neighbouring characters lower each other's values
 * through the pair dictionary. Two working lists slide along the line, and a character is written
 * back one step late, once its right neighbour has had its say. While a character is valued, its
 * left neighbour's record therefore still holds the recogniser's order, and previous_best carries
 * the re-ranked answer instead.
 */
#include "recognition/idcard/postprocess/candidate_reranking.h"

#include <cstdlib>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/postprocess/builtin_texts.h"

namespace mirrit::idcard {
using shared::IsHanziClass;
using shared::SortCandidatesByScore;

namespace {

// Entries re-ranked and written back; the tenth is left as it was.
constexpr int kRankedEntries = 9;
// Score written for entries past a list's end.
constexpr int kNoScore = 0x7FFF;

// One candidate being valued, with what the preferences compare it with.
struct CandidateValue {
  std::span<const CharRecord> line;
  const LinePostState& state;
  int i;              // character
  int j;              // candidate
  int c;              // its class
  const int* values;  // values of candidates 0 .. j-1
  int previous_best;  // previous character's best class after re-ranking, or -1
  int v;
};

int BestAt(const CandidateValue& x, int k) {
  return k >= 0 && k < static_cast<int>(x.line.size()) ? x.line[static_cast<std::size_t>(k)].classes[0] : -1;
}
const CharRecord& Self(const CandidateValue& x) { return x.line[static_cast<std::size_t>(x.i)]; }
bool IsLast(const CandidateValue& x) { return x.i == static_cast<int>(x.line.size()) - 1; }

// Tests previous_best because the record to the left has not been written back yet. Lowering the
// value by 3 favours the unit.
void UnitAfterDigit(CandidateValue& x) {
  if (x.i > 0 && IsDigitClass(x.previous_best) && TextHoldsClass(UnitAfterDigitList(), x.c)) x.v -= 3;
}

void RoadBeforeNumber(CandidateValue& x) {
  if (IsLast(x) || !IsChar(x.c, "路")) return;
  // The next character is still unranked, so both its class and its score are the recogniser's
  // own.
  const CharRecord& next = x.line[static_cast<std::size_t>(x.i + 1)];
  if (IsAlnumNotOne(next.classes[0]) && next.scores[0] <= 60) x.v -= 1;
}

void NameStartKe(CandidateValue& x) {
  if (x.state.line_index == 0 && x.i < 3 && IsChar(x.c, "柯")) x.v -= 6;
}

void WuBeforeHao(CandidateValue& x) {
  // Breaks a tie against 昊: if 吴 stands just before it and both are worth 12, 昊 becomes 13 and
  // sorts behind.
  if (x.j > 0 && IsChar(Self(x).classes[static_cast<std::size_t>(x.j - 1)], "吴") && IsChar(x.c, "昊") &&
      x.v == x.values[x.j - 1])
    x.v += 1;
}

void GardenAfterWest(CandidateValue& x) {
  // Reads the left record before its write-back, so 西 must be the recogniser's first choice, not
  // the re-ranked one.
  if (x.i > 0 && IsChar(x.line[static_cast<std::size_t>(x.i - 1)].classes[0], "西") && IsChar(x.c, "园")) x.v -= 2;
}

void LongLineBud(CandidateValue& x) {
  if (x.line.size() > 8 && IsChar(x.c, "蕾")) x.v += 2;
}

void WideAlnum(CandidateValue& x) {
  const CharRecord& self = Self(x);
  // A box over 30 wide and within 2 of the reference size is too broad for most digits and
  // letters, so such a reading loses 10.
  if (IsAlnumNotOne(x.c) && self.width > 30 && std::abs(self.width - x.state.reference_size) <= 2) x.v += 10;
}

void NarrowTallHanzi(CandidateValue& x) {
  const CharRecord& self = Self(x);
  if (self.width < 16 && self.height > 30 && x.state.last_alnum_width > 20 && IsHanziClass(x.c)) x.v += 3;
}

// One branch at most applies to a candidate. Look-ahead sees unranked records, while the 省 three
// places back has already been re-ranked and written back.
void AddressWords(CandidateValue& x) {
  if (x.state.line_index <= 2) return;
  const int next = IsLast(x) ? -1 : BestAt(x, x.i + 1);
  if (IsChar(x.c, "谢")) {
    x.v += 2;
  } else if (IsChar(x.c, "胀") || IsChar(x.c, "罹")) {
    x.v += 5;
  } else if (IsChar(x.c, "销") && IsChar(next, "村")) {
    x.v += 5;
  } else if (IsChar(x.c, "铺") && IsChar(next, "村")) {
    x.v -= 2;
  } else if (IsChar(x.c, "里") && x.i > 0 && [&] {
               for (const char* numeral : {"八", "七", "九", "一", "二", "三", "四", "五", "六"})
                 if (IsChar(x.previous_best, numeral)) return true;
               return false;
             }()) {
    x.v -= 3;
  } else if (x.i > 5 && IsChar(BestAt(x, x.i - 3), "省") && IsChar(x.c, "县")) {
    x.v -= 3;
  }
}

void NameWords(CandidateValue& x) {
  if (x.state.line_index != 0 || x.i < 3) return;
  const int n = static_cast<int>(x.line.size());
  const CharRecord& self = Self(x);
  if (IsChar(x.c, "墨")) {
    x.v += 7;
  } else if (IsChar(x.c, "匡")) {
    x.v += 1;
  } else if (IsChar(x.c, "军")) {
    if (n == 5 && x.i == 4) x.v -= 2;
  } else if (IsChar(x.c, "永") && x.i == n - 2 && x.j == 1 && IsChar(self.classes[0], "水") &&
             self.scores[1] - self.scores[0] <= 5) {
    // Puts 永 one ahead of 水 whatever the priors gave: with 水 worth 8, 永 gets 7. values[0] is final
    // here, as candidates are valued in order.
    x.v = x.values[0] - 1;
  }
}

// Must stay last in the table, since the preferences before it may take a value below zero.
void NotBelowZero(CandidateValue& x) {
  if (x.v < 0) x.v = 0;
}

using Preference = void (*)(CandidateValue&);

// Applied in this order to every candidate.
constexpr Preference kPreferences[] = {
    UnitAfterDigit, RoadBeforeNumber, NameStartKe,  WuBeforeHao, GardenAfterWest, LongLineBud,
    WideAlnum,      NarrowTallHanzi,  AddressWords, NameWords,   NotBelowZero,
};

WorkingList ValueCandidates(std::span<const CharRecord> line, const LinePostState& state, int i, int previous_best) {
  WorkingList list;
  const CharRecord& self = line[static_cast<std::size_t>(i)];
  int values[kRankedEntries] = {};
  for (int j = 0; j < kRankedEntries; ++j) {
    const int c = self.classes[static_cast<std::size_t>(j)];
    const int s = self.scores[static_cast<std::size_t>(j)];
    // Both divisions truncate separately: score 60 with prior 9 gives 15 - 3 = 12.
    CandidateValue x{line, state, i, j, c, values, previous_best, s / 4 - ClassPrior(c) / 3};
    for (const Preference preference : kPreferences) preference(x);
    values[j] = x.v;
    list.classes[static_cast<std::size_t>(j)] = c;
    list.scores[static_cast<std::size_t>(j)] = x.v;
  }
  list.classes[kRankedEntries] = -1;
  list.scores[kRankedEntries] = kNoScore;
  // Repeats go before sorting, so the first occurrence in the recogniser's order is the one whose
  // value counts. Sorting covers just the kept entries and leaves the end marks behind them.
  const int kept = DedupeCandidates(list.classes.data(), list.scores.data());
  SortCandidatesByScore(list.classes.data(), list.scores.data(), kept);
  return list;
}

void WriteBack(const WorkingList& list, CharRecord& record) {
  bool ended = false;
  for (int j = 0; j < kRankedEntries; ++j) {
    const auto k = static_cast<std::size_t>(j);
    // Once the end mark is met, the rest of the nine entries are overwritten too, so no stale
    // candidates remain in the record.
    ended = ended || list.classes[k] == -1;
    record.classes[k] = static_cast<std::int16_t>(ended ? -1 : list.classes[k]);
    record.scores[k] = static_cast<std::int16_t>(ended ? kNoScore : list.scores[k]);
  }
}

// Lowers a favoured score.
int Favoured(int score) { return score < 10 ? 1 : score - 9; }

// Entries of `to` whose class `listed` names are favoured, walking `to` while
// its scores stay within `reach` of its best.
void FavourEntries(WorkingList& to, const PairList& listed, int reach) {
  for (std::size_t m = 0; m < to.classes.size(); ++m) {
    // Stopping at the first entry out of reach relies on ascending order. The best is read afresh:
    // if entry 0 falls from 20 to 11, an entry at 30 is now 19 away and out of reach.
    if (to.classes[m] == -1 || to.scores[m] - to.scores[0] > reach) return;
    // The mark limits an entry to one reduction per pair step, however many neighbours list it. A
    // value of 24 becomes 15, and one below 10 becomes 1.
    if (!to.favoured[m] && listed.Has(to.classes[m])) {
      to.favoured[m] = true;
      to.scores[m] = Favoured(to.scores[m]);
    }
  }
}

}  // namespace

// Compacts in place, so both arrays need kWorkingListSize entries. Classes 5, 7, 5, -1 become 5,
// 7, -1 and the answer is 2.
int DedupeCandidates(int* classes, int* scores) {
  int kept = 0;
  for (int j = 0; j < kRankedEntries && classes[j] != -1; ++j) {
    bool seen = false;
    for (int k = 0; k < kept; ++k) seen = seen || classes[k] == classes[j];
    if (seen) continue;
    classes[kept] = classes[j];
    scores[kept] = scores[j];
    ++kept;
  }
  for (int j = kept; j < kWorkingListSize; ++j) {
    classes[j] = -1;
    scores[j] = kNoScore;
  }
  return kept;
}

int WorkingListLength(const WorkingList& list) {
  int n = 0;
  while (n < kWorkingListSize && list.classes[static_cast<std::size_t>(n)] != -1) ++n;
  return n;
}

void FavourListedPairs(PairStepLists& lists, const PairDictionaryView& pairs) {
  WorkingList& previous = lists.previous;
  WorkingList& current = lists.current;
  constexpr int kLookupReach = 10;
  constexpr int kFavourReach = 12;
  for (std::size_t k = 0; k < current.classes.size(); ++k) {
    if (current.classes[k] == -1 || current.scores[k] - current.scores[0] > kLookupReach) break;
    const PairList before = pairs.Predecessors(current.classes[k]);
    if (!before.empty()) FavourEntries(previous, before, kFavourReach);
  }
  // Runs on the values the first loop has just lowered and before any sorting, so swapping the two
  // loops could change which entries are in reach.
  for (std::size_t k = 0; k < previous.classes.size(); ++k) {
    if (previous.classes[k] == -1 || previous.scores[k] - previous.scores[0] > kLookupReach) break;
    const PairList after = pairs.Successors(previous.classes[k]);
    if (!after.empty()) FavourEntries(current, after, kFavourReach);
  }
}

void StartPairStep(PairStepLists& lists, int index, const WorkingList& next, const PairDictionaryView& pairs) {
  lists.previous = lists.current;
  lists.current = next;
  // Marks are cleared but lowered values stay, so an entry can gain once as current and again as
  // previous: 24, then 15, then 6.
  lists.previous.favoured.fill(false);
  lists.current.favoured.fill(false);
  // The first character has no left neighbour, and its list arrives already sorted.
  if (index <= 0) return;
  FavourListedPairs(lists, pairs);
  SortCandidatesByScore(lists.previous.classes.data(), lists.previous.scores.data(), WorkingListLength(lists.previous));
  SortCandidatesByScore(lists.current.classes.data(), lists.current.scores.data(), WorkingListLength(lists.current));
}

void RerankLineCandidates(std::span<CharRecord> line, const LinePostState& state, const PairDictionaryView& pairs) {
  if (line.empty()) return;
  PairStepLists lists;
  const int n = static_cast<int>(line.size());
  for (int i = 0; i < n; ++i) {
    // Must be read before StartPairStep replaces the current list. It may differ from the class
    // finally written, because the coming pair step can still reorder that character.
    const int previous_best = i > 0 ? lists.current.classes[0] : -1;
    const WorkingList list = ValueCandidates(line, state, i, previous_best);
    StartPairStep(lists, i, list, pairs);
    if (i > 0) WriteBack(lists.previous, line[static_cast<std::size_t>(i - 1)]);
  }
  // The last character has no right neighbour to wait for; on a line of one this is the sole
  // write-back.
  WriteBack(lists.current, line[static_cast<std::size_t>(n - 1)]);
}

void RerankLineCandidates(std::span<CharRecord> line, const LinePostState& state) {
  RerankLineCandidates(line, state, PairDictionaryView::Loaded());
}

}  // namespace mirrit::idcard
