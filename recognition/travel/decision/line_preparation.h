// Preparing a line once and each of its cells once before the decision:
// start values, the typical width, the pre-pass, the per-cell reset and
// merged boxes, and two trims of a cell's box.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Start values of the line statistics (length 0 and an empty text); empties
// the class cache. Largest and typical width are left to
// EstimateTypicalWidth.
void ResetLineStatistics(LineResult& result, LineWorkState& work);

// Largest cell width and typical width of the cells (a smoothed histogram of
// the widths, narrow peaks replaced by a nearby or the largest width).
void EstimateTypicalWidth(const CharCell* cells, int count, LineResult& result);

// Pre-pass over every cell: tightens it to its own label and records its
// pre-pass character and score; counts the code characters; fills the class
// cache. Always 1.
int PreclassifyCells(LineContext& ctx);

// Tightens cell k to its own label and classifies it; its character.
int PreclassifyCell(LineContext& ctx, int k, CandidateList* list);

// The per-cell reset of the rules' scratch areas and the pair, triple and
// quad boxes of cell k and its right neighbours.
void PrepareCellState(LineContext& ctx, int k);

// Cuts cell k's bottom up to a main part level with the last decided
// character when a separate part hangs below it.
void CutBelowBaseline(LineContext& ctx, int k);

// Drops a separate upper part of a cell that rises far above both
// neighbours.
void DropRaisedTop(LineContext& ctx, int k);

}  // namespace mirrit::travel
