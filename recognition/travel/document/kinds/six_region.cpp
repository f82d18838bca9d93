// Kind 8, the six-region card: grey pages only, turned a quarter left; no
// deskewing.
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

// Serves both as the count the finder must return and as the number of boxes handed to the
// assembly.
inline constexpr int kRegions = 6;

}  // namespace

// The turn is made whatever the page's proportions, unlike kind 7, which turns only wide pages.
// The caller's image must therefore arrive in the orientation that one left turn sets right.
int RecogKindSixRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  uint8_t* turned = nullptr;
  if (QuarterTurnLeft(page.pixels, page.width, page.height, &turned) != 0) return kFrontEndNotFound;
  WorkImage grey;
  grey.pixels.reset(turned);
  // Width and height trade places to match the turned buffer; row padding follows from the width,
  // so unswapped values would misread every row.
  grey.width = page.height;
  grey.height = page.width;
  RegionBoxArray boxes;
  if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kSixRegionHooks = {.find = FindSixRegions, .assemble = AssembleSixRegionCard};

// A 24-bit page answers -10 with its slots untouched, because clearing waits for the depth check.
const DocumentKindOps kSixRegionKind = {
    .kind = kKindSixRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindSixRegion,
    .hooks = &kSixRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
