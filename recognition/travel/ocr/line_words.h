// Dictionary correction of whole words of a recognised Latin line, from
// the installation's word list (brain.dat).
#pragma once

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kSplitTextRoom = 512;

// Writes the line text into `split` (room for kSplitTextRoom bytes) with a
// space wherever the gap between two boxes is wide against the line's mean
// gap, and punctuation turned into spaces. 0 when written, 1 for lines of 3
// characters or fewer (nothing written).
int SplitLineWords(char* split, const LineResult* result);

// Replaces the words of the line found in the dictionary by their corrected
// form, in place; the text keeps its length and punctuation. An entry whose
// corrected word has another length than the word is not applied.
void CorrectLineWords(LineResult* result);

}  // namespace mirrit::travel
