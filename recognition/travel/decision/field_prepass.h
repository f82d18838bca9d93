// The strip-level pre-pass of the field loop: small cells read as Latin
// marks, and the strip's mean cell height and hanzi width estimates.
#pragma once

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

// Writes every cell's pre-pass character and the small cells' pre-pass
// classes (mixed classes). The gaps and the copies after the last cell are
// written before.
void MarkSmallLatinCells(FieldContext& ctx);
// Turns the Latin candidates of `cell` into mixed classes, may replace the
// best class; answers the refined character.
int RefineSmallCellClass(const FieldContext& ctx, const CharCell& cell, int ch, CandidateList* candidates);
// The character kept for a small cell of w x h: ch, a replacement or 0.
int FilterSmallLatinMark(int w, int h, int ch);
void MeasureFieldCellHeights(FieldContext& ctx);
void EstimateFieldCharWidth(FieldContext& ctx);

}  // namespace mirrit::travel
