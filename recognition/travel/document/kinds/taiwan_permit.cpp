// Kind 5, the Taiwan travel permit: grey pages (turned by a half turn in
// place, then deskewed) or colour pages (grey copy, deskewed); eight
// regions, the last the photo, read again after a half turn when the key
// fields stay empty. Its assembly clears the slots.
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kRegions = 8;
inline constexpr int kPhoto = 7;

bool KeyFieldEmpty(const TravelDocSlots& slots) {
  return slots.slot[0].text[0] == '\0' || slots.slot[1].text[0] == '\0' || slots.slot[6].text[0] == '\0';
}

}  // namespace

int RecogKindTaiwanPermit(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  WorkImage grey;
  if (page.depth == 8) {
    HalfTurnImage(page.pixels, page.width, page.height);
    if (DeskewInto(page.pixels, page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  } else if (page.depth == 24) {
    uint8_t* converted = nullptr;
    if (GreyFromColour(page.pixels, page.width, page.height, &converted) != 0) return kFrontEndBadDepth;
    const WorkImage colour_grey{
        .pixels = decltype(WorkImage::pixels)(converted), .width = page.width, .height = page.height};
    if (DeskewInto(colour_grey.pixels.get(), page.width, page.height, 0, &grey) != 0) return kFrontEndNotFound;
  } else {
    return kFrontEndBadDepth;
  }
  RegionBoxArray boxes;
  if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
  SmoothImage(grey.pixels.get(), grey.width, grey.height);
  hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions - 1);
  if (KeyFieldEmpty(*slots)) {
    HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
    if (FindRegions(hooks.find, grey, boxes) != kRegions) return kFrontEndNotFound;
    hooks.assemble(grey.pixels.get(), grey.width, grey.height, slots, boxes, kRegions - 1);
  }
  SaveRegionBox(page.box_image_path, grey.pixels.get(), grey.width, grey.height, boxes[kPhoto], 8);
  SavePageImage(page.page_image_path, grey.pixels.get(), grey.width, grey.height, 8);
  return kFrontEndOk;
}

const KindHooks kTaiwanPermitHooks = {.find = FindTaiwanPermitRegions, .assemble = AssembleTaiwanPermit};

const DocumentKindOps kTaiwanPermitKind = {
    .kind = kKindTaiwanPermit,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .front_end = RecogKindTaiwanPermit,
    .hooks = &kTaiwanPermitHooks,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
