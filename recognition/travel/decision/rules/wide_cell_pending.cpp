// Members of the wide-cell group not built yet:
// each passes the cell on.
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {

int SplitAtTopGapPieces(LineContext&, int, int) { return 0; }
int SplitAtBottomGapPieces(LineContext&, int, int) { return 0; }

}  // namespace mirrit::travel
