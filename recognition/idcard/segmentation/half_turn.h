// Half turn of an 8-bit engine image in place.
#pragma once

#include <cstdint>

namespace mirrit::idcard {

// Turns the picture by a half turn: pixel (x, y) changes places with
// (width - 1 - x, height - 1 - y). The row padding stays at the row ends,
// so the result equals CopyHalfTurned's for every width.
void TurnImageHalf(uint8_t* image, int32_t width, int32_t height);

}  // namespace mirrit::idcard
