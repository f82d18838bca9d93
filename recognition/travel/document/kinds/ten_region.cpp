// Kind 6, the ten-region card: grey pages only; nine field regions and the
// photo.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kTenRegionKind = {
    .kind = kKindTenRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateTenRegions,
    .read = ReadTenRegions,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
