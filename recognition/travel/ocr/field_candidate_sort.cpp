/*
 * Puts the lowest score first and swaps classes along with scores, so that each class keeps its
 * own score.
 */
#include "recognition/travel/ocr/field_candidate_sort.h"

#include <utility>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

void SortCandidates(int16_t* classes, int16_t* scores) {
  for (int p = 0; p < kCandidateCount; ++p)
    for (int q = p + 1; q < kCandidateCount; ++q)
      if (scores[p] >= scores[q]) {
        std::swap(scores[p], scores[q]);
        std::swap(classes[p], classes[q]);
      }
}

}  // namespace mirrit::travel
