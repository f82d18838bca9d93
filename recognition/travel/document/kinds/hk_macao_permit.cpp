// Kind 3, the Hong Kong/Macao travel permit: grey pages only, deskewed with
// the turn restricted; nine regions (the last the photo), found again after
// a half turn on a miss.
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kRegions = 9;
inline constexpr int kPhoto = 8;

}  // namespace

int RecogKindHkMacaoPermit(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 1, &grey) != 0) return kFrontEndNotFound;
  RegionBoxArray boxes;
  if (FindRegions(hooks.find, grey, boxes) != kRegions) {
    HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
    if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  }
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions - 1);
  SaveRegionBox(page.box_image_path, grey.pixels.get(), grey.width, grey.height, boxes[kPhoto], 8);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kHkMacaoPermitHooks = {.find = FindHkMacaoPermitRegions, .assemble = AssembleHkMacaoPermit};

const DocumentKindOps kHkMacaoPermitKind = {
    .kind = kKindHkMacaoPermit,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindHkMacaoPermit,
    .hooks = &kHkMacaoPermitHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
