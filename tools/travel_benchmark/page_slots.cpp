#include "tools/travel_benchmark/page_slots.h"

namespace mirrit::travelbench {

int FallbackSlot(int page_slot) {
  switch (page_slot) {
    case 1: return 0;    // surname, Latin
    case 3: return 1;    // given names, Latin
    case 4: return 2;    // sex
    case 5: return 4;    // birth
    case 12: return 8;   // expiry
    case 13: return 7;   // number
    case 14: return 10;  // state
    case 15: return 14;  // code lines
    case 16: return 15;
    default: return -1;
  }
}

}  // namespace mirrit::travelbench
