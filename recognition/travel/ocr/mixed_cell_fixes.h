// Fixes of a mixed cell's candidate list that the glyph, the cell's place in
// the strip and the strip's statistics decide: look-alike pairs told apart
// by holes and strokes, marks told apart by where they stand, and a solid
// block recognised as such. Scores are in decision units.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// What the fixes know of one cell.
struct MixedCellView {
  int w;  // box width and height
  int h;
  int bottom;  // the box's bottom row in the strip
  int strip_height;
  const FieldLineStats* stats;  // may be null: every statistic reads 0
  const uint8_t* glyph;         // 64 x 64 glyph of the reading
  int16_t* cls;                 // ten classes and scores, rewritten in place
  int16_t* score;
};

// Context fixes of a reading by the Latin classifier (small cells).
void SmallCellFixes(const MixedCellView& cell);

// Fixes of any mixed reading, in chain order.
void MixedCellFixes(const MixedCellView& cell);

// A square-ish block of solid ink becomes the solid-block class (9195) with
// half its score. The pixels holding a label in lo..hi inside the box are
// examined.
void SolidBlockCheck(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom, int16_t* cls,
                     int16_t* score);

}  // namespace mirrit::travel
