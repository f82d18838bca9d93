// The wide-cell piece split group: a rejected wide cell, or a poorly read
// "M" or "W", read as the sequence of its top-gap, bottom-gap and gap
// pieces. Its one member peels a capital off the first two gap pieces.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// g: the number of good gap pieces the group counted.
int PeelCapitalFromTwoPieces(LineContext& ctx, int g);

}  // namespace mirrit::travel
