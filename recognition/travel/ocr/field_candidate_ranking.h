// Re-ranking of the candidates of a recognised field's cells: class priors,
// duplicate classes removed, and neighbouring cells supporting each other
// through the character-pair tables. Scores are in decision units.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// The prior of a class number; 0 for classes outside the table (the special
// classes above 9003 and negative classes).
int ClassPrior(int cls);

// The distinct classes move to the front with their scores, in their order;
// the places after them keep their old classes and get score 500.
void RemoveDuplicateClasses(int16_t* classes, int16_t* scores);

// Candidates of neighbouring cells that the pair tables list together get
// better scores (a score of 10 or more drops by 8, a lower one becomes 1).
void BoostPairClasses(int16_t* prev_classes, int16_t* prev_scores, int16_t* cur_classes, int16_t* cur_scores);

// Re-scores, de-duplicates, sorts and pair-boosts the candidates of the
// `count` cells in place.
void RankFieldCandidates(FieldCell* cells, int count);

// Adds dx to the left column of each of the `count` entries.
void ShiftFieldCells(FieldCell* cells, int count, int dx);

}  // namespace mirrit::travel
