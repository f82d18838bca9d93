// The steps a text region's lines go through after they are found: word
// marks, the Latin re-reading of lines that read as Latin, and the
// character fixes. Each works on the region's RegionTextLines record in
// region coordinates.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Marks the characters of known words and bracketed pairs.
void MarkKnownWords(RegionTextLines* lines);

// Reads the lines that look Latin again as Latin lines of the label image
// (rows as stored); the number of lines afterwards.
int RereadLatinLines(int16_t* labels, int width, int height, RegionTextLines* lines, int line_mode, int caller_value,
                     int option);

// Character fixes of the record's lines: by context on the lines of more
// than one character narrower than 900 columns, three dots into an
// ellipsis, the removal of what such text cannot hold, spaces between the
// words of Latin runs, and quotes and signs last.
void FixLineChars(RegionTextLines* lines);
void MergeEllipsis(RegionTextLines* lines);
void DropUnreadableChars(RegionTextLines* lines);
void FixNarrowRegionLines(RegionTextLines* lines);
void FixLineQuotesAndSigns(RegionTextLines* lines);

// The typical gap of `count` gaps between the cells of a run: the rounded
// mean of those below twice the rounded mean of all; -1 when there is none.
int TypicalGap(const int* gaps, int count);

}  // namespace mirrit::travel
