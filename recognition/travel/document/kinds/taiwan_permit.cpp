// Kind 5, the Taiwan travel permit: grey or colour pages; eight regions, the
// last the photo, read again after a half turn when key fields stay empty.
// Its field assembly clears the slots.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kTaiwanPermitKind = {
    .kind = kKindTaiwanPermit,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 0,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateTaiwanPermit,
    .read = ReadTaiwanPermit,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
