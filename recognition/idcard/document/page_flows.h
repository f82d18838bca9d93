// The page flows behind RecogIdCardFile: they read one landscape 8-bit card
// image (rows padded to 4 bytes, bottom row first) into the slots, which
// arrive zeroed. `save_back_path` and `box_image_path` may be null.
#pragma once

#include <cstdint>
#include <optional>

#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/idcard/document/newcard/line_grouping.h"

namespace mirrit::idcard {

// Kind 1: 0, or a failure code (-34 when the card is not located or read).
int RunKind1PageFlow(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                     const char* box_image_path);

// Kind 2: the title of the card's back when the image shows the back,
// placed in the image as turned upright in place (a back upside down or
// tilted is turned); nothing when it shows no back.
std::optional<LineGroup> Kind2BackTitle(uint8_t* pixels, int32_t width, int32_t height);

// Kind 2 front and back (the back below its title from Kind2BackTitle): 0,
// or a failure code (-34 when not read).
int ReadKind2Front(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                   const char* box_image_path);
int ReadKind2Back(uint8_t* pixels, int32_t width, int32_t height, const LineGroup& title, IdCardSlots* slots,
                  const char* save_back_path, const char* box_image_path);

}  // namespace mirrit::idcard
