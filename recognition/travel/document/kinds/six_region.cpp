// Kind 8, the six-region card: grey pages only, turned a quarter left; no
// deskewing.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kSixRegionKind = {
    .kind = kKindSixRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateSixRegions,
    .read = ReadSixRegions,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
