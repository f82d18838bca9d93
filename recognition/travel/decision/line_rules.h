// The line-level rules that run over a decided region line (ApplyLineRules):
// marks judged by their size and position, characters corrected from their
// neighbours, and digit and letter look-alikes inside runs.
#pragma once

#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/decision/line_text_view.h"

namespace mirrit::travel {

// The context the line rules read boxes again with: the labels of the
// decided characters' cells count, so the cell count is the line's length
// (at most the 70 cells a line can hold; the callers' arrays hold more).
LineContext MakeLineRuleContext(int16_t* band, int band_width, int band_height, CharCell* cells, LineResult* result,
                                LineWorkState* work, int option);

void PunctuateLine(LineContext& ctx);
void CorrectCharsInContext(LineContext& ctx);
void FixDigitLetterPairs(LineContext& ctx);

// Context tests of CorrectCharsInContext (they may change characters, as
// noted there).
int IsLetterContextAt(LineTextView& line, int i, int abs_a, int a, int abs_b, int b);
int DigitContextAt(LineTextView& line, int i);
int IsShorterThanCapitals(LineTextView& line, int i);

// Reads box i of the line again over the labels of cells first..last into
// *list; answers the character.
int ReadBoxAgain(LineContext& ctx, LineTextView& line, int i, int first, int last, CandidateList* list);

}  // namespace mirrit::travel
