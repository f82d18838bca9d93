// Cutting a binary strip into character cells: connected-component
// labelling with a cell limit, removal of specks and rules, merging of the
// pieces of one character, and erasing an underline that touches the text.
//
// Every step works on a 16-bit image whose row stride is its width (0
// background; ink 1 before labelling, cell i + 1 after) and a CharCell
// array in the order of the cells' leftmost columns. The steps keep the
// image and the array consistent: the pixels of cell i hold i + 1.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kMaxComponentLabels = 4085;
inline constexpr int kMaxMergedCells = 250;

// Labels the 8-connected ink components of a 0/1 image into at most
// `max_cells` cells, ordered by leftmost column, then by the top-most pixel
// in that column, and relabels the image with the cell numbers (1-based).
// Components found beyond the limit are erased; from the row where a
// 4,086th label would be needed, the image is blanked. Answers the count.
int SegmentStripCells(int16_t* image, int width, int height, CharCell* cells, int max_cells);

// Drops long thin rules and specks: cells wider than 74 and at most 8 high,
// at most 7 wide and 1 high, or at most 1 wide and 4 high. Answers the new
// count; the image is renumbered and the dropped ink erased.
int DropNoiseCells(int16_t* image, int width, int height, CharCell* cells, int count);

// Merges the pieces of one character (an "i" and its dot, the parts of a
// broken stroke) greedily from the left into at most 250 cells; ink of
// cells beyond the 250th is erased. Answers the new count.
int MergeCellPieces(int16_t* image, int width, int height, CharCell* cells, int count);

// Erases an underline touching the bottom of a Latin line's text. Answers
// the thickness in rows (1-6) of the last line erased, or 0. The image
// keeps its labels where ink remains; callers label it again.
int EraseUnderlines(int16_t* image, int width, int height, const CharCell* cells, int count);

// Every pixel that is not 0 becomes 1.
void BinariseLabels(int16_t* image, int width, int height);

}  // namespace mirrit::travel
