// The page flows behind RecogIdCardFile: they read one landscape 8-bit card
// image (rows padded to 4 bytes, bottom row first) into the slots, which
// arrive zeroed. `save_back_path` and `box_image_path` may be null.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_slots.h"

namespace mirrit::idcard {

// Kind 1: 0, or a failure code (-34 when the card is not located or read).
int RunKind1PageFlow(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                     const char* box_image_path);

// Kind 2: nonzero when the image shows the back of the card (an upside-down
// back is turned upright in place).
int IsKind2BackSide(uint8_t* pixels, int32_t width, int32_t height);

// Kind 2 front and back: 0, or a failure code (-34 when not read).
int ReadKind2Front(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                   const char* box_image_path);
int ReadKind2Back(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                  const char* box_image_path);

}  // namespace mirrit::idcard
