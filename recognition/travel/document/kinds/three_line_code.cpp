// Kind 4, a three-line code region: grey pages only; three line regions.
// Its field assembly clears the slots.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kThreeLineCodeKind = {
    .kind = kKindThreeLineCode,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateThreeLineCode,
    .read = ReadThreeLineCode,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
