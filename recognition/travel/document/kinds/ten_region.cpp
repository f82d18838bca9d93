// Kind 6, the ten-region card: grey pages only, deskewed; nine field
// regions and the photo.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kRegions = 10;
// The photo is the last box, so assembly is given kRegions - 1 = 9 and reads boxes 0 to 8 as
// fields; box 9 is only cut out and saved.
inline constexpr int kPhoto = 9;

}  // namespace

int RecogKindTenRegion(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  if (page.depth != 8) return kFrontEndBadDepth;
  WorkImage grey;
  if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  RegionBoxArray boxes;
  // Exactly ten regions are required: assembly counts on nine field boxes and boxes[kPhoto] is
  // used below without another check.
  if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions - 1);
  // The crop comes from the deskewed grey, not from page.pixels, because the boxes were found on
  // that image and hold its coordinates.
  SaveRegionBox(page.box_image_path, grey.pixels.get(), grey.width, grey.height, boxes[kPhoto], 8);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kTenRegionHooks = {.find = FindTenRegions, .assemble = AssembleTenRegionCard};

const DocumentKindOps kTenRegionKind = {
    .kind = kKindTenRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindTenRegion,
    .hooks = &kTenRegionHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
