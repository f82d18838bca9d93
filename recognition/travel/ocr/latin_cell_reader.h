// Reading one Latin cell: classify its glyph and decide whether the best
// class is close enough to answer a character.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Classifies a 64 x 64 glyph (it may be thickened) of a cell width x height
// pixels. `candidates` receives the ten Latin classes (0-172) and their
// distances. Answers the best class's character code in the low 16 bits, or
// 0 for "no character". flag 1 lets every capital, digit and punctuation
// mark compete with the small letters x-z; flag 0 only digits, capitals and
// "<".
int RecogLatinGlyph(uint8_t* glyph, int width, int height, CandidateList* candidates, int flag);

// Reads the pixels holding exactly `label` (pixel value label + 1) inside
// the box narrowed to the label's columns. 0 when the cell gives no
// glyph (empty, or at most 2 rows high and at most 7 wide, or more than 256
// either way; the candidates are then a reject: classes 0, best score 100)
// or no character. Pixels outside the image read as empty.
int RecogLatinCell(const LabelImage& image, int label, int left, int top, int right, int bottom,
                   CandidateList* candidates, int flag);

}  // namespace mirrit::travel
