// The locate and read steps of each document kind, named after it; the
// kind's table (kinds/<kind>.cpp) points at them.
#pragma once

#include "recognition/travel/document/kinds/document_kind_ops.h"

namespace mirrit::travel {

// Answers -80 for an 8-bit page and 1 for any other depth, the two codes for code lines that were
// not found.
int LocateCodeRegion(const KindPage& page, LocatedPage* located);
int ReadCodeRegion(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

// Answers 12, too many empty fields, whatever the page; the reading step gives the same code and
// leaves the slots as they were.
int LocatePassportPage(const KindPage& page, LocatedPage* located);
int ReadPassportPageFields(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

// From here down, each pair of steps answers -12 without looking at the page or touching the
// slots. A caller must take any result but 0 as a miss and not rely on the located page being
// filled.
int LocateHkMacaoPermit(const KindPage& page, LocatedPage* located);
int ReadHkMacaoPermit(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateThreeLineCode(const KindPage& page, LocatedPage* located);
int ReadThreeLineCode(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateTaiwanPermit(const KindPage& page, LocatedPage* located);
int ReadTaiwanPermit(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateTenRegions(const KindPage& page, LocatedPage* located);
int ReadTenRegions(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateEightRegions(const KindPage& page, LocatedPage* located);
int ReadEightRegions(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateSixRegions(const KindPage& page, LocatedPage* located);
int ReadSixRegions(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

int LocateSevenRegions(const KindPage& page, LocatedPage* located);
int ReadSevenRegions(const KindPage& page, LocatedPage* located, TravelDocSlots* slots);

}  // namespace mirrit::travel
