// Placeholder front ends: they check the depth their kind takes, clear the
// slots they own and answer their kind's "not recognised" code, until region
// location and field assembly are in place.
#include "recognition/travel/document/front_ends.h"

namespace mirrit::travel {
namespace {

// Depth 24 is refused along with every other value but 8, so a colour page gets -10 from the kinds
// that use this test.
bool GreyOnly(int depth) { return depth == 8; }
bool GreyOrColour(int depth) { return depth == 8 || depth == 24; }

}  // namespace

int RecogKindCodeRegion(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                        const char*, const char*) {
  // The depth is tested before the slots are cleared, so after -10 the caller still finds its
  // earlier slot contents.
  if (!GreyOrColour(depth)) return kFrontEndBadDepth;
  ClearTravelDocSlots(slots, 16);
  // The answer depends on depth: 8 gives -80 and 24 gives 1. As 1 is not success either, callers
  // must compare with 0 rather than look for a negative value.
  return depth == 8 ? kFrontEndNoCodeLines : kFrontEndPhotoNoLines;
}

int RecogKindPassport(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                      const char*, const char*) {
  // Clearing comes before the depth test here, unlike in the other kinds, so even a page refused
  // with -10 loses what the slots held.
  ClearTravelDocSlots(slots, 18);
  if (!GreyOrColour(depth)) return kFrontEndBadDepth;
  return kFrontEndEmptyFields;
}

int RecogKindHkMacaoPermit(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                           const char*, const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  ClearTravelDocSlots(slots, 18);
  return kFrontEndNotFound;
}

int RecogKindThreeLineCode(uint8_t*, int, int, int depth, TravelDocSlots*,
                           const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  // The slots are not touched on either path, so whatever the caller had in them is still there
  // after -12.
  return kFrontEndNotFound;
}

int RecogKindTaiwanPermit(uint8_t*, int, int, int depth, TravelDocSlots*,
                          const char*, const char*) {
  if (!GreyOrColour(depth)) return kFrontEndBadDepth;
  // As with the three-line kind, the slots keep their contents; but depth 24 passes the test here
  // and gives -12 instead of -10.
  return kFrontEndNotFound;
}

int RecogKindTenRegion(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                       const char*, const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  ClearTravelDocSlots(slots, 18);
  return kFrontEndNotFound;
}

int RecogKindEightRegion(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                         const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  ClearTravelDocSlots(slots, 18);
  return kFrontEndNotFound;
}

int RecogKindSixRegion(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                       const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  ClearTravelDocSlots(slots, 18);
  return kFrontEndNotFound;
}

int RecogKindSevenRegion(uint8_t*, int, int, int depth, TravelDocSlots* slots,
                         const char*) {
  if (!GreyOnly(depth)) return kFrontEndBadDepth;
  // Reached only at depth 8, so cleared slots go with -12 and untouched ones with -10.
  ClearTravelDocSlots(slots, 18);
  return kFrontEndNotFound;
}

}  // namespace mirrit::travel
