// Kind 9, the seven-region card: grey pages only, turned a quarter left and
// deskewed; seven or eight regions.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kSevenRegionKind = {
    .kind = kKindSevenRegion,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateSevenRegions,
    .read = ReadSevenRegions,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
