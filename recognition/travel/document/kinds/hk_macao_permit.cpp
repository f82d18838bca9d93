// Kind 3, the Hong Kong/Macao travel permit: grey pages only; nine regions,
// the last the photo, found again after a half turn on a miss.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kHkMacaoPermitKind = {
    .kind = kKindHkMacaoPermit,
    .takes_depth = TakesGreyOnly,
    .cleared_slots = 18,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateHkMacaoPermit,
    .read = ReadHkMacaoPermit,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
