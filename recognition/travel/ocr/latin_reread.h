// The Latin re-reading of a text region: the lines or line pieces that hold
// Latin text are chosen, read again with the Latin line reader and merged
// back into the region's lines.
#pragma once

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/line_boxes.h"
#include "recognition/travel/ocr/region_line_units.h"

namespace mirrit::travel {

// Most boxes chosen for re-reading in one region.
inline constexpr int kMostRereadBoxes = 60;

// Regions (and lines) this wide are read as Latin lines whole.
inline constexpr int kWideTextWidth = 900;

// Adds to boxes[*count ..] the line boxes of the lines worth re-reading, up
// to kMostRereadBoxes (plus one a last piece may add); `region_width` is
// the label image's width.
void SelectLatinLines(RegionTextLines* lines, int region_width, LineBox* boxes, int* count);

// The Latin pieces of one line as boxes, added after *count.
void SelectLatinSegments(LineUnits& units, LineBox* boxes, int* count);

// 1 when units a..b may be Latin text, 0 when digits and Chinese numerals,
// numerals alone, or punctuation and confident hanzi fill them.
int LooksLatinRun(const LineUnits& units, int a, int b);

// Puts the characters of the re-read boxes into the lines they overlap.
void MergeLatinLines(RegionTextLines* lines, const LineBoxResult* results, int count);

}  // namespace mirrit::travel
