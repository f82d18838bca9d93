// A second reading of a poorly read single cell without its detached part.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Reads the larger part of cell `first` on one side of its first inner blank
// row again and takes that reading when it is clearly better or a known
// confusion: the list (Latin classes, decision units) and the tight box's
// edges change in place, the line's re-cut flag becomes 1, and a confident
// "e" or "a" below a mark moves the cell's top down for good. Only single
// cells (first == last) are treated.
void ReclassifyMainPart(LineContext& ctx, int first, int last, CandidateList* list, CharBox* tight);

}  // namespace mirrit::travel
