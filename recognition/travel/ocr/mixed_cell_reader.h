// Reading one cell of a Chinese or mixed field: a small cell through the
// Latin classifier, any other through the mixed classifier, a weak reading
// tried again without a small piece above or below, then the cell fixes.
// Every score written is in the decision code's units.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kMixedMaxCellWidth = 400;

// 1 when a w x h cell is read as a small (Latin or punctuation) cell.
bool IsSmallMixedCell(int w, int h);

// The result's score for a final best class and score of a w x h cell:
// the score / 5 for a Latin class, / 4 otherwise. A "|" as low as a dash
// and four times as wide becomes the low dash; a "|" wider than high or
// under 6 rows otherwise is rejected (500).
int FinalMixedScore(int16_t* best_class, int best_score, int w, int h);

// Reads the pixels holding a label in lo..hi inside the box of a strip
// `strip_height` rows high (row stride `stride`). `stats` may be null.
// `mode` is the Latin classifier's flag. A box more than 400 columns wide
// gets scores 500 and nothing else (its done flag is left as it was); a box
// that gives no glyph gets scores 500 and the done flag.
void RecogMixedCell(const int16_t* pixels, int stride, int strip_height, int lo, int hi, int left, int top, int right,
                    int bottom, const FieldLineStats* stats, MixedCellResult* result, int mode);

}  // namespace mirrit::travel
