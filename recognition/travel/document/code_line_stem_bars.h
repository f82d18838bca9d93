// Letters whose horizontal strokes a printer left faint enough that the
// binarised glyph is a bare stem, read as an I: a T whose bar, an L whose
// foot, an E whose bars went faint. The grey cell still shows those bars
// beside the stem, faint as they are, and where they lie tells the letter:
// an I's serifs lie on both sides of its stem at its top and at its
// bottom, a T's bar on both sides at its top alone, an L's foot right of
// its stem at its bottom alone, an E's bars right of its stem at its top,
// middle and bottom.
#pragma once

#include "recognition/travel/document/code_line_letter_shapes.h"

namespace mirrit::travel {

// 'I', 'T', 'L' or 'E' as the faint strokes beside the cell's stem lie; 0
// when the cell holds no clear stem, its strokes are too faint to weigh, or
// they lie as no one of these letters' do.
char LetterOfStemByBars(const InkCell& cell);

}  // namespace mirrit::travel
