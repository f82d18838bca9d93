/*
 * Gives the candidates of a row of cells new scores, where lower is better, and lets adjacent
 * cells support each other's candidates. RankFieldCandidates runs one cell behind: a cell is
 * scored, freed of duplicates and sorted, then exchanges support with the cell before it, and that
 * earlier cell is written back after this last change. Until its turn comes, the next cell
 * therefore still shows its original classes and scores.
 */
#include "recognition/travel/ocr/field_candidate_ranking.h"

#include <algorithm>
#include <cstring>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/field_candidate_sort.h"

namespace mirrit::travel {
namespace {

constexpr int kPairWindow = 35;
constexpr int16_t kFreedScore = 500;

int16_t Saturated(int v) { return static_cast<int16_t>(std::clamp(v, -INT16_MAX, static_cast<int>(INT16_MAX))); }

bool InList(std::span<const uint16_t> list, int cls) {
  return cls >= 0 && std::find(list.begin(), list.end(), static_cast<uint16_t>(cls)) != list.end();
}

// The result is at least 1: a score of 10 becomes 2 and one of 9 becomes 1.
void Boost(int16_t& score) { score = score >= 10 ? static_cast<int16_t>(score - 8) : 1; }

// Candidates of `from` within the window of its best each lend support to
// the candidates of `to` within theirs that their pair list names.
void BoostFrom(const int16_t* from_classes, const int16_t* from_scores, int16_t* to_classes, int16_t* to_scores,
               bool second) {
  // Both bests are read before the loops, so a boost given on the way doesn't move the window for
  // later candidates. The window is inclusive: a best of 20 reaches 55.
  const int from_best = from_scores[0];
  const int to_best = to_scores[0];
  bool boosted[kCandidateCount] = {};
  for (int a = 0; a < kCandidateCount && from_scores[a] <= from_best + kPairWindow; ++a) {
    const auto list = PairList(from_classes[a], second);
    if (list.empty()) continue;
    for (int b = 0; b < kCandidateCount && to_scores[b] <= to_best + kPairWindow; ++b) {
      // A candidate gains one boost per call, however many supporters name it.
      if (boosted[b] || !InList(list, to_classes[b])) continue;
      Boost(to_scores[b]);
      boosted[b] = true;
    }
  }
}

// Step 1 of the ranking: the new score of candidate j of cell i.
int NewScore(const FieldCell& cell, int j, int i, int prev_best) {
  const int cls = cell.cls[j];
  // A score of 200 with a prior of 30 gives 50 - 10 = 40. At most one of the adjustments below
  // then applies, the first that fits.
  int s = cell.score[j] / 4 - ClassPrior(cls) / 3;
  if (i >= 1 && (cls == 2493 || cls == 1696) && s > 30 && j <= 2 && prev_best >= 8847 && prev_best <= 8855)
    s -= s / 10;
  else if (cell.height <= 5 && cls == 8906)
    s += s / 10;
  else if (2 * cell.width < cell.height && (cls == 8843 || cls == 3222))
    s += s / 10;
  else if (2 * cell.width >= cell.height && s < 0)
    s = 0;
  return s;
}

// Working copy of one cell's lists, so that the cell keeps its old values until WriteBack.
struct Lists {
  int16_t cls[kCandidateCount];
  int16_t score[kCandidateCount];
};

void WriteBack(FieldCell& cell, const Lists& l) {
  std::memcpy(cell.cls, l.cls, sizeof l.cls);
  std::memcpy(cell.score, l.score, sizeof l.score);
}

}  // namespace

int ClassPrior(int cls) {
  if (cls < 0 || cls >= kClassNumberCount) return 0;
  return Tables().trained.class_priors[cls];
}

// The first place of a class wins, so on a sorted list the better score survives. With seven
// distinct classes, places 7 to 9 get the freed score.
void RemoveDuplicateClasses(int16_t* classes, int16_t* scores) {
  int16_t cls[kCandidateCount];
  int16_t sc[kCandidateCount];
  int kept = 0;
  for (int k = 0; k < kCandidateCount; ++k) {
    if (std::find(cls, cls + kept, classes[k]) != cls + kept) continue;
    cls[kept] = classes[k];
    sc[kept] = scores[k];
    ++kept;
  }
  std::copy_n(cls, kept, classes);
  std::copy_n(sc, kept, scores);
  for (int k = kept; k < kCandidateCount; ++k) scores[k] = kFreedScore;
}

void BoostPairClasses(int16_t* prev_classes, int16_t* prev_scores, int16_t* cur_classes, int16_t* cur_scores) {
  // The flag tells the directions apart: true when the later cell supports the earlier one. The
  // second call already sees the scores this one improved.
  BoostFrom(cur_classes, cur_scores, prev_classes, prev_scores, true);
  BoostFrom(prev_classes, prev_scores, cur_classes, cur_scores, false);
}

void RankFieldCandidates(FieldCell* cells, int count) {
  Lists prev{};
  for (int i = 0; i < count; ++i) {
    FieldCell& cell = cells[i];
    Lists cur{};
    for (int j = 0; j < kCandidateCount; ++j) {
      cur.cls[j] = cell.cls[j];
      cur.score[j] = Saturated(NewScore(cell, j, i, prev.cls[0]));
    }
    RemoveDuplicateClasses(cur.cls, cur.score);
    // SortCandidates exchanges equal scores, so the extra point keeps 74 ahead of 722 on a tie.
    if (cur.cls[0] == 74 && cur.cls[1] == 722 && cur.score[0] == cur.score[1]) ++cur.score[1];
    // The next cell is still unranked here, so this tests its original first class. The other
    // candidates grow by the best score: 20 and 25 become 20 and 45.
    if (cur.cls[0] == 8922 && i + 1 < count && cells[i + 1].cls[0] == 9173) {
      for (int j = 1; j < kCandidateCount; ++j) cur.score[j] = Saturated(cur.score[j] + cur.score[0]);
      cur.cls[0] = 9172;
    }
    SortCandidates(cur.cls, cur.score);
    if (i >= 1) {
      BoostPairClasses(prev.cls, prev.score, cur.cls, cur.score);
      SortCandidates(prev.cls, prev.score);
      SortCandidates(cur.cls, cur.score);
      WriteBack(cells[i - 1], prev);
    }
    // The last cell has no successor to trigger its write; with a count of 1 this is the one write
    // made.
    if (i == count - 1) WriteBack(cell, cur);
    prev = cur;
  }
}

// The right column keeps its value, so afterwards left and right are measured from different
// origins.
void ShiftFieldCells(FieldCell* cells, int count, int dx) {
  for (int i = 0; i < count; ++i) cells[i].left = static_cast<int16_t>(cells[i].left + dx);
}

}  // namespace mirrit::travel
