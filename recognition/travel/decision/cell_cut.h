// The cut that ends a rule which decided only the left part of a cell.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Cell ctx.index keeps its own ink from column x on (RetightenCell) and the
// index moves back by one, so that the loop examines the remainder as the
// same cell with the whole chain: answers 1. A cut that would not move the
// cell's left edge right, or that leaves none of its ink, changes nothing
// and answers 0, so the rule passes instead of handing the loop the same
// cell again.
int CutCellAt(LineContext& ctx, int x);

}  // namespace mirrit::travel
