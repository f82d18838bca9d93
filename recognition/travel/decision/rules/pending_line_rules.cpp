// Rules of the line chain not built yet: each passes every cell on.
#include "recognition/travel/decision/rules/line_rules.h"

namespace mirrit::travel {

int MergeFragmentRun(LineContext&, int) { return 0; }
int SplitWideCellByPieces(LineContext&, int) { return 0; }
int MergeOrSplitByShape(LineContext&, int) { return 0; }

}  // namespace mirrit::travel
