// Kind 7, the eight-region card: grey pages only, turned upright when wider
// than high; no deskewing.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kEightRegionKind = {
    .kind = kKindEightRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateEightRegions,
    .read = ReadEightRegions,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
