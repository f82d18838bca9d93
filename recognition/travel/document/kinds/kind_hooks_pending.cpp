// Finders and assemblies of the kinds that are not read yet: every finder
// answers "layout not found" (so the front end answers -12), the passport
// page reader "too many empty fields" (so kind 2 falls back to the code
// lines), and no assembly is reached. Replace a line here by the kind's own
// file when its finder or assembly is built.
#include "recognition/travel/document/kinds/kind_hooks.h"

namespace mirrit::travel {

int ReadPassportPage(const uint8_t*, int, int, TravelDocSlots*, const char*, const char*) { return 12; }


int AssembleHkMacaoPermit(const uint8_t*, int, int, TravelDocSlots*, int32_t (*)[4], int) { return 0; }
int AssembleTaiwanPermit(const uint8_t*, int, int, TravelDocSlots* slots, int32_t (*)[4], int) {
  ClearTravelDocSlots(slots, kTravelDocSlotCount);
  return 0;
}
int AssembleTenRegionCard(const uint8_t*, int, int, TravelDocSlots*, int32_t (*)[4], int) { return 0; }
int AssembleEightRegionCard(const uint8_t*, int, int, TravelDocSlots*, int32_t (*)[4], int) { return 0; }
int AssembleSixRegionCard(const uint8_t*, int, int, TravelDocSlots*, int32_t (*)[4], int) { return 0; }
int AssembleSevenRegionCard(const uint8_t*, int, int, TravelDocSlots*, int32_t (*)[4], int) { return 0; }

}  // namespace mirrit::travel
