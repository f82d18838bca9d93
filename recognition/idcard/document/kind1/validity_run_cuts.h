// Cutting a run of touching date digits read as one hanzi on a kind-1
// validity line, each cut placed from the one before it.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::idcard {

// Where columns first .. last (`ink` the ink of each column of the line),
// 1.4 digits wide or wider, are cut into as many digits as their width
// holds (rounded). Cuts are placed left to right: each at the two
// side-by-side columns of least ink within a quarter digit of the even
// place of what is left of the run after the cut before it. A narrow 1
// leading a run (a year 19xx) moves every even place of the whole run by
// half the room it leaves; placed afresh from the 1's cut, the next cuts
// fall between the digits behind it. None when the run is narrower or
// `digit` is 0.
std::vector<int32_t> RunDigitCuts(const std::vector<int32_t>& ink, int32_t first, int32_t last, int32_t digit);

}  // namespace mirrit::idcard
