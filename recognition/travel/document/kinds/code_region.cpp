// Kind 1, the passport code-line region: grey or colour pages; the code
// lines are read from the grey page, the photo box placed from them (grey)
// or from the colour page.
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kCodeRegionKind = {
    .kind = kKindCodeRegion,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 16,
    .clearing = SlotClearing::kAfterDepthCheck,
    .locate = LocateCodeRegion,
    .read = ReadCodeRegion,
    .fallback = nullptr,
};

}  // namespace mirrit::travel
