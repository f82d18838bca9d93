// Kind 7, the eight-region card: grey pages only, given a quarter turn when
// wider than high; no deskewing.
#include "recognition/image/image_ops.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

// The finder must return exactly this count: 7 or 9 boxes are a miss just as -1 is.
inline constexpr int kRegions = 8;

}  // namespace

int RecogKindEightRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  WorkImage grey;
  // A square page counts as upright and is copied. A page 900 wide and 600 high takes the other
  // branch and comes out 600 wide and 900 high. Either way grey owns the buffer the finder and
  // assembly read.
  if (page.height >= page.width) {
    if (!CopyInto(page.pixels, page.width, page.height, 8, &grey)) return kFrontEndNoMemory;
  } else {
    uint8_t* turned = nullptr;
    // A failed turn answers -12, the same as a region miss, while a failed copy above answers -15.
    if (RotateQuarterTurn(page.pixels, page.width, page.height, &turned) != 0) return kFrontEndNotFound;
    grey.pixels.reset(turned);
    grey.width = page.height;
    grey.height = page.width;
  }
  RegionBoxArray boxes;
  // There is no second try in another orientation; on a miss the assembly is not called.
  if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kEightRegionHooks = {.find = FindEightRegions, .assemble = AssembleEightRegionCard};

const DocumentKindOps kEightRegionKind = {
    .kind = kKindEightRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindEightRegion,
    .hooks = &kEightRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
