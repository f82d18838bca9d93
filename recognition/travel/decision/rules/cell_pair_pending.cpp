// Members of the cell-pair group not built yet: each passes the cell on.
#include "recognition/travel/decision/rules/cell_pair.h"

namespace mirrit::travel {

int ResolveCharWidthPair(LineContext&, int) { return 0; }

}  // namespace mirrit::travel
