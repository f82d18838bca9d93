// Rules of the line chain not built yet: each passes every cell on.
#include "recognition/travel/decision/rules/line_rules.h"

namespace mirrit::travel {

int SplitWideCellByPieces(LineContext&, int) { return 0; }

}  // namespace mirrit::travel
