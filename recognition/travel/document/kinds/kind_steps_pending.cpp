// Stand-in steps until region location and field assembly are in place: no
// page is located yet, so every kind answers the code it gives when its
// regions are not found (reading is never reached, and answers the same).
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

int LocateCodeRegion(const KindPage& page, LocatedPage*) {
  return page.depth == 8 ? kFrontEndNoCodeLines : kFrontEndPhotoNoLines;
}
int ReadCodeRegion(const KindPage& page, LocatedPage*, TravelDocSlots*) {
  return page.depth == 8 ? kFrontEndNoCodeLines : kFrontEndPhotoNoLines;
}

int LocatePassportPage(const KindPage&, LocatedPage*) { return kFrontEndEmptyFields; }
int ReadPassportPageFields(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndEmptyFields; }

int LocateHkMacaoPermit(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadHkMacaoPermit(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateThreeLineCode(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadThreeLineCode(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateTaiwanPermit(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadTaiwanPermit(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateTenRegions(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadTenRegions(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateEightRegions(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadEightRegions(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateSixRegions(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadSixRegions(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

int LocateSevenRegions(const KindPage&, LocatedPage*) { return kFrontEndNotFound; }
int ReadSevenRegions(const KindPage&, LocatedPage*, TravelDocSlots*) { return kFrontEndNotFound; }

}  // namespace mirrit::travel
