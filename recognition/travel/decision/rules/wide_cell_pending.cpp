// Members of the wide-cell group not built yet:
// each passes the cell on.
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {

int SplitAtTopGapPieces(LineContext&, int, int) { return 0; }
int SplitAtBottomGapPieces(LineContext&, int, int) { return 0; }
int SplitWideCellAtInnerGapPeak(LineContext&, int, int) { return 0; }
int SplitAtDeepestBottomGap(LineContext&, int, int) { return 0; }
int SplitAtVerticalGapPeak(LineContext&, int, int) { return 0; }
int SplitAtTypicalWidth(LineContext&, int, int) { return 0; }
int SplitAtTopGapJump(LineContext&, int, int) { return 0; }
int SplitAtFirstTopGapPeak(LineContext&, int, int) { return 0; }
int SplitAtTopEdgeRise(LineContext&, int, int) { return 0; }
int SplitAtBottomGapJump(LineContext&, int, int) { return 0; }

}  // namespace mirrit::travel
