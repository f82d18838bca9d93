// Measurements of a cell that the mixed classifier's retries and fixes use:
// a small upper piece above the main part (an accent, a stray speck), and
// how many columns of a glyph cross several strokes.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// The first gap in the row profile of the pixels holding labels lo..hi in a
// box, counting rows from the top (or from the bottom): `end` is the first
// empty row after ink, `resume` the first ink row after that, both relative
// to the starting edge. Both 0 when there is no such gap, when ink resumes
// beyond half the box, or when the box is less than 8 or more than 240 rows
// high or at most 2 columns wide. Pixels outside the image read as empty.
struct RowGap {
  int end = 0;
  int resume = 0;
};
RowGap FirstRowGap(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom, bool from_bottom);

// Rows from the top of the box to where the main part begins below a small
// upper piece of the pixels holding labels lo..hi, or 0 when the box does
// not split that way. Boxes less than 8 or more than 240 rows high, or at
// most 2 columns wide, give 0. Pixels outside the image read as empty.
int FindTopSplit(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom);

// Columns 1-63 of a 64 x 64 glyph whose count of run entries and exits
// between rows 16 and 48 (an ink pixel at row 16 or 48 counting as one) is
// at least 4.
int CountMultiRunColumns(const uint8_t* glyph);

// 1 when more than 15 of the 64 columns change between ink and white
// exactly 6 times from top to bottom (three strokes crossed), else 0.
int HasManyThreeRunColumns(const uint8_t* glyph);

}  // namespace mirrit::travel
