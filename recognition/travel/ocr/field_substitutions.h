// Class substitutions of a recognised Chinese or mixed field: known
// confusions corrected from a cell's shape and from its neighbours. Only the
// best and second classes of the cells change; scores never do.
#pragma once

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Rewrites the classes of the n cells in place (strip-relative boxes of a
// strip `strip_height` rows high). Cells past the n-th are never read: a
// neighbour beyond either end is absent (class -1, no box), so a rule that
// needs it does not match. Numeric field mode is the engine's
// FieldRegionFlag.
void SubstituteFieldClasses(FieldCell* cells, int n, const FieldLineStats& stats, int strip_height);

}  // namespace mirrit::travel
