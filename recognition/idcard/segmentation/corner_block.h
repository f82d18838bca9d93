// Whether the unrotated page shows a large dark block in one of two corner
// windows (the page flow records "C" for yes, "P" for no).
#pragma once

#include <cstdint>

namespace mirrit::idcard {

// 1 when a large dark block lies in the 320 x 320 window ending 50 (60)
// columns and rows before the right and last edges, or in the 320 x 300
// window starting at column 50 (80) and row 50 (100); 0 otherwise, and 0
// when either window does not fit in the image or a buffer cannot be
// allocated.
int DetectCornerBlock(const uint8_t* image, int32_t width, int32_t height);

}  // namespace mirrit::idcard
