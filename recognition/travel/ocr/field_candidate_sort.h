// Ordering of a ten-entry candidate list of a field cell.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Exchange sort by score: for each place p and each later place q the
// entries exchange when score[p] >= score[q], so equal scores trade places.
void SortCandidates(int16_t* classes, int16_t* scores);

}  // namespace mirrit::travel
