// Text slots that the travel-document engine fills for the result-record
// formatters.
//
// TravelDocSlots is a plain block of 18 slots of 272 bytes (4896 bytes in
// all). Each slot holds a zero-terminated GBK text and the box it was read
// from. The caller owns the block and provides all 18 slots; every front end
// clears the slots it owns before it fills them. The formatters read only the
// texts of slots 0 to 16; the boxes stay inside the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::travel {

inline constexpr int kTravelDocSlotCount = 18;
inline constexpr std::size_t kTravelDocSlotTextSize = 256;

struct TravelDocSlot {
  char text[kTravelDocSlotTextSize];  // zero-terminated GBK text
  int32_t left;                       // box columns in the prepared page image
  int32_t top;                        // box rows as stored in the engine image (row 0 lowest)
  int32_t right;
  int32_t bottom;
};

struct TravelDocSlots {
  TravelDocSlot slot[kTravelDocSlotCount];
};

static_assert(sizeof(TravelDocSlot) == 272, "slot layout is fixed");
static_assert(sizeof(TravelDocSlots) == 4896, "slot block layout is fixed");

// Empties the texts and boxes of slots 0 .. count-1 (count is clamped to 18).
void ClearTravelDocSlots(TravelDocSlots* slots, int count);

}  // namespace mirrit::travel
