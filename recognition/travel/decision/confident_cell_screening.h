// The last word on a confidently read cell that reached the chain's
// learned-width split: it is appended alone or merged with the next cell,
// joined to the last decided character, or dropped as a speck.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Decides cell ctx.index read as ch (a copy). The index moves on by one
// only when the cell is merged with the next one. Its caller treats the
// cell as handled in every case.
void ScreenAndAppendCell(LineContext& ctx, int ch);

}  // namespace mirrit::travel
