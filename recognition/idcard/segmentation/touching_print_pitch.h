// Columns at a pitch where a span of touching print is cut again besides
// its columns of least ink: heavy ink joins neighbours with no gap between
// them while a gap may stay inside one, so the least ink need not lie
// between characters.
#pragma once

#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"

namespace mirrit::idcard::touching {

// The span cut evenly into about as many hanzi as it is wide (`hw` the
// line's hanzi width).
void AddPitchColumns(const Span& span, int hw, std::vector<int>& cuts);

// The span cut at a digit's pitch from either end, for each of a digit's
// pitches of the cards' faces.
void AddDigitPitchColumns(const Span& span, int hw, std::vector<int>& cuts);

// The line's hanzi pitch: the median step from one hanzi's left column to
// the next one's, over neighbours both read well as hanzi about a hanzi
// wide; 0 with fewer than two such steps.
int LineHanziPitch(const CharRecordList& list, int hw);

// The span cut at the line's hanzi pitch `pitch` from either end (none
// for a pitch under half a hanzi).
void AddLinePitchColumns(const Span& span, int pitch, int hw, std::vector<int>& cuts);

// The span cut one hanzi width `hw` from either end: a hanzi at each end
// and what stands between them.
void AddHanziFromEachEnd(const Span& span, int hw, std::vector<int>& cuts);

}  // namespace mirrit::idcard::touching
