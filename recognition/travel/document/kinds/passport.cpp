// Kind 2, the passport data page: grey or colour pages read as a grey copy,
// once more after a half turn when the layout lies upside down. A page that
// is not read falls back to its code-line region (kind 1).
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/front_end_steps.h"

namespace mirrit::travel {

int RecogKindPassport(const KindPage& page, TravelDocSlots* slots, const KindHooks& hooks) {
  WorkImage grey;
  if (page.depth == 8) {
    if (!CopyInto(page.pixels, page.width, page.height, 8, &grey)) return kFrontEndNoMemory;
  } else if (page.depth == 24) {
    uint8_t* converted = nullptr;
    if (GreyFromColour(page.pixels, page.width, page.height, &converted) != 0) return kFrontEndBadDepth;
    grey.pixels.reset(converted);
    grey.width = page.width;
    grey.height = page.height;
  } else {
    return kFrontEndBadDepth;
  }
  if (hooks.read_page == nullptr) return kFrontEndEmptyFields;
  int result =
      hooks.read_page(grey.pixels.get(), grey.width, grey.height, slots, page.box_image_path, page.page_image_path);
  if (result == kFrontEndUpsideDown) {
    HalfTurnImage(grey.pixels.get(), grey.width, grey.height);
    result =
        hooks.read_page(grey.pixels.get(), grey.width, grey.height, slots, page.box_image_path, page.page_image_path);
  }
  return result;
}

const KindHooks kPassportHooks = {.read_page = ReadPassportPage};

const DocumentKindOps kPassportKind = {
    .kind = kKindPassport,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 18,
    .clearing = SlotClearing::kBeforeDepthCheck,
    .front_end = RecogKindPassport,
    .hooks = &kPassportHooks,
    .fallback = &kCodeRegionKind,
};

}  // namespace mirrit::travel
