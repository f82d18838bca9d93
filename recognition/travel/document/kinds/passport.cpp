// Kind 2, the passport data page: grey or colour pages read as grey, once
// more after a half turn when the layout is upside down. A page that is not
// read falls back to its code-line region (kind 1).
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/kinds/kind_steps.h"

namespace mirrit::travel {

const DocumentKindOps kPassportKind = {
    .kind = kKindPassport,
    .takes_depth = TakesGreyOrColour,
    .cleared_slots = 18,
    .clearing = SlotClearing::kBeforeDepthCheck,
    .locate = LocatePassportPage,
    .read = ReadPassportPageFields,
    .fallback = &kCodeRegionKind,
};

}  // namespace mirrit::travel
