// The two ID-card page kinds as tables of operations, one file per kind in
// this folder. RecogIdCardFile runs every kind in one order: the slots are
// zeroed first when the kind says so; the image file is loaded; a colour
// image keeps its first channel; any depth but 8 is refused; the image is
// turned landscape into a working copy; the slots are zeroed; the kind's page
// flow reads the card; a card read gets its nation slot trimmed. Each kind
// names its answer for every failure on the way.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_slots.h"

namespace mirrit::idcard {

struct CardPageKindOps {
  int kind;
  // The slots are zeroed before the image is loaded, so every failure leaves
  // them zero (they are zeroed again before the page flow runs).
  bool clears_slots_on_entry;
  int not_loaded;         // the image file cannot be loaded
  int depth_unsupported;  // not 8 bits after the colour reduction
  int not_turned;         // the landscape copy cannot be made
  // Reads the landscape 8-bit card image into the zeroed slots: 0, or the
  // flow's code (page_flows.h).
  int (*read)(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
              const char* box_image_path);
};

extern const CardPageKindOps kKind1Card;
extern const CardPageKindOps kKind2Card;

// The table of `kind` (kCardKind1, kCardKind2), or null.
const CardPageKindOps* FindCardPageKind(int kind);

}  // namespace mirrit::idcard
