// The column offset the kind-9 finder measures on the first field and the
// kind-9 assembly starts its readings from (180 to 250).
#pragma once

namespace mirrit::travel {

int SevenRegionLeftOffset();
void SetSevenRegionLeftOffset(int offset);

}  // namespace mirrit::travel
