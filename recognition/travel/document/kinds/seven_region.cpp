// Kind 9, the seven-region card: grey pages only, turned a quarter left and
// deskewed; seven or eight regions.
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {

// Works through two buffers: upright holds the turned page and grey the deskewed one. Both are
// freed on every return, including the early ones.
int RecogKindSevenRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  uint8_t* turned = nullptr;
  if (QuarterTurnLeft(page.pixels, page.width, page.height, &turned) != 0) return kFrontEndNotFound;
  WorkImage upright;
  upright.pixels.reset(turned);
  // A quarter turn swaps the sides: an input 600 wide and 900 high becomes 900 wide and 600 high.
  upright.width = page.height;
  upright.height = page.width;
  WorkImage grey;
  // The deskewer gets the turned copy, so any change it makes in place does not reach the caller's
  // image. The 0 leaves the turn unrestricted, unlike kind 3, which passes 1.
  if (DeskewInto(upright.pixels.get(), upright.width, upright.height, 0, &grey) != 0) return kFrontEndNotFound;
  RegionBoxArray boxes;
  const int count = FindRegions(hooks.find, grey, boxes);
  // Both layouts are accepted, and the actual count goes to the assembly so that it knows whether
  // an eighth box was filled.
  if (count != 7 && count != 8) return kFrontEndNotFound;
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, count);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kSevenRegionHooks = {.find = FindSevenRegions, .assemble = AssembleSevenRegionCard};

const DocumentKindOps kSevenRegionKind = {
    .kind = kKindSevenRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindSevenRegion,
    .hooks = &kSevenRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
