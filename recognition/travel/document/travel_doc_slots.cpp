/*
 * Zeroes a leading run of slots, texts and boxes alike; a null block or a count below 1 changes
 * nothing.
 */
#include "recognition/travel/document/travel_doc_slots.h"

#include <cstring>

namespace mirrit::travel {

void ClearTravelDocSlots(TravelDocSlots* slots, int count) {
  if (slots == nullptr || count <= 0) return;
  if (count > kTravelDocSlotCount) count = kTravelDocSlotCount;
  std::memset(slots->slot, 0, sizeof(TravelDocSlot) * static_cast<std::size_t>(count));
}

}  // namespace mirrit::travel
